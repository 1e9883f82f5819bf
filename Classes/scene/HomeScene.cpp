/*
 * Puts together the title screen and runs its entry as a chain of animation callbacks. onEnter
 * starts the curtain; when its movement completes, uiEnterScene grows the play button and plays
 * the logo's entry, whose end makes the logo tappable. Two repeating timers replay the logo and
 * give the characters their turns. Parts that cannot be created stay null or are left out of the
 * list, and the methods that animate them check for this. Static members carry the character turn
 * and the once-only title line and news call over to a later scene.
 */
#include "Classes/scene/HomeScene.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/platform/android/AdsManager.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "Classes/platform/android/CAndJava.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/TVKMoreGameButton.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {
constexpr const char* kTag = "HomeScene";
constexpr const char* kLogoKey = "HomeScene::updateLogoMotion";
constexpr const char* kModelKey = "HomeScene::updateModelMotion";
// The movement names serve twice, to start a movement and to recognise its end in the callbacks,
// so they must match the names in the armature data.
constexpr const char* kLogoIn = "logo_in";
constexpr const char* kLogoClick = "logo_click";
constexpr const char* kLogoStandBy = "stand_by";
constexpr const char* kCurtainOut = "out";
constexpr const char* kModelMovement = "Animation1";
constexpr float kLogoScale = 1.2f;
constexpr float kLogoTapSoundDelay = 0.25f;
constexpr float kTitleLineDelay = 1.0f;
constexpr int kPrivacyZOrder = 50;

void playEffect(const char* path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}
} // namespace

// The order of the rows is the order of turns, since initCharacters fills characters_ in it and
// updateModelMotion steps through that list. A negative scale mirrors the model.
const std::vector<HomeScene::Character> HomeScene::kCharacters = {
    {"studio/animation/map/make/make_model.ExportJson", "make_model", -1.75f, 1.75f, 532.93f, 172.07f, 5},
    {"studio/animation/map/photo1/selfie_model.ExportJson", "selfie_model", 1.3f, 1.3f, 131.4f, 34.48f, 5},
    {"studio/animation/map/table/table_model.ExportJson", "table_model", -1.25f, 1.25f, 275.37f, 209.68f, 1},
};

// Static, so a new scene goes on with the next character instead of starting again with the first.
int32_t HomeScene::_characterCounter = 0;
// Static as well: onEnter clears this flag and the next one, and a title scene built later finds
// them cleared.
bool HomeScene::_titleLinePending = true;
bool HomeScene::_newsPending = true;

HomeScene* HomeScene::create() {
    return engine::create<HomeScene>();
}

Scene* HomeScene::scene() {
    return sceneWithLayer(create());
}

HomeScene::~HomeScene() = default;

bool HomeScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    // Part of building the scene, so coming back to the title through a new scene runs it again.
    GameData::getInstance()->clearAllData();
    GameController::getInstance()->setCurrentSceneType(GameController::kHomeScene);
    setBackground(kBackground);
    initLogo();
    schedule([this](float dt) { updateLogoMotion(dt); }, kLogoInterval, Scheduler::REPEAT_FOREVER,
             kLogoFirstDelay, kLogoKey);
    initCharacters();
    schedule([this](float dt) { updateModelMotion(dt); }, kModelInterval, Scheduler::REPEAT_FOREVER,
             kModelFirstDelay, kModelKey);
    initPlayButton();
    initCurtain();
    initMoreGames();
    initPrivacy();
    return true;
}

// The file is added first because the armature is then created by name alone. The movement
// callback is set before uiEnterScene plays the first movement, so the end of the entry is not
// missed.
void HomeScene::initLogo() {
    armatureFiles_.add(kLogoFile);
    logo_ = Armature::create(kLogoArmature);
    if (!Log::check(logo_ != nullptr, "HomeScene: no logo armature")) {
        return;
    }
    logo_->setScale(kLogoScale);
    KJVisibleRect::setPositionAdapted(logo_, 322.99f, 794.98f, kBorderDesign, kBorderDesign);
    addToUILayer(logo_, 0);
    logo_->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& movementId) {
            onLogoMovement(armature, type, movementId);
        });
}

void HomeScene::initCharacters() {
    for (const Character& character : kCharacters) {
        armatureFiles_.add(character.file);
        Armature* armature = Armature::create(character.armature);
        // A character that cannot be made is skipped and the others still load; updateModelMotion
        // counts the list itself, so a shorter one works too.
        if (!Log::check(armature != nullptr, std::string("HomeScene: no character ") + character.armature)) {
            continue;
        }
        armature->setScaleX(character.scaleX);
        armature->setScaleY(character.scaleY);
        NodeHelper::getInstance()->setBonesBlendFuncAlpha(armature);
        KJVisibleRect::setPosition(armature, character.x, character.y, kBorderDesign, kBorderDesign);
        addToContentLayer(armature, character.contentZ);
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* model, MovementEventType type, const std::string& movementId) {
                modelMovementCallBack(model, type, movementId);
            });
        characters_.push_back(armature);
    }
}

void HomeScene::initPlayButton() {
    playButton_ = Button::create(kPlayPicture);
    if (!Log::check(playButton_ != nullptr, "HomeScene: no play button")) {
        return;
    }
    KJVisibleRect::setPositionAdapted(playButton_, 320.0f, 350.0f, kBorderDesign, kBorderDesign);
    // Invisible until the title enters.
    playButton_->setScale(0.0f);
    addToUILayer(playButton_, 0);
    playButton_->addTouchEventListener([](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) {
            return;
        }
        playEffect(sounds::kButtonPlay);
        GameController::getInstance()->enterScene(GameController::kReceptionScene, kAdsInterstitial);
    });
}

void HomeScene::initCurtain() {
    armatureFiles_.add(kCurtainFile);
    curtain_ = Armature::create(kCurtainArmature);
    if (!Log::check(curtain_ != nullptr, "HomeScene: no curtain armature")) {
        return;
    }
    GameController::placeCurtain(curtain_);
    // Added after the logo and the play button, so it covers them.
    addToUILayer(curtain_, 0);
}

void HomeScene::initMoreGames() {
    TVKMoreGameButton* button = TVKMoreGameButton::create(false);
    if (!Log::check(button != nullptr, "HomeScene: no more-games button")) {
        return;
    }
    button->showButton(this, false);
    button->setClickCall([this](TVKMoreGameButton*) { clickedMoreGameButton(); });
}

void HomeScene::initPrivacy() {
    Button* privacy = Button::create(kPrivacyPicture);
    if (!Log::check(privacy != nullptr, "HomeScene: no privacy button")) {
        return;
    }
    privacy->setAnchorPoint(Vec2(0.5f, 0.5f));
    // onButtonClick recognises the button by this name; without it a tap would be ignored.
    privacy->setName(kPrivacyName);
    privacy->addTouchEventListener(
        [this](Ref* sender, Widget::TouchEventType type) { onButtonClick(sender, type); });
    KJVisibleRect::setPosition(privacy, 10.0f, 10.0f, kBorderRight, kBorderTop);
    addChild(privacy, kPrivacyZOrder);
}

void HomeScene::onButtonClick(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || !node || node->getName() != kPrivacyName) {
        return;
    }
    CAndJava::cOpenUrl();
}

void HomeScene::clickedMoreGameButton() {
    TVKMoreGameManager::getInstance()->show(TVKMoreGameManager::kGameAnimationType, nullptr);
}

// The end of logo_in adds the tap handler and starts the idle movement, so taps during the entry
// do nothing. A tap or the timer plays logo_click, whose end leads back to stand_by. The end of
// stand_by matches neither branch and changes nothing.
void HomeScene::onLogoMovement(Armature* armature, MovementEventType type, const std::string& movementId) {
    if (type != MovementEventType::Complete || !armature) {
        return;
    }
    if (movementId == kLogoIn) {
        NodeHelper::getInstance()->addNodeEvent(armature, [this](NodeHelper::_EventParams params) {
            if (!params.isTouchEnded() || !logo_) {
                return;
            }
            // The sound follows the tap by a quarter of a second while the movement starts at
            // once; the delay runs on the scene, not on the logo.
            runAction(Sequence::create(
                {DelayTime::create(kLogoTapSoundDelay), CallFunc::create([] { playEffect(kJumpSound); })}));
            logo_->getAnimation()->play(kLogoClick);
        });
        armature->getAnimation()->play(kLogoStandBy);
    } else if (movementId == kLogoClick) {
        armature->getAnimation()->play(kLogoStandBy);
    }
}

void HomeScene::updateLogoMotion(float) {
    if (logo_) {
        logo_->getAnimation()->play(kLogoClick);
    }
    playEffect(kJumpSound);
}

void HomeScene::updateModelMotion(float) {
    // Also guards the remainder below, which would divide by zero with no characters.
    if (characters_.empty()) {
        return;
    }
    const auto count = static_cast<int32_t>(characters_.size());
    // The double remainder keeps the index between 0 and count - 1 even for a negative counter:
    // with three characters, 4 gives 1, and -1 gives 2.
    const int32_t index = ((_characterCounter % count) + count) % count;
    characters_[static_cast<std::size_t>(index)]->getAnimation()->play(kModelMovement);
    ++_characterCounter;
}

// Stops a looping movement at the end of its first pass, so a character moves once per turn and
// then stands still until its next one.
void HomeScene::modelMovementCallBack(Armature* armature, MovementEventType type, const std::string&) {
    if (type == MovementEventType::LoopComplete && armature) {
        armature->getAnimation()->stop();
    }
}

void HomeScene::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
    // The flag is tested and cleared inside the delayed callback, not when the action starts. If
    // the scene goes before the second is over and the action never fires, the line stays pending
    // for the next title scene.
    runAction(Sequence::create({DelayTime::create(kTitleLineDelay), CallFunc::create([] {
                                    if (_titleLinePending) {
                                        _titleLinePending = false;
                                        playEffect(kTitleLine);
                                    }
                                })}));
    // A scene that was covered and comes back is entered again, but its curtain and entry play
    // once.
    if (firstEnter_) {
        firstEnter_ = false;
        playEnterArmature();
    }
    if (_newsPending) {
        _newsPending = false;
        TVKInternalLibManager::getInstance()->doNewsBlast();
    }
    // The counterpart of showAds in onExit, so the banner is called for when the title is left and
    // taken down when it is entered.
    AdsManager::getInstance()->removeAds(kAdsBanner);
}

void HomeScene::playEnterArmature() {
    if (curtain_) {
        curtain_->getAnimation()->setMovementEventCallFunc(
            [this](Armature* curtain, MovementEventType type, const std::string& movementId) {
                if (type != MovementEventType::Complete || movementId != kCurtainOut) {
                    return;
                }
                // Cleared before the removal, so that curtain_ does not go on pointing to a node
                // that has left the scene.
                curtain_ = nullptr;
                curtain->removeFromParentAndCleanup(true);
                uiEnterScene();
            });
        curtain_->getAnimation()->play(kCurtainOut);
    } else {
        // Without a curtain the title enters at once.
        uiEnterScene();
    }
    playEffect(sounds::kDown);
}

void HomeScene::uiEnterScene() {
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey, AnalyticsScreenNames::kCover);
    if (playButton_) {
        Button* button = playButton_;
        // The button grows from zero to full size with three turns (1080 degrees) in 0.6 seconds,
        // then swings between 1.1 and 0.9 of its size in cycles of three seconds. The swing starts
        // from a callback because an action without end cannot be a step of a sequence.
        playButton_->runAction(
            Sequence::create({Spawn::create({ScaleTo::create(0.6f, 1.0f), RotateTo::create(0.6f, 1080.0f)}),
                              CallFunc::create([button] {
                                  button->runAction(RepeatForever::create(Sequence::create(
                                      {ScaleTo::create(1.5f, 1.1f), ScaleTo::create(1.5f, 0.9f)})));
                              })}));
    }
    if (logo_) {
        logo_->getAnimation()->play(kLogoIn);
    }
    playEffect(kShowSound);
}

void HomeScene::onEnterTransitionDidFinish() {
    // Deliberately not passed on to the children.
}

void HomeScene::onExit() {
    // The two repeating schedules stay: the engine holds them while the scene is covered (the
    // interstitial on return to the foreground) and the scene's cleanup ends them when it goes.
    StudioLayer::onExit();
    AdsManager::getInstance()->showAds(kAdsBanner);
}

// The key press by itself does not quit: the answer arrives in the callback, and a yes ends the
// director. Returning true marks the key as handled whatever the answer.
bool HomeScene::onBackKeyDown() {
    GameController::getInstance()->showDialog(kExitQuestion, [](bool yes) {
        if (yes) {
            playEffect(sounds::kButtonPrevious);
            Director::getInstance()->end();
        } else {
            playEffect(sounds::kButtonCommon);
        }
    });
    return true;
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("HomeScene", &HomeScene::scene);
} // namespace
