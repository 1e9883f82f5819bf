/*
 * Declares the layer behind the title screen together with the state it works on. scene() wraps a
 * new layer for the stage, the private init methods cover its separate parts, and stage hooks,
 * timed updates and armature callbacks take over from there. The parts are held as raw pointers
 * that start out null, while the static members carry a few values from one HomeScene to the next.
 */
#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/StudioLayer.h"
#include "engine/armature/MovementEventType.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
// Forward declarations are enough because this header only stores and returns pointers; code that
// uses what the getters return has to include the full headers itself.
class Armature;
class Button;
class Scene;
} // namespace engine

// The title scene: logo, three characters taking turns, the spinning play button, more games and
// the privacy button, behind a curtain that opens when the scene first comes on stage.
class HomeScene : public StudioLayer {
    // The constructor is protected, so outside code cannot make a bare HomeScene that skipped
    // init(); this friendship is the one opening.
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kBackground = "bg/home.jpg";
    static constexpr const char* kLogoFile = "studio/animation/home/logo/logo_motion.ExportJson";
    static constexpr const char* kLogoArmature = "logo_motion";
    static constexpr const char* kCurtainFile = "studio/animation/loading/loading_motion.ExportJson";
    static constexpr const char* kCurtainArmature = "loading_motion";
    static constexpr const char* kPlayPicture = "ui/public/btn_play.png";
    static constexpr const char* kPrivacyPicture = "ui/btn_PrivacyPolicy.png";
    static constexpr const char* kPrivacyName = "btn_Privacy";
    static constexpr const char* kMusic = "sound/bg/main&map&select&dress&photo1.mp3";
    static constexpr const char* kTitleLine = "sound/model/main/Velvet Garden Fete.mp3";
    static constexpr const char* kJumpSound = "sound/ui/logo/jump.mp3";
    static constexpr const char* kShowSound = "sound/ui/photo/man_show.mp3";
    static constexpr const char* kExitQuestion = "Are you sure you want to exit this game?";
    static constexpr float kLogoInterval = 8.0f;
    static constexpr float kLogoFirstDelay = 10.0f;
    static constexpr float kModelInterval = 3.0f;
    static constexpr float kModelFirstDelay = 1.0f;

    // One character of the title.
    struct Character {
        const char* file;
        const char* armature;
        float scaleX;
        float scaleY;
        float x;
        float y;
        int32_t contentZ;
    };
    // A std::vector that owns memory cannot be a constexpr member, so this one is defined in a
    // source file. It must not be read from another file's static initialiser, where it may not be
    // filled yet.
    static const std::vector<Character> kCharacters;

    // What outlives the scene within a run.
    static int32_t _characterCounter;
    static bool _titleLinePending;
    static bool _newsPending;

    static HomeScene* create();
    // A new scene holding a new HomeScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~HomeScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Asks whether to end the app; always handled.
    bool onBackKeyDown() override;

    void onButtonClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void clickedMoreGameButton();
    void updateLogoMotion(float seconds);
    void updateModelMotion(float seconds);
    void modelMovementCallBack(engine::Armature* armature, engine::MovementEventType type,
                               const std::string& movementId);
    void playEnterArmature();
    void uiEnterScene();

    // Null until the part has been set, so callers have to check before use.
    engine::Armature* getCurtain() const { return curtain_; }
    engine::Armature* getLogo() const { return logo_; }
    engine::Button* getPlayButton() const { return playButton_; }
    // Refers to the scene's own vector; the reference must not be kept beyond the scene's life.
    const std::vector<engine::Armature*>& getCharacters() const { return characters_; }

protected:
    HomeScene() = default;

private:
    void initLogo();
    void initCharacters();
    void initPlayButton();
    void initCurtain();
    void initMoreGames();
    void initPrivacy();
    void onLogoMovement(engine::Armature* armature, engine::MovementEventType type,
                        const std::string& movementId);

    // Belongs to the instance, unlike the statics above, so a newly built HomeScene starts with
    // true again.
    bool firstEnter_ = true;
    engine::Armature* curtain_ = nullptr;
    engine::Armature* logo_ = nullptr;
    engine::Button* playButton_ = nullptr;
    std::vector<engine::Armature*> characters_;
    ArmatureFiles armatureFiles_;
};
