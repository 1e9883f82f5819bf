#pragma once

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/StudioLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Scene;
} // namespace engine

class UILayer;

// The guest choice: four guests in the hall; the first tap greets one, a second tap on her
// confirms the choice and opens the map. The back key goes home.
class ReceptionScene : public StudioLayer {
    friend struct engine::CreateAccess;

public:
    // One guest of the hall; the row index is the model id and the armature's name.
    struct _ReceptionModelInfo {
        const char* armatureFile;
        engine::Vec2 position;
        engine::Vec2 hitPosition;
        int32_t contentZ;
        bool debug;
    };
    static const std::array<_ReceptionModelInfo, 4> kModels;
    static const std::array<const char*, 4> kVoices;
    static const std::array<engine::Vec2, 4> kNameCardPositions;

    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kBackground = "bg/reception.jpg";
    static constexpr const char* kHitPicture = "content/reception/event_temp.png";
    static constexpr const char* kNameCardPattern = "content/reception/namecards/%d.png";
    static constexpr const char* kVoiceFolder = "sound/model/select/";
    static constexpr const char* kMusic = "sound/bg/main&map&select&dress&photo1.mp3";
    static constexpr const char* kWelcomeLine =
        "sound/model/select/Welcome to the party my beautiful princesses.mp3";
    static constexpr const char* kConfirmLine = "sound/model/select/Have a wonderful time.mp3";
    static constexpr float kVoiceDelay = 0.85f;
    static constexpr float kNameCardFade = 1.0f;

    static ReceptionScene* create();
    // A new scene holding a new ReceptionScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~ReceptionScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Straight home, no question; always handled.
    bool onBackKeyDown() override;

    void modelClick(NodeHelper::_EventParams params);
    // The exit animation: the bar slides out, then the change goes on.
    void beforeExitScene(std::function<void()> continuation);

    void initModels();
    void initNameCards();
    void initModelEvent();

    UILayer* getBar() const { return bar_; }
    const std::vector<engine::Armature*>& getGuests() const { return guests_; }
    const std::vector<engine::Node*>& getNameCards() const { return nameCards_; }
    int32_t getSelected() const { return selected_; }
    bool areTapsEnabled() const { return tapsEnabled_; }

protected:
    ReceptionScene() = default;

private:
    UILayer* bar_ = nullptr;
    std::vector<engine::Armature*> guests_;
    std::vector<engine::Node*> nameCards_;
    int32_t selected_ = -1;
    bool barNotEntered_ = true;
    bool tapsEnabled_ = true;
    bool firstEnter_ = true;
    ArmatureFiles armatureFiles_;
};
