/*
 * Lets the player choose one of four guests in two steps: a first tap makes the guest greet and
 * shows a name card, and a second tap on the same guest confirms and enters the map. One index
 * ties everything together: it selects the row in each table, the guest, the card and the voice,
 * it is stored as the name of the touch sprite, and it is saved as the model id. Taps are locked
 * while a greeting plays and open again from the animation's completion event. Leaving goes
 * through a delegate kept in GameController, which holds the scene weakly and passes a
 * continuation to the button bar.
 */
#include "Classes/scene/ReceptionScene.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/TextureCache.h"

#include <charconv>
#include <cstdio>

using namespace engine;

namespace {
constexpr const char* kIdleMovement = "1";
// Compared with the movement id in the completion event as well as played, so both uses have to
// stay the same.
constexpr const char* kGreetMovement = "2";

void playEffect(const std::string& path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

// The index a guest's name holds; -1 for anything else.
int guestIndex(const std::string& name) {
    // The whole name has to be a number in range: "2" gives 2, while "", "2a", "-1" and "4" all
    // give -1. A result other than -1 can therefore index the four-entry tables directly.
    int index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index < 0 ||
        index >= static_cast<int>(ReceptionScene::kModels.size())) {
        return -1;
    }
    return index;
}

std::string armatureName(const std::string& file) {
    return NodeHelper::getInstance()->splitEdges(file, "/", ".");
}
} // namespace

// The row number is the guest's id everywhere, including the model id saved on confirming, so
// reordering rows means reordering the voices, card positions and card pictures too. The second
// position is relative to the guest, not the screen. The lower two guests have the higher z
// values, 49 and 50 against 48, and so are drawn in front.
const std::array<ReceptionScene::_ReceptionModelInfo, 4> ReceptionScene::kModels = {{
    {"studio/animation/reception/black/reception_black.ExportJson",
     {202.09f, 24.8f},
     {-4.14f, 211.75f},
     49,
     false},
    {"studio/animation/reception/pink/reception_pink.ExportJson",
     {459.66f, 33.92f},
     {13.77f, 200.09f},
     50,
     false},
    {"studio/animation/reception/green/reception_green.ExportJson",
     {274.46f, 355.57f},
     {-63.23f, 253.99f},
     48,
     false},
    {"studio/animation/reception/golden/reception_golden.ExportJson",
     {384.28f, 355.57f},
     {64.37f, 274.21f},
     48,
     false},
}};

const std::array<const char*, 4> ReceptionScene::kVoices = {"Kristen.mp3", "Charlotte.mp3", "Isabel.mp3",
                                                            "Valentina.mp3"};

const std::array<Vec2, 4> ReceptionScene::kNameCardPositions = {
    {{290.38f, 354.75f}, {345.6f, 362.24f}, {309.45f, 642.67f}, {357.19f, 661.39f}}};

ReceptionScene* ReceptionScene::create() {
    return engine::create<ReceptionScene>();
}

Scene* ReceptionScene::scene() {
    return sceneWithLayer(create());
}

ReceptionScene::~ReceptionScene() {
    GameController* controller = GameController::peekInstance();
    // The controller's layer is cleared only if it is still this scene's bar; another scene may
    // have set its own by now, and that one must stay.
    if (controller && bar_ && controller->getCurrentUILayer() == bar_) {
        controller->setCurrentUILayer(nullptr);
    }
    // The children go first so that their textures are no longer in use when the cache is asked to
    // drop unused ones.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
}

bool ReceptionScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    // Each visit starts from empty game data; the model id is written later, when a guest is
    // confirmed.
    GameData::getInstance()->clearAllData();
    GameController* controller = GameController::getInstance();
    controller->setCurrentSceneType(GameController::kReceptionScene);
    // The delegate may outlive the scene in GameController.
    controller->setExitAnimateDelegate(
        [self = WeakRef<ReceptionScene>(this)](std::function<void()> continuation) {
            ReceptionScene* scene = self.get();
            // With the scene gone there is nothing to animate, but the continuation still has to
            // run or the exit would stop here. The inner check matters because calling an empty
            // std::function throws.
            if (scene == nullptr) {
                if (continuation) {
                    continuation();
                }
                return;
            }
            scene->beforeExitScene(std::move(continuation));
        });
    setBackground(kBackground);
    initModels();
    initNameCards();
    // Needs the guests made by initModels, because each touch sprite becomes a child of its guest.
    initModelEvent();
    bar_ = UILayer::create(false);
    if (Log::check(bar_ != nullptr, "ReceptionScene: no button bar")) {
        addToUILayer(bar_, 0);
    }
    controller->setCurrentUILayer(bar_);
    return true;
}

void ReceptionScene::initModels() {
    for (std::size_t index = 0; index < kModels.size(); ++index) {
        const _ReceptionModelInfo& model = kModels[index];
        // The file is added before the armature is created, since create finds it by name only.
        armatureFiles_.add(model.armatureFile);
        Armature* guest = Armature::create(armatureName(model.armatureFile));
        // A failed guest is stored as null too, so positions in guests_ keep matching kModels.
        // Later loops have to check for null.
        guests_.push_back(guest);
        if (!Log::check(guest != nullptr, std::string("ReceptionScene: no guest ") + model.armatureFile)) {
            continue;
        }
        guest->setName(std::to_string(index));
        NodeHelper::getInstance()->setBonesBlendFuncAlpha(guest);
        KJVisibleRect::setPositionAdapted(guest, model.position, kBorderDesign, kBorderDesign);
        addToContentLayer(guest, model.contentZ);
        guest->getAnimation()->play(kIdleMovement);
        if (model.debug) {
            NodeHelper::getInstance()->debugPosition(guest, KJVisibleRect::getDesignOffset());
        }
    }
}

void ReceptionScene::initNameCards() {
    for (std::size_t index = 0; index < kModels.size(); ++index) {
        char path[64];
        // Card pictures are numbered from 1, so guest 0 uses picture 1 and guest 3 uses picture 4.
        std::snprintf(path, sizeof(path), kNameCardPattern, static_cast<int>(index) + 1);
        Sprite* card = Sprite::create(path);
        // Null is kept here as well, so that a missing picture does not shift the cards after it.
        nameCards_.push_back(card);
        if (!card) {
            continue;
        }
        KJVisibleRect::setPosition(card, kNameCardPositions[index], kBorderDesign, kBorderDesign);
        card->setVisible(false);
        addToUILayer(card, 0);
    }
}

void ReceptionScene::initModelEvent() {
    for (std::size_t index = 0; index < kModels.size(); ++index) {
        Armature* guest = guests_[index];
        // A guest marked debug gets no touch sprite and so cannot be chosen.
        if (kModels[index].debug || !guest) {
            continue;
        }
        Sprite* hit = Sprite::create(kHitPicture);
        if (!Log::check(hit != nullptr, "ReceptionScene: no hit picture")) {
            continue;
        }
        // The tap handler receives this sprite, not the guest, and reads the index back from its
        // name.
        hit->setName(std::to_string(index));
        hit->setPosition(kModels[index].hitPosition);
        guest->addChild(hit);
        // Invisible but touchable.
        hit->setOpacity(0);
        NodeHelper::getInstance()->addNodeEvent(
            hit, [this](NodeHelper::_EventParams params) { modelClick(params); });
    }
}

void ReceptionScene::modelClick(NodeHelper::_EventParams params) {
    if (!params.isTouchEndedInSide() || !tapsEnabled_) {
        return;
    }
    auto* sprite = params.getRef<Node>();
    const int index = sprite ? guestIndex(sprite->getName()) : -1;
    // The range test comes first, so guests_ is not indexed with -1.
    if (!Log::check(index >= 0 && guests_[static_cast<std::size_t>(index)] != nullptr,
                    "ReceptionScene: a tap on no guest")) {
        return;
    }
    // On the confirm path this is not undone, so more taps cannot enter the map twice. On the
    // greeting path the completion event opens taps again.
    tapsEnabled_ = false;

    // Tapping guest 1 and then guest 3 only moves the selection; a further tap on 3 confirms and
    // saves model id 3.
    if (index == selected_) {
        playEffect(sounds::kButtonPrevious);
        playEffect(kConfirmLine);
        GameController::getInstance()->setCurrentUILayer(nullptr);
        GameData::getInstance()->setModelId(index);
        GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
        return;
    }

    // Built as a local string and copied into the action, because the callback runs after this
    // method has returned.
    const std::string voice = std::string(kVoiceFolder) + kVoices[static_cast<std::size_t>(index)];
    runAction(
        Sequence::create({DelayTime::create(kVoiceDelay), CallFunc::create([voice] { playEffect(voice); })}));
    selected_ = index;
    for (Node* card : nameCards_) {
        if (card) {
            card->setVisible(false);
        }
    }
    if (Node* card = nameCards_[static_cast<std::size_t>(index)]) {
        // Ends a fade still running from an earlier choice of this card, so that two fades do not
        // work on its opacity together.
        card->stopAllActions();
        card->setOpacity(0);
        card->setVisible(true);
        card->runAction(FadeIn::create(kNameCardFade));
    }
    Armature* greeted = guests_[static_cast<std::size_t>(index)];
    // Set before the greeting is played, so its completion cannot be missed. Other events and
    // movements are ignored, since only the end of the greeting may open taps.
    greeted->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& movementId) {
            if (type != MovementEventType::Complete || movementId != kGreetMovement) {
                return;
            }
            tapsEnabled_ = true;
            // Has to stay the last statement: clearing the callback can destroy the lambda that is
            // running, together with its captured this.
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
        });
    // Everyone is restarted, which also returns the guest chosen before to the idle movement.
    for (Armature* guest : guests_) {
        if (guest) {
            guest->getAnimation()->play(guest == greeted ? kGreetMovement : kIdleMovement);
        }
    }
}

void ReceptionScene::beforeExitScene(std::function<void()> continuation) {
    // The bar takes over the continuation when there is one; without a bar it runs at once, so the
    // exit does not depend on the bar having been created.
    if (bar_) {
        bar_->exitButton(std::move(continuation));
    } else if (continuation) {
        continuation();
    }
    playEffect(sounds::kNotificationBlip);
}

bool ReceptionScene::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kHomeScene, kAdsInterstitial);
    return true;
}

void ReceptionScene::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
    // Coming back to the same scene object restarts the music but not the welcome line.
    if (firstEnter_) {
        firstEnter_ = false;
        playEffect(kWelcomeLine);
    }
}

void ReceptionScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey,
                                              AnalyticsScreenNames::kReception);
    // The bar waits for the transition to end and enters once per scene object. Without a bar the
    // flag stays set and nothing happens.
    if (barNotEntered_ && bar_) {
        barNotEntered_ = false;
        bar_->enterButton();
    }
}

void ReceptionScene::onExit() {
    StudioLayer::onExit();
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("ReceptionScene", &ReceptionScene::scene);
} // namespace
