#pragma once

#include "Classes/modules/BaseCake.h"
#include "engine/base/Create.h"

#include <array>

// The lollipops: cup, sponge, syrup, shared decorations, candy and its own decoration bone.
class LollipopsCake : public BaseCake {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kArmatureFile = "studio/animation/cake/lollipop/lollipop.ExportJson";
    static constexpr const char* kCakePath = "content/cake/lollipop";
    static constexpr int kPageSize = 6;
    static constexpr float kDecorationRise = 80.0f;
    static const std::array<const char*, kPageSize> kBoneNames;

    // Null when the layer cannot be built.
    static LollipopsCake* createWithFile(const std::string& armatureFile);

    bool initWithFile(const std::string& armatureFile) override;
    void initPageViewer() override;
    std::string getCakePath() override { return kCakePath; }
    int getPageSize() override { return kPageSize; }
    bool isPublicRes(int page) override;
    std::string getBoneName(int page) override;
    std::string getCakeName() override { return "LollipopsCake"; }
    engine::Vec2 getDecPos() override;

protected:
    LollipopsCake() = default;
};
