#pragma once

#include "engine/base/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

// Every 0.2 s looks through the running scene for a screen that must not be covered by the banner
// and sends the banner layout to the Java side: away (167) while one is on stage, normal (161)
// otherwise. Screens are recognised by the exact run-time type name of their class.
class BannerVisibiltyService : public engine::Singleton<BannerVisibiltyService> {
    friend class engine::Singleton<BannerVisibiltyService>;

public:
    static constexpr float kScanInterval = 0.2f;
    static constexpr const char* kScheduleKey = "BannerVisibiltyService";

    BannerVisibiltyService(const BannerVisibiltyService&) = delete;
    BannerVisibiltyService& operator=(const BannerVisibiltyService&) = delete;

    // The run-time type name (typeid(...).name()) of a class of that name in the global namespace,
    // for classes this file cannot see.
    static std::string runtimeTypeName(std::string_view className);

    // Appends run-time type names.
    void registerNodeClassWithOutBanner(const std::vector<std::string>& classNames);
    const std::vector<std::string>& getClassesWithOutBanner() const { return withOutBanner_; }
    const std::vector<std::string>& getClassesWithBanner() const { return withBanner_; }

    void start();
    // Removes every schedule of the service.
    void stop();

    // One scan of the running scene.
    void _schedule(float delta);
    // Depth first; stops at plain nodes, widget buttons and widget layouts.
    void _checkNode(engine::Node* node);
    // What the last scan found.
    bool isFound() const { return found_; }

private:
    BannerVisibiltyService() = default;
    ~BannerVisibiltyService();

    bool found_ = false;
    std::vector<std::string> withBanner_;
    std::vector<std::string> withOutBanner_;
};
