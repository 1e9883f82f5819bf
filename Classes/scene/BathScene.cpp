/*
 * Plays a bath stage where tools from a paged tray change the model's hair, light candles, bring
 * out petals and change the water. init builds the tray, armatures and particles; afterwards the
 * tool callbacks recognise a tool by its page and place and start the matching reaction. The hair
 * states are bone skins faded against each other, so a change has to fade out the states it
 * replaces. Candles and petals are marked busy by a click and released by their armature's
 * movement events. Page changes drive the zoom on the model.
 */
#include "Classes/scene/BathScene.h"

#include "Classes/GameData.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/BubbleLogics.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/Animate.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <cstdio>

using namespace engine;

namespace {
constexpr const char* kTag = "BathScene";
constexpr const char* kLayoutFile = "studio/ui/empty.json";
constexpr const char* kBlinkMovement = "Animation1";

const std::vector<std::string> kBubbleVoices = {"sound/model/bath/many bubbles.mp3"};
const std::vector<std::string> kCandleVoices = {"sound/model/bath/I am so relaxed.mp3"};
const std::vector<std::string> kBombVoices = {"sound/model/bath/this is my favorite.mp3",
                                              "sound/model/bath/fantastic.mp3"};
constexpr const char* kSoftVoice = "sound/model/bath/hair gonna be soft.mp3";
constexpr const char* kDryerVoice = "sound/model/makeup/cool.mp3";
constexpr const char* kTowelVoice = "sound/model/bath/done.mp3";
constexpr const char* kPetalVoice = "sound/model/bath/Wow, look at the petals.mp3";

// Skins that differ per guest (the name takes the guest's number) and skins all guests share.
const std::vector<std::pair<const char*, const char*>> kGuestSkins = {{"brow1_1", "brow1_"},
                                                                      {"close_eye1", "close_eye"},
                                                                      {"dry_hair1", "dry_hair"},
                                                                      {"h_model1", "h_model"},
                                                                      {"mess_hair1", "mess_hair"},
                                                                      {"model1", "model"},
                                                                      {"towel_on_hair1", "towel_on_hair"},
                                                                      {"wet_hair1", "wet_hair"},
                                                                      {"eyelash1", "eyelash"}};
const std::vector<const char*> kSharedSkins = {"conditioner_on_hair", "water_run1", "white_eye", "eye_1",
                                               "eye_2"};
// The closed eyes start hidden too: the eyes are open until a shower runs over her face.
const std::vector<const char*> kHiddenAtStart = {"conditioner_on_hair", "dry_hair1",      "water_run1",
                                                 "wet_hair1",           "towel_on_hair1", "h_model1",
                                                 "close_eye1"};

// numbered("candle%d_1", 2) gives "candle2_1". Text beyond 95 characters is cut off.
std::string numbered(const char* format, int number) {
    char text[96];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

// The tool a logic event names, or null.
Tool* toolOf(EventCustom* event) {
    const auto* data = event ? static_cast<const LogicData*>(event->getUserData()) : nullptr;
    return data ? data->tool : nullptr;
}
} // namespace

const Vec2 BathScene::kModelPosition{318.0f, 200.49f};
// Covers x from 153.3 to 553.3 and y from 487.1 to 887.1.
const Rect BathScene::kTowelRect{153.3f, 487.1f, 400.0f, 400.0f};
const std::array<Vec2, BathScene::kCandleCount> BathScene::kCandlePositions = {
    {{332.07f, 493.32f}, {301.19f, 494.72f}, {332.07f, 493.32f}}};

// The frame receives its scene settings as data and the tray's glide-in as a function, so it need
// not know the tray.
BathScene::BathScene()
    : frame_(this,
             {.sceneType = GameController::kBathScene,
              .guideType = GuideLayer::kGuideBath,
              .guideVoice = kGuideVoice,
              .guideVoiceGateSeconds = CareSceneFrame::kVoiceGateSeconds,
              .music = kMusic,
              .screenName = AnalyticsScreenNames::kCoreBath,
              .screenNameInEnterAction = true},
             {[this] { tray_.glideIn(kTrayGlideSeconds); }, nullptr}),
      tray_(this) {}

BathScene* BathScene::create() {
    return engine::create<BathScene>();
}

Scene* BathScene::scene() {
    return sceneWithLayer(create());
}

BathScene::~BathScene() {
    // Counterpart of registerScene in init; it also runs for a scene whose init failed before
    // registering.
    frame_.releaseScene();
}

bool BathScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    frame_.registerScene();
    setBackground(kBackground);
    frame_.addButtonBar();
    tray_.addTray();
    for (int index = 0; index < kBombCount; ++index) {
        // These sprites are never added to the layer; they only lend their sprite frames to
        // bathWater_. The result is stored even when it is null, which keeps each index equal to
        // its picture number.
        bombWaters_.emplace_back(Sprite::create(numbered(kBombWaterFormat, index)));
    }
    // Needs the pictures loaded just above. Index 0 is the water before a bath bomb is used and
    // plays no voice.
    changeBombWater(0);
    toolBar_ = tray_.initToolPage([this] { return loadTools(kToolTable, kBarHeight, 0.0f); }, kPageCount);

    // The armature handlers hold this weak reference, so an event that comes after the scene is
    // gone finds null and does nothing.
    WeakRef<BathScene> self(this);
    // The file must be added before an armature can be created from it; the order of the two
    // conditions sees to that.
    if (armatureFiles_.add(kPetalFile) && (petal_ = Armature::create("petal")) != nullptr) {
        KJVisibleRect::setPositionAdapted(petal_, 320.0f, 480.0f);
        addToContentLayer(petal_, kDecorationZOrder);
        NodeHelper::getInstance()->setBonesBlendFuncAlpha(petal_);
        petal_->getAnimation()->play("hide");
        petal_->getAnimation()->setMovementEventCallFunc(
            [self](Armature*, MovementEventType type, const std::string& movement) {
                if (BathScene* scene = self.get()) {
                    scene->petalMovement(type, movement);
                }
            });
    }
    if (armatureFiles_.add(kCandleFile)) {
        for (int number = 1; number <= kCandleCount; ++number) {
            Armature* candle = Armature::create("candle");
            if (candle == nullptr) {
                continue;
            }
            // Candles are numbered from 1 and the arrays from 0, so candle 2 takes entry 1.
            KJVisibleRect::setPositionAdapted(candle, kCandlePositions[static_cast<std::size_t>(number - 1)]);
            addToContentLayer(candle, kDecorationZOrder);
            candle->getAnimation()->play("hide");
            candle->getAnimation()->setMovementEventCallFunc(
                [self, number](Armature*, MovementEventType type, const std::string& movement) {
                    if (BathScene* scene = self.get()) {
                        scene->candleMovement(number, type, movement);
                    }
                });
            candles_[static_cast<std::size_t>(number - 1)] = candle;
        }
    }
    addAnimationToCache(kHairWaterKey, {"bath/water_run1.png", "bath/water_run2.png", "bath/water_run3.png"},
                        0.2f, -1, false);
    // Walks over the addresses of the two fields, so one loop body can create and store both
    // particle systems.
    for (auto [particle, path] :
         {std::pair{&hotAir_, kHotAirParticle}, std::pair{&bubbles_, kBubbleParticle}}) {
        *particle = ParticleSystemQuad::create(path);
        if (*particle) {
            KJVisibleRect::setPosition(*particle, 320.0f, 150.0f, kBorderDesign, kBorderDesign);
            addToContentLayer(*particle, 0);
        }
    }
    frame_.addGuide();
    tray_.addCancelListener([this](Tool* tool) { cancelCurrentTool(tool); });
    return true;
}

// --- Model -----------------------------------------------------------------------------------------

void BathScene::initModel() {
    model_ = frame_.addModel(armatureFiles_, kModelFile, "bath", kModelPosition, kModelZOrder);
}

void BathScene::replaceModel() {
    // Model ids start at 0 and the picture files at 1: id 2 puts "close_eye3.png" on the bone
    // "close_eye1".
    const int guest = static_cast<int>(GameData::getInstance()->getModelId()) + 1;
    for (const auto& [bone, skin] : kGuestSkins) {
        changeBoneSkin(bone, std::string(kSkinRoot) + skin + std::to_string(guest) + ".png");
    }
    for (const char* bone : kSharedSkins) {
        changeBoneSkin(bone, std::string(kSkinRoot) + bone + ".png");
    }
}

void BathScene::preHideModel() {
    for (const char* bone : kHiddenAtStart) {
        hideBone(bone);
    }
}

// --- Stage -----------------------------------------------------------------------------------------

void BathScene::onEnter() {
    BathLayer::onEnter();
    // Paired with stopEyeAnimation in onExit, so the blink timer runs only while the scene is on
    // stage and starts afresh on return.
    playEyeAnimation();
    frame_.onEnter();
}

void BathScene::onExit() {
    stopEyeAnimation();
    // Hair wetted after the scene comes back must not be dried by a dryer long let go.
    unschedule(kBlowerKey);
    BathLayer::onExit();
}

// --- Tools -----------------------------------------------------------------------------------------

bool BathScene::isToolAt(const Tool* tool, int page, int index) const {
    // A null tool or a tray without a bar matches nothing, so callers can pass the result of
    // toolOf unchecked. Callers count pages and places from 1.
    return tool != nullptr && toolBar_ != nullptr && toolBar_->getTool(page, index) == tool;
}

// Both bounds are included: first 1 and last 3 test three places.
bool BathScene::isToolOnPage(const Tool* tool, int page, int first, int last) const {
    for (int index = first; index <= last; ++index) {
        if (isToolAt(tool, page, index)) {
            return true;
        }
    }
    return false;
}

void BathScene::toolBegin(Tool* tool) {
    if (tool == nullptr) {
        return;
    }
    CareSceneFrame::playToolSound(tool->getToolBean()->soundClick);
    if (isToolOnPage(tool, 3, 1, 3)) {
        frame_.playRandomEffect(kBubbleVoices);
    } else if (isToolAt(tool, 4, 1)) {
        playEffect(kSoftVoice, CareSceneFrame::kVoiceGateSeconds);
    } else if (isToolAt(tool, 5, 1)) {
        playEffect(kDryerVoice, CareSceneFrame::kVoiceGateSeconds);
    } else if (isToolAt(tool, 5, 2)) {
        playEffect(kTowelVoice, CareSceneFrame::kVoiceGateSeconds);
    } else if (isToolAt(tool, 3, 4) || isToolAt(tool, 4, 2)) {
        // The blink timer and the running movement are stopped before the eyes are closed, so no
        // blink plays over the closed eyes while the water runs.
        stopEyeAnimation();
        if (model_) {
            model_->getAnimation()->stop();
        }
        runBoneAction("water_run1", getAnimateByKey(kHairWaterKey));
        showBone("close_eye1");
    }
}

void BathScene::toolEnd(Tool* tool) {
    // Undoes what toolBegin did for the same two showers. Their conditions must stay alike, or
    // water and closed eyes would outlast the shower.
    if (isToolAt(tool, 3, 4) || isToolAt(tool, 4, 2)) {
        stopBoneAllAction("water_run1");
        hideBone("water_run1");
        hideBone("close_eye1");
        playEyeAnimation();
    } else if (isToolAt(tool, 5, 1)) {
        // The drying ends with the dryer's use, whether its logic reported it or not.
        unschedule(kBlowerKey);
    }
}

void BathScene::cancelCurrentTool(Tool* tool) {
    CareToolTray::hideCancelled(tool);
    // A cancelled tool gets the same clean-up as one let go normally, so running water or a dryer
    // timer does not stay behind.
    toolEnd(tool);
}

void BathScene::toolClick(Tool* tool) {
    for (int number = 1; number <= kCandleCount; ++number) {
        if (isToolAt(tool, 1, number)) {
            changeCandle(number);
            return;
        }
    }
    if (isToolAt(tool, 1, 4)) {
        // Clicks are ignored from the start of a movement until petalMovement reports its end.
        if (petalBusy_ || petal_ == nullptr) {
            return;
        }
        petalBusy_ = true;
        // Whether the petals are out is read from the bone itself. Hidden petals start with "1_1",
        // which leads on to "1_2"; petals on show get "1_3".
        if (!isBoneShow(petal_, kPetalBone)) {
            petal_->getAnimation()->play("1_1");
            playEffect(kPetalVoice, CareSceneFrame::kVoiceGateSeconds);
        } else {
            petal_->getAnimation()->play("1_3");
        }
        return;
    }
    if (isToolAt(tool, 5, 3)) {
        // Keeps a second click from entering the next scene again.
        if (!leaving_) {
            leaving_ = true;
            GameController::getInstance()->enterScene(GameController::kSpaScene, kAdsRewarded);
        }
        return;
    }
    for (int bomb = 1; bomb <= 4; ++bomb) {
        if (isToolAt(tool, 2, bomb)) {
            // The place on page 2 is also the number of the water picture, so the starting water,
            // 0, cannot be chosen with a tool.
            changeBombWater(bomb);
            return;
        }
    }
}

void BathScene::logicBegin(EventCustom* event) {
    if (isToolAt(toolOf(event), 5, 1)) {
        // The hair turns dry only after kBlowerSeconds of use. logicDone, toolEnd and onExit
        // remove the timer, so a shorter use leaves the hair as it was.
        schedule([this](float) { blowerUseFinish(); }, kBlowerSeconds, kBlowerKey);
    }
}

void BathScene::logicDone(EventCustom* event) {
    Tool* tool = toolOf(event);
    if (isToolOnPage(tool, 3, 1, 3)) {
        // The shower removes the foam the washing tools made.
        Tool* shower = toolBar_->getTool(3, 4);
        // The cast gives null when the shower has another kind of logic; the foam is then not
        // handed over.
        auto* removal = shower ? dynamic_cast<Logic_4*>(shower->getLogic()) : nullptr;
        if (removal && tool->getLogic()) {
            removal->addNode(tool->getLogic()->getLogicResults());
        }
    } else if (isToolAt(tool, 5, 1)) {
        unschedule(kBlowerKey);
    }
}

void BathScene::logicMove(EventCustom* event) {
    Tool* tool = toolOf(event);
    if (!isToolAt(tool, 5, 2) || model_ == nullptr) {
        return;
    }
    Node* towel = displayOf(model_, "towel_on_hair1");
    // Move events keep coming while the tool is dragged. Once the towel is on her hair, the rest
    // must not start the fades again.
    if (isBoneShow("towel_on_hair1") && towel != nullptr && towel->isVisible()) {
        return;
    }
    Touch* touch = tool->getCurrentTouch();
    // Compared with the touch's world point as it stands: the rect is not adapted to the screen.
    if (touch == nullptr || !kTowelRect.containsPoint(touch->getLocation())) {
        return;
    }
    // The fade-in below should begin from nothing, whatever opacity an earlier fade left.
    if (towel) {
        towel->setOpacity(0);
    }
    // Any of the three hair states may be showing when the towel arrives, so all are faded out.
    fadeBoneSkinOut("wet_hair1", 0.5f);
    fadeBoneSkinOut("mess_hair1", 0.5f);
    fadeBoneSkinOut("dry_hair1", 0.5f);
    fadeBoneSkinIn("towel_on_hair1", 0.3f);
    if (Sprite* use = tool->getUseSprite()) {
        use->runAction(FadeOut::create(0.15f));
    }
    // The tray picture now shows the towel as used; closeUpOff puts the first one back.
    tool->updateSelectImg(kTowelSelectOn);
}

void BathScene::blowerUseFinish() {
    fadeBoneSkinOut("mess_hair1", 0.5f);
    fadeBoneSkinOut("wet_hair1", 0.5f);
    fadeBoneSkinOut("towel_on_hair1", 0.5f);
    // The new hair is fully in after 0.3 s while the old needs 0.5 s to go, so there is no moment
    // without hair.
    fadeBoneSkinIn("dry_hair1", 0.3f);
}

// --- Pages -----------------------------------------------------------------------------------------

void BathScene::pageChange(int page) {
    BathLayer::pageChange(page);
    // Zooms in on arriving at the last page and out on leaving it. Comparing with lastPage_
    // matters because the move is relative: a repeated notice for the same page would otherwise
    // shift the model twice.
    if (page == kPageCount && lastPage_ != kPageCount) {
        closeUpOn();
    } else if (closeUp_ && page != lastPage_) {
        closeUpOff();
    }
    // Updated only after both comparisons above have used the old value.
    lastPage_ = page;
    // Arriving at page 3 wets the hair, whichever page came before.
    if (page == 3) {
        fadeBoneSkinOut("dry_hair1", 0.5f);
        fadeBoneSkinOut("mess_hair1", 0.7f);
        fadeBoneSkinIn("wet_hair1", 0.7f);
    }
}

void BathScene::closeUpOn() {
    closeUp_ = true;
    // Steam and bubbles are lifted to the order of the candles and petals for the close-up;
    // closeUpOff returns them to 0.
    for (ParticleSystemQuad* particle : {hotAir_, bubbles_}) {
        if (particle) {
            particle->setLocalZOrder(kDecorationZOrder);
        }
    }
    fadeBoneSkinIn("h_model1", 0.3f);
    fadeBoneSkinOut("model1", 0.5f);
    if (model_) {
        // The scale is absolute but the move is relative, so the model gets back to its place only
        // when each closeUpOn is followed by one closeUpOff with the same kZoomDrop.
        model_->runAction(Spawn::create({ScaleTo::create(kZoomSeconds, kZoomScale),
                                         MoveBy::create(kZoomSeconds, Vec2(0.0f, -kZoomDrop))}));
    }
}

void BathScene::closeUpOff() {
    closeUp_ = false;
    fadeBoneSkinIn("model1", 0.3f);
    fadeBoneSkinOut("h_model1", 0.5f);
    // Leaving the last page takes the towel off and returns the hair to its wet state.
    fadeBoneSkinIn("wet_hair1", 0.3f);
    fadeBoneSkinOut("towel_on_hair1", 0.5f);
    fadeBoneSkinOut("mess_hair1", 0.5f);
    if (model_) {
        model_->runAction(Spawn::create(
            {ScaleTo::create(kZoomSeconds, 1.0f), MoveBy::create(kZoomSeconds, Vec2(0.0f, kZoomDrop))}));
    }
    for (ParticleSystemQuad* particle : {hotAir_, bubbles_}) {
        if (particle) {
            particle->setLocalZOrder(0);
        }
    }
    if (Tool* towel = toolBar_ ? toolBar_->getTool(5, 2) : nullptr) {
        towel->updateSelectImg(kTowelSelect);
    }
}

// --- Blinking --------------------------------------------------------------------------------------

void BathScene::playEyeAnimation() {
    // The interval is drawn once per start and then kept, so the rhythm changes only when blinking
    // is stopped and started again.
    const float interval = NodeHelper::getInstance()->randomF(5.0f, 8.0f, 2);
    schedule(
        [this](float) {
            if (model_) {
                model_->getAnimation()->play(kBlinkMovement);
            }
        },
        interval, Scheduler::REPEAT_FOREVER, kFirstBlinkSeconds, kEyeAnimationKey);
}

void BathScene::stopEyeAnimation() {
    unschedule(kEyeAnimationKey);
}

// --- Water, candles, petals ------------------------------------------------------------------------

Sprite* BathScene::getBombWater(int index) const {
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    return index >= 0 && index < static_cast<int>(bombWaters_.size())
               ? bombWaters_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void BathScene::changeBombWater(int index) {
    Sprite* picture = getBombWater(index);
    // A missing picture leaves the present water and bombIndex_ untouched.
    if (!Log::check(picture != nullptr, "BathScene: no bath water picture " + std::to_string(index))) {
        return;
    }
    if (index != 0) {
        frame_.playRandomEffect(kBombVoices);
    }
    // Created on the first call, which init makes with index 0; later calls reuse the sprite.
    if (bathWater_ == nullptr) {
        bathWater_ = Sprite::create();
        KJVisibleRect::setPositionAdapted(bathWater_, 320.0f, 185.0f);
        addToContentLayer(bathWater_, kWaterZOrder);
    }
    // Holds the new index at once, while the old picture is still fading out.
    bombIndex_ = index;
    RefPtr<Sprite> water(bathWater_);
    RefPtr<Sprite> next(picture);
    bathWater_->runAction(
        Sequence::create({FadeOut::create(kBombFadeSeconds),
                          CallFunc::create([water, next] { water->setSpriteFrame(next->getSpriteFrame()); }),
                          FadeIn::create(kBombFadeSeconds)}));
}

Armature* BathScene::getCandle(int number) const {
    return number >= 1 && number <= kCandleCount ? candles_[static_cast<std::size_t>(number - 1)] : nullptr;
}

bool BathScene::isCandleBusy(int number) const {
    // A number outside the range counts as not busy; changeCandle rejects it earlier because
    // getCandle gives null.
    return number >= 1 && number <= kCandleCount && candleBusy_[static_cast<std::size_t>(number - 1)];
}

void BathScene::changeCandle(int number) {
    Armature* candle = getCandle(number);
    if (candle == nullptr || isCandleBusy(number)) {
        return;
    }
    candleBusy_[static_cast<std::size_t>(number - 1)] = true;
    // The bone tells whether the candle is lit. For candle 2, the first click plays "2_1", which
    // leads on to "2_2", and the next click plays "2_3".
    if (!isBoneShow(candle, numbered("candle%d_1", number))) {
        candle->getAnimation()->play(numbered("%d_1", number));
        frame_.playRandomEffect(kCandleVoices);
    } else {
        candle->getAnimation()->play(numbered("%d_3", number));
    }
}

void BathScene::candleMovement(int number, MovementEventType type, const std::string& movement) {
    if (type != MovementEventType::Complete) {
        return;
    }
    // Only this candle's own "n_1" to "n_3"; "hide" and anything else leave it as it is.
    if (movement.size() != 3 || movement[1] != '_' || movement[0] != static_cast<char>('0' + number) ||
        movement[2] < '1' || movement[2] > '3') {
        return;
    }
    Armature* candle = getCandle(number);
    if (movement[2] == '1') {
        if (candle) {
            candle->getAnimation()->play(numbered("%d_2", number));
        }
        // Released as soon as "n_2" starts, since the candle can be clicked again while that
        // movement plays.
        candleBusy_[static_cast<std::size_t>(number - 1)] = false;
    } else if (movement[2] == '3') {
        candleBusy_[static_cast<std::size_t>(number - 1)] = false;
    }
}

void BathScene::petalMovement(MovementEventType type, const std::string& movement) {
    if (type != MovementEventType::Complete || petal_ == nullptr) {
        return;
    }
    // Same pattern as the candles: "1_1" passes into "1_2" and frees the petals for the next
    // click, and "1_3" frees them once it is over.
    if (movement == "1_1") {
        petal_->getAnimation()->play("1_2");
        petalBusy_ = false;
    } else if (movement == "1_3") {
        petalBusy_ = false;
    }
}

namespace {
// Runs during static initialization, so the scene can be found by name without other code calling
// BathScene. The variable exists only for its initializer and is never read.
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("BathScene", &BathScene::scene);
} // namespace
