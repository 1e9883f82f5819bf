#pragma once

#include "Classes/GameController.h"
#include "Classes/components/GuideLayer.h"
#include "engine/base/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

class ArmatureFiles;
class UILayer;
class WynLayer;

namespace engine {
class Armature;
struct Vec2;
} // namespace engine

// What the bath, spa, make-up and dress-up scenes share: the voice gate, the button bar with its
// map button, the guide overlay handing over to the entry animation, the exit animation, the back
// key to the map, the background music, the first guide voice and the screen name. A scene holds
// one as a member and calls its build steps in its own order from its init, and its stage steps
// from its own callbacks.
//
// Where the tool scenes plug in their tool parts:
// - the tray and initToolPage are their own build steps, between addButtonBar and addGuide;
// - the tool bar's glide to page 1 under its touch lock and the tray's rise go in
//   Hooks::firstEntry, which enterAction runs once, after the blip and the bar's buttons;
// - the cancel listener is their own step after addGuide, removed with the scene;
// - the tool begin sound is played by their tool-manager begin callback with playToolSound;
// - extra exit steps (a tray sliding down, a grid hidden) go in Hooks::beforeExit.
class CareSceneFrame {
public:
    struct Settings {
        GameController::SceneType sceneType = GameController::kNone;
        GuideLayer::GuideType guideType = GuideLayer::kGuideBath;
        std::string guideVoice;
        // Above 0 the guide voice goes through the gate, closing it for that long (the bath).
        float guideVoiceGateSeconds = 0.0f;
        std::string music;
        std::string screenName;
        // The bath and spa report the screen name in enterAction, the others once their entering
        // transition has finished.
        bool screenNameInEnterAction = false;
    };
    struct Hooks {
        std::function<void()> firstEntry;
        std::function<void()> beforeExit;
    };

    static constexpr float kVoiceGateSeconds = 4.0f;
    static constexpr const char* kMapButtonPicture = "ui/public/btn_map.png";

    CareSceneFrame(WynLayer* scene, Settings settings, Hooks hooks = {});
    CareSceneFrame(const CareSceneFrame&) = delete;
    CareSceneFrame& operator=(const CareSceneFrame&) = delete;
    // Lets go of the controller's current button bar when it is this scene's.
    ~CareSceneFrame();

    // --- Build steps -----------------------------------------------------------------------------
    // Records the scene type and registers beforeExitScene as the exit animation.
    void registerScene();
    // The banner-aware bar with the map button on its right panel, on the UI layer at z 0, handed
    // to the controller as the current bar. Null (logged) when the bar cannot be built.
    UILayer* addButtonBar();
    // The guide overlay on the UI layer at z 65534, closing into enterAction.
    GuideLayer* addGuide();
    // The scene's model: the export file registered with the scene's files, the armature with
    // alpha-blended bones at the design point, on the content layer. Null (logged) without it.
    engine::Armature* addModel(ArmatureFiles& files, const std::string& file, const std::string& armature,
                               const engine::Vec2& designPoint, int zOrder);

    // The scene's destructor step: its children go, then every picture nothing uses any more.
    void releaseScene();

    // --- Stage steps -----------------------------------------------------------------------------
    // The background music and, the first time only, the guide voice.
    void onEnter();
    // The screen name, for scenes that report it after their transition.
    void onEnterTransitionDidFinish();
    // The guide's delegate: the screen name (bath, spa), and on the first call only the blip, the
    // bar's buttons and Hooks::firstEntry.
    void enterAction();
    // The scene's extra exit steps, then the bar's exit ending in `done`, and the blip.
    void beforeExitScene(std::function<void()> done);
    // To the map; always handled.
    bool onBackKeyDown();

    // --- Voices ----------------------------------------------------------------------------------
    // Plays the line when the gate is open and closes it for `seconds`; false when dropped.
    bool playEffect(const std::string& path, float seconds = kVoiceGateSeconds);
    // One line drawn with lrand48 from the list, through the gate.
    bool playRandomEffect(const std::vector<std::string>& paths, float seconds = kVoiceGateSeconds);
    // A button or tool sound: never gated; an empty path plays nothing.
    static void playToolSound(const std::string& path);

    bool isVoiceGateOpen() const { return voiceGateOpen_; }
    bool isFirstEntry() const { return firstEntry_; }
    bool isGuideVoicePending() const { return guideVoicePending_; }
    UILayer* getBar() const { return bar_; }
    GuideLayer* getGuide() const { return guide_.get(); }
    const Settings& getSettings() const { return settings_; }

private:
    void reportScreenName();

    WynLayer* scene_;
    Settings settings_;
    Hooks hooks_;
    UILayer* bar_ = nullptr;
    engine::WeakRef<GuideLayer> guide_;
    bool voiceGateOpen_ = true;
    bool firstEntry_ = true;
    bool guideVoicePending_ = true;
};
