#pragma once

#include "Classes/GameController.h"
#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/StudioLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Scene;
} // namespace engine

class CycleScrollView;
class UILayer;

// The hub of the party day: a strip the player drags sideways with nine destinations on it. A tap
// plays the destination's line and zooms into it while the next scene is asked for; the exit and
// the back key ask first. The first map of a run pans over the whole strip and points at the bath.
class MapScene : public StudioLayer {
    friend struct engine::CreateAccess;

public:
    // One destination; the row index is the armature's name.
    struct _ModelInfo {
        engine::Vec2 position;
        engine::Vec2 returnOffset;
        bool debug;
        GameController::SceneType scene;
        const char* armatureFile;
        const char* voiceFile;
    };
    static const std::array<_ModelInfo, 9> kModels;
    // By previous scene type, the row whose return offset a return shows; -1 takes the saved one.
    static const std::array<int32_t, GameController::kSceneTypeCount> kReturnRows;

    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kArmatureFolder = "studio/animation/map/";
    static constexpr const char* kHandFile = "studio/animation/reception/handtips/hand_mmotion.ExportJson";
    static constexpr const char* kHandArmature = "hand_mmotion";
    static constexpr const char* kCameraFile = "studio/animation/map/part/1-camera/camera_motion.ExportJson";
    static constexpr const char* kCameraArmature = "camera_motion";
    static constexpr const char* kMovement = "Animation1";
    static constexpr const char* kEventBone = "event";
    static constexpr const char* kVoiceFolder = "sound/model/map/";
    static constexpr const char* kMusic = "sound/bg/main&map&select&dress&photo1.mp3";
    static constexpr const char* kLeaveLine = "sound/model/map/do you want to leave.mp3";
    static constexpr const char* kWelcomeBackLine = "sound/model/map/welcome back.mp3";
    static constexpr const char* kGuideLine = "sound/model/map/map_guide.mp3";
    static constexpr const char* kLeaveQuestion =
        "Are you sure to leave the party? Your current progress will be lost.";
    static constexpr float kPanSeconds = 7.0f;
    static constexpr float kZoomSeconds = 1.5f;
    static constexpr float kZoomScale = 1.35f;
    static constexpr float kChangeDelay = 0.7f;
    static constexpr float kDragStep = 5.0f;

    // What outlives the scene within a run.
    static bool _isFirst;
    static engine::Vec2 _vScrollOffset;
    static bool _handHintPending;

    static MapScene* create();
    // A new scene holding a new MapScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~MapScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Asks whether to leave the party; always handled.
    bool onBackKeyDown() override;

    // Acts on an ended touch on a destination armature.
    void modelClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void _enterScene(int row);
    void addArmatureEvent(engine::Armature* armature);
    void initModels();
    void initParts();

    CycleScrollView* getScroller() const { return scroller_; }
    UILayer* getBar() const { return bar_; }
    const std::vector<engine::Armature*>& getDestinations() const { return destinations_; }
    engine::Armature* getHandHint() const { return handHint_; }

protected:
    MapScene() = default;

private:
    void startFirstVisitPan();
    void endFirstVisitPan();
    void setStripOffset();

    bool dragging_ = false;
    // Set once a destination is on its way; later taps (a second finger) are ignored.
    bool destinationChosen_ = false;
    CycleScrollView* scroller_ = nullptr;
    UILayer* bar_ = nullptr;
    bool barNotEntered_ = true;
    std::vector<engine::Armature*> destinations_;
    engine::Armature* handHint_ = nullptr;
    ArmatureFiles armatureFiles_;
};
