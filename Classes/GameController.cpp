/*
 * Moves the game from one scene to the next and draws the curtain between them. A request goes
 * from enterSceneByIndex through the leaving scene's exit animation to changeScene, which shows a
 * loading scene and gives SceneController a function that calls buildNextScene. The built scene
 * comes back wrapped in a transition whose phases arrive in transitionCallback. changingScene_
 * covers the path up to the build and turns further requests away, while textureHandOver_ marks
 * the time in which the old scene's pictures are kept.
 */
#include "Classes/GameController.h"

#include "Classes/LoadingLayer.h"
#include "Classes/LoadingScene.h"
#include "Classes/SceneController.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PopDialog.h"
#include "Classes/components/UILayer.h"
#include "Classes/scene/BathScene.h"
#include "Classes/scene/CakeScene.h"
#include "Classes/scene/DressUpScene.h"
#include "Classes/scene/HomeScene.h"
#include "Classes/scene/MakeUpScene.h"
#include "Classes/scene/MapScene.h"
#include "Classes/scene/PhotoScene.h"
#include "Classes/scene/PhotoSecondScene.h"
#include "Classes/scene/ReceptionScene.h"
#include "Classes/scene/SpaScene.h"
#include "Classes/scene/TableScene.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TransitionFade.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <memory>
#include <utility>

using namespace engine;

namespace {

constexpr const char* kTag = "GameController";
constexpr const char* kCurtainClosedMovement = "closed";
constexpr const char* kCurtainOutMovement = "out";

// A scene whose class is not in the library yet.
Scene* notBuiltYet() {
    return nullptr;
}

// The scene table, in SceneType order. Adding a scene is one line: include its header above and
// put its factory in its row, e.g. {"kHomeScene", &HomeScene::scene}.
std::array<GameController::_Controller, GameController::kSceneTypeCount> defaultSceneTable() {
    // Rows are found by the enum's number: kMapScene is 2, so its row must be the third. A row in
    // the wrong place would build another scene without an error.
    return {{
        {"kHomeScene", &HomeScene::scene},
        {"kReceptionScene", &ReceptionScene::scene},
        {"kMapScene", &MapScene::scene},
        {"kBathScene", &BathScene::scene},
        {"kSpaScene", &SpaScene::scene},
        {"kMakeUpScene", &MakeUpScene::scene},
        {"kDressUpScene", &DressUpScene::scene},
        {"kPhotoScene", &PhotoScene::scene},
        {"kPhotoSecondScene", &PhotoSecondScene::scene},
        {"kCakeScene", &CakeScene::scene},
        {"kTableScene", &TableScene::scene},
        {"kNone", notBuiltYet},
    }};
}

// Guards the table against numbers that are not rows: 0 to 11 pass, -1 and 12 fail. kNone is 11
// and passes, so enterSceneByIndex turns it away on its own.
bool isSceneType(int type) {
    return type >= 0 && type < GameController::kSceneTypeCount;
}

} // namespace

GameController::GameController() {
    resetSceneTable();
}

GameController::~GameController() {
    endTextureHandOver();
}

void GameController::resetSceneTable() {
    _sceneControllers = defaultSceneTable();
}

void GameController::setSceneFactory(SceneType type, SceneFactory factory) {
    if (!Log::check(isSceneType(type), "GameController::setSceneFactory: no such scene type")) {
        return;
    }
    // Only the factory changes; the row keeps its name for the log messages.
    _sceneControllers[type].factory = std::move(factory);
}

void GameController::enterScene(SceneType type, ADS_TYPE ads) {
    enterSceneByIndex(type, ads);
}

void GameController::enterSceneByIndex(int type, ADS_TYPE) {
    if (!Log::check(isSceneType(type), "GameController::enterSceneByIndex: no such scene type")) {
        return;
    }
    if (type == kNone) {
        return;
    }
    // The screen lock does not stop the back key, so a second request can arrive mid-change.
    if (changingScene_) {
        Log::debug(kTag, "a scene change is under way; " + _sceneControllers[type].name + " ignored");
        return;
    }
    changingScene_ = true;
    NodeHelper::getInstance()->lockScreen();
    // Kept now because changeScene sets the current type to kNone. changeScene reads it to decide
    // on the interstitial, and buildNextScene to find the way back.
    previousSceneType_ = currentSceneType_;

    const auto sceneType = static_cast<SceneType>(type);
    // Copies of a std::function copy its captures, so a plain bool would give each copy its own
    // flag. The shared one makes the scene change happen once, even if an exit animation reports
    // its end twice.
    auto ran = std::make_shared<bool>(false);
    std::function<void()> continuation = [this, sceneType, ran] {
        if (*ran) {
            return;
        }
        *ran = true;
        changeScene(sceneType);
    };

    // Called through a local copy, because the continuation can run inside this call and
    // changeScene clears exitAnimateDelegate_, which would otherwise destroy the function while it
    // runs. The delegate goes before the button bar's exit; with neither, the change starts at
    // once.
    if (ExitAnimateDelegate exit = exitAnimateDelegate_) {
        exit(continuation);
    } else if (currentUILayer_) {
        currentUILayer_->exitButton(continuation);
    } else {
        continuation();
    }
}

void GameController::changeScene(SceneType type) {
    LoadingScene* loadingScene = LoadingScene::create();
    LoadingLayer* loadingLayer = LoadingLayer::createWithType(type);
    // Nothing has been replaced yet at this point, and clearing the flag lets a later request
    // through.
    if (!Log::check(loadingScene && loadingLayer, "GameController: no loading scene")) {
        changingScene_ = false;
        return;
    }
    loadingScene->addLoadingLayer(loadingLayer);
    // Pictures the next scene shares with this one stay loaded until it is built.
    if (!textureHandOver_) {
        textureHandOver_ = true;
        TextureCache::getInstance()->beginSceneHandOver();
    }

    SceneController* sceneController = SceneController::getInstance();
    // Only stores how to build the scene. The factory runs when SceneController calls this
    // function, not here.
    sceneController->setNextScene([this, type] { return buildNextScene(type); });

    // All three belong to the leaving scene. The bar is a plain pointer that would dangle once its
    // scene is gone, and a left-over delegate would run as the next scene's exit. The current type
    // stays kNone until setCurrentSceneType is called, as nothing in this class sets the new one.
    currentUILayer_ = nullptr;
    exitAnimateDelegate_ = nullptr;
    currentSceneType_ = kNone;

    sceneController->replaceScene(TransitionFade::create(0.0f, loadingScene));

    // Going to the map brings an interstitial unless the player came from home or the reception:
    // bath to map asks for one, home to map does not. showAd only records the request here; the
    // loading layer acts on it in onEnterTransitionDidFinish.
    if (type == kMapScene && previousSceneType_ != kHomeScene && previousSceneType_ != kReceptionScene) {
        loadingLayer->showAd(kAdsInterstitial, false);
    }
}

Scene* GameController::buildNextScene(SceneType type) {
    currentUILayer_ = nullptr;
    Scene* scene = getSceneById(type);
    // When the wanted scene gives null, the one just left is built anew: if the spa fails after
    // the map, the map comes back. This is skipped when it would only run the same factory again,
    // or when no previous scene is known.
    if (!scene && previousSceneType_ != type && previousSceneType_ != kNone) {
        Log::error(kTag, _sceneControllers[type].name + " could not be built; back to " +
                             _sceneControllers[previousSceneType_].name);
        scene = getSceneById(previousSceneType_);
    }
    // Both are ended on failure too, so a scene that could not be built neither blocks later
    // changes nor keeps old pictures held. The hand-over must end after the factory has run, since
    // the new scene takes up the shared pictures while it is being built.
    changingScene_ = false;
    endTextureHandOver();
    if (!scene) {
        Log::error(kTag, "no scene to go to; the loading scene stays");
        return nullptr;
    }
    return TransitionWithDelegate::create(
        scene,
        [this](Scene* transition, TransitionWithDelegate::TransitionType phase, std::function<void()> done) {
            transitionCallback(transition, phase, std::move(done));
        });
}

void GameController::endTextureHandOver() {
    // The flag is cleared and its old value tested in one step, so begin and end stay paired and a
    // second call, such as the destructor's after a finished change, does nothing.
    if (std::exchange(textureHandOver_, false)) {
        TextureCache::getInstance()->endSceneHandOver();
    }
}

Scene* GameController::getSceneById(int type) {
    if (!Log::check(isSceneType(type), "GameController::getSceneById: no such scene type")) {
        return nullptr;
    }
    const std::string& name = _sceneControllers[type].name;
    // A copy, so a factory may replace its own row.
    const SceneFactory factory = _sceneControllers[type].factory;
    // Calling an empty std::function throws, so a row without a factory is caught here and gives
    // null like a factory that fails.
    if (!factory) {
        Log::error(kTag, "no factory for " + name);
        return nullptr;
    }
    Scene* scene = factory();
    if (!scene) {
        Log::error(kTag, name + " gave no scene");
    }
    return scene;
}

void GameController::transitionCallback(Scene* scene, TransitionWithDelegate::TransitionType phase,
                                        std::function<void()> done) {
    if (!Log::check(scene != nullptr, "GameController::transitionCallback without a scene")) {
        return;
    }
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    if (phase == TransitionWithDelegate::kTransitionBegin) {
        armatures->removeArmatureFileInfo(kCurtainFile);
        armatures->addArmatureFileInfo(kCurtainFile);
        Armature* curtain = Armature::create(kCurtainArmature);
        // The transition goes on without a curtain; kTransitionEnd then finds none and finishes at
        // once.
        if (!Log::check(curtain != nullptr, "GameController: no curtain armature")) {
            return;
        }
        NodeHelper::getInstance()->setBonesBlendFuncAlpha(curtain);
        placeCurtain(curtain);
        curtain->getAnimation()->play(kCurtainClosedMovement);
        // No pointer is kept between the two phases: the transition scene owns the curtain, and
        // kTransitionEnd finds it again by this tag.
        scene->addChild(curtain, kCurtainZOrder, kCurtainTag);
        KJAudioUtil::getInstance()->playEffect(kCurtainCloseSound, false);
    } else if (phase == TransitionWithDelegate::kTransitionEnd) {
        auto* curtain = dynamic_cast<Armature*>(scene->getChildByTag(kCurtainTag));
        // With no curtain there is no "out" movement to wait for, so done has to be called here or
        // nothing in this method would finish the transition.
        if (!Log::check(curtain != nullptr,
                        "GameController: the curtain is missing; the transition ends now")) {
            if (done) {
                done();
            }
            return;
        }
        // The callback gets other movement events as well, so it acts only when "out" is complete.
        // It holds its own copy of done, because it runs after this method has returned.
        curtain->getAnimation()->setMovementEventCallFunc(
            [done](Armature*, MovementEventType type, const std::string& movement) {
                if (type != MovementEventType::Complete || movement != kCurtainOutMovement) {
                    return;
                }
                ArmatureDataManager::getInstance()->removeArmatureFileInfo(kCurtainFile);
                if (done) {
                    done();
                }
            });
        curtain->getAnimation()->play(kCurtainOutMovement);
        KJAudioUtil::getInstance()->playEffect(kCurtainOpenSound, false);
    }
}

void GameController::placeCurtain(Node* curtain) {
    if (!Log::check(curtain != nullptr, "GameController::placeCurtain without a curtain")) {
        return;
    }
    KJVisibleRect::setPositionAdapted(curtain, 320, 480, kBorderDesign, kBorderDesign);
    const Size design = KJVisibleRect::getDesignSize();
    const Size visible = KJVisibleRect::getRealDesignSize();
    // Each axis is stretched on its own and never shrunk. For a 640 x 960 design on a 640 x 1136
    // visible area, the scale is 1 across and about 1.18 down. A design size of zero leaves the
    // scale alone and avoids the division.
    if (design.width > 0.0f && design.height > 0.0f) {
        curtain->setScale(std::max(1.0f, visible.width / design.width),
                          std::max(1.0f, visible.height / design.height));
    }
}

void GameController::showDialog(const std::string& text, std::function<void(bool)> callback) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) {
        return;
    }
    // Only a call with a callback is answered this way; without one, the dialog is shown in the
    // reception too.
    if (currentSceneType_ == kReceptionScene && callback) {
        callback(true);
        return;
    }
    // The dialog hangs on the first child, so a scene without children has no place for it.
    if (!Log::check(!running->getChildren().empty(), "GameController::showDialog: the scene has no layer")) {
        return;
    }
    PopDialog::showInNode(running->getChildren().front(), text, std::move(callback));
}

Scene* GameController::enterFirstScene(SceneType type) {
    // Only for the layer: it stays as the ad instance, the scene goes at the frame's end.
    LoadingScene* loadingScene = LoadingScene::create();
    // Its init stores the layer in _adInstance, and that reference keeps it alive after the
    // loading scene has gone.
    LoadingLayer* loadingLayer = LoadingLayer::createWithType(type);
    if (loadingScene && loadingLayer) {
        loadingScene->addLoadingLayer(loadingLayer);
    }
    // There is no fallback scene here: null goes straight to the caller.
    return getSceneById(type);
}
