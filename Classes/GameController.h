#pragma once

#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/TransitionWithDelegate.h"
#include "Classes/platform/android/AdsTypes.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

class UILayer;

// The one place where scenes change: the scene table (a name and a factory per scene type), the
// previous and current scene type, the current button bar and the leaving scene's exit animation.
class GameController : public engine::Ref, public engine::Singleton<GameController> {
    friend class engine::Singleton<GameController>;

public:
    enum SceneType : int32_t {
        kHomeScene = 0,
        kReceptionScene = 1,
        kMapScene = 2,
        kBathScene = 3,
        kSpaScene = 4,
        kMakeUpScene = 5,
        kDressUpScene = 6,
        kPhotoScene = 7,
        kPhotoSecondScene = 8,
        kCakeScene = 9,
        kTableScene = 10,
        kNone = 11,
    };
    static constexpr int kSceneTypeCount = 12;

    // Builds a new, autoreleased scene, or gives null.
    using SceneFactory = std::function<engine::Scene*()>;
    // Gets the scene-change continuation and calls it once its exit animation is over.
    using ExitAnimateDelegate = std::function<void(std::function<void()>)>;

    struct _Controller {
        std::string name;
        SceneFactory factory;
    };

    static constexpr uint32_t kCurtainTag = 0xFADEFAAE;
    static constexpr int kCurtainZOrder = zorder::kTop;
    static constexpr const char* kCurtainFile = "studio/animation/loading/loading_motion.ExportJson";
    static constexpr const char* kCurtainArmature = "loading_motion";
    static constexpr const char* kCurtainCloseSound = "sound/ui/public/close.mp3";
    static constexpr const char* kCurtainOpenSound = sounds::kDown;

    // Puts a curtain armature at the design centre, stretched so that its 640 x 960 box covers the
    // whole visible screen on any aspect.
    static void placeCurtain(engine::Node* curtain);

    ~GameController() override;

    virtual SceneType getPreviousSceneType() const { return previousSceneType_; }
    virtual void setPreviousSceneType(SceneType type) { previousSceneType_ = type; }
    virtual SceneType getCurrentSceneType() const { return currentSceneType_; }
    virtual void setCurrentSceneType(SceneType type) { currentSceneType_ = type; }
    virtual UILayer* getCurrentUILayer() const { return currentUILayer_; }
    virtual void setCurrentUILayer(UILayer* layer) { currentUILayer_ = layer; }

    // An empty function clears the delegate.
    void setExitAnimateDelegate(ExitAnimateDelegate delegate) { exitAnimateDelegate_ = std::move(delegate); }
    bool hasExitAnimateDelegate() const { return static_cast<bool>(exitAnimateDelegate_); }

    // Starts a scene change: locks the screen, lets the leaving scene play its exit, then shows
    // the loading scene. kNone, or a call while a change is under way, is ignored. The ads type
    // has no effect.
    void enterScene(SceneType type, ADS_TYPE ads);
    void enterSceneByIndex(int type, ADS_TYPE ads);
    // True from an accepted enterScene until the next scene has been built.
    bool isChangingScene() const { return changingScene_; }

    // Runs the type's factory; null when there is none or it gives no scene.
    engine::Scene* getSceneById(int type);

    // The delegate of every curtain transition: closes the curtain over the snapshot at
    // kTransitionBegin, opens it at kTransitionEnd and finishes when "out" has played.
    void transitionCallback(engine::Scene* scene, TransitionWithDelegate::TransitionType phase,
                            std::function<void()> done);

    // A yes/no question over the running scene's first child; answered yes at once in the
    // reception.
    void showDialog(const std::string& text, std::function<void(bool)> callback);

    // Launch only: makes the loading layer kept for the interstitial on return to the foreground,
    // and builds the first scene (the caller runs it).
    engine::Scene* enterFirstScene(SceneType type);

    // The scene table. A scene is added by giving its factory in GameController.cpp's table; tests
    // put their own factories in with setSceneFactory and go back with resetSceneTable.
    const std::array<_Controller, kSceneTypeCount>& getSceneControllers() const { return _sceneControllers; }
    void setSceneFactory(SceneType type, SceneFactory factory);
    void resetSceneTable();

private:
    GameController();

    void changeScene(SceneType type);
    engine::Scene* buildNextScene(SceneType type);
    void endTextureHandOver();

    std::array<_Controller, kSceneTypeCount> _sceneControllers;
    SceneType previousSceneType_ = kNone;
    SceneType currentSceneType_ = kNone;
    UILayer* currentUILayer_ = nullptr;
    ExitAnimateDelegate exitAnimateDelegate_;
    bool changingScene_ = false;
    // Open from leaving a scene until the next one is built (TextureCache::beginSceneHandOver).
    bool textureHandOver_ = false;
};
