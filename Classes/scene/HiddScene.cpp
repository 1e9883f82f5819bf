/*
 * Plays hidden-object rounds on one layer: init builds the panel, bags, tip bubble and progress
 * bar once, and resume sets up a round on them. Drag events reach hiddItemClick, which compares
 * the dropped item with the current entry of searchOrder_; a hit passes through dragRight to
 * itemInBag, where foundCount_ rises and the next target appears. The last find leads through
 * action callbacks from taskDone to popDoneDialog, whose reset button calls resume again. The
 * dragged sprites are copies; the original widgets stay hidden in the panel and mark where each
 * copy belongs.
 */
#include "Classes/scene/HiddScene.h"

#include "Classes/GameController.h"
#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/BezierTo.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/JumpTo.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/ProgressTo.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace engine;

namespace {
constexpr const char* kTag = "HiddScene";
constexpr const char* kNagKey = "schedulePlaySounds";
// Where a right item lands before it drops into the bag, in the panel's space.
const Vec2 kBagMouth{320.0f, 150.0f};
constexpr float kJumpSeconds = 0.45f;
constexpr float kJumpHeight = 100.0f;
constexpr float kDropSeconds = 0.55f;
constexpr float kShakeSeconds = 0.15f;
constexpr float kShakeStep = 20.0f;
constexpr float kTargetSwapSeconds = 0.15f;
constexpr float kTargetRaise = 20.0f;
constexpr float kPulseSeconds = 1.0f;
constexpr float kFlySeconds = 0.5f;
constexpr float kFlySide = 300.0f;
constexpr float kCloseLift = 40.0f;
constexpr float kCloseWait = 1.0f;
constexpr float kRaysTurnSeconds = 3.0f;
// The drop zone: a strip along the bottom of the screen, in world points.
constexpr float kDropZoneBottom = -100.0f;
constexpr float kDropZoneHeight = 350.0f;
constexpr float kBubbleLeft = 10.0f;
constexpr float kBubbleRaise = 125.0f;
constexpr float kProgressTopGap = 220.0f;

void playEffect(const std::string& path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

template <std::size_t N> std::vector<std::string> lines(const std::array<const char*, N>& paths) {
    return {paths.begin(), paths.end()};
}

// The steps of -20, +40 and -20 points add up to zero, so a bag ends the 0.45-second shake where
// it began and needs no reset.
FiniteTimeAction* shake() {
    return Sequence::create({MoveBy::create(kShakeSeconds, Vec2(-kShakeStep, 0.0f)),
                             MoveBy::create(kShakeSeconds, Vec2(2.0f * kShakeStep, 0.0f)),
                             MoveBy::create(kShakeSeconds, Vec2(-kShakeStep, 0.0f))});
}

[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("HiddScene", &HiddScene::scene);
} // namespace

const std::array<const char*, 2> HiddScene::kNagLines = {"sound/model/hidd/hurry up.mp3",
                                                         "sound/model/hidd/clock is ticking.mp3"};
const std::array<const char*, 4> HiddScene::kRightLines = {
    "sound/model/hidd/fantastic.mp3", "sound/model/hidd/yeah.mp3", "sound/model/bath/awesome.mp3",
    "sound/model/bath/cool.mp3"};

// lrand48 gives no negative numbers, so the result lies in 0 to n - 1. n must be positive, as zero
// would divide by zero.
int myrandom(int n) {
    return static_cast<int>(lrand48() % n);
}

HiddScene* HiddScene::create() {
    return engine::create<HiddScene>();
}

Scene* HiddScene::scene() {
    return sceneWithLayer(create());
}

// Compares whole strings, so near misses such as "15_1_move", "03_1_move" or plain "3_1" give -1.
int HiddScene::isHiddItem(const std::string& name) {
    for (int item = 1; item <= kMaxItem; ++item) {
        if (name == itemPath(kCopyNamePattern, item)) {
            return item;
        }
    }
    return -1;
}

// The pattern must hold exactly one %d. A result of 128 characters or more would be cut; the
// patterns used here stay far below that.
std::string HiddScene::itemPath(const char* pattern, int item) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, item);
    return path;
}

bool HiddScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    // Without its panel and bags the game cannot be played; the scene is not built.
    panel_ = dynamic_cast<Layout*>(NodeHelper::getInstance()->findViewByName(rootWidget_, kPanelName));
    if (panel_) {
        bag1_ = NodeHelper::getInstance()->findViewByName(panel_.get(), kBag1Name);
        bag2_ = NodeHelper::getInstance()->findViewByName(panel_.get(), kBag2Name);
    }
    if (!Log::check(panel_ && bag1_ && bag2_,
                    std::string(kLayoutFile) + " lacks the panel " + kPanelName + " or its bags")) {
        return false;
    }

    setBackground(kBackground);

    // Saved before the margins are changed by kBagDrop, because resume puts the bags back to these
    // points at the start of a round.
    bag1Origin_ = bag1_->getPosition();
    bag2Origin_ = bag2_->getPosition();
    const float keep = NodeHelper::kMarginKeep;
    NodeHelper::getInstance()->widgetMarginBy(bag1_.get(), keep, keep, keep, -kBagDrop);
    NodeHelper::getInstance()->widgetMarginBy(bag2_.get(), keep, keep, keep, -kBagDrop);

    // The button bar is optional: without it the scene still builds, and enterAction and
    // beforeExitScene test uiLayer_ before using it.
    uiLayer_ = UILayer::create(true);
    if (Log::check(uiLayer_ != nullptr, "HiddScene: no button bar")) {
        uiLayer_->addRightPanelItem(Button::create(UILayer::kMapPicture), UILayer::uiMap);
        addToUILayer(uiLayer_.get(), zorder::kButtonBar);
    }

    // Spans y from -100 to 250 across the visible width. The part below the screen edge lets an
    // item count as dropped when its centre is dragged past the bottom.
    dropZone_ = Rect(0.0f, kDropZoneBottom, Director::getInstance()->getVisibleSize().width, kDropZoneHeight);

    initCloudTip();
    initProgressTimer();
    // Both helpers return early when a picture is missing and leave a member null. Failing here
    // lets the later methods use these members without testing them.
    if (!Log::check(tipBubble_ && progressFrame_ && progressBar_,
                    "HiddScene: no tip bubble or progress bar")) {
        return false;
    }

    // Told to the controller only once the scene stands, so a failed build leaves it as it was.
    GameController* controller = GameController::getInstance();
    // The delegate stays with the controller after the scene; it checks the scene still lives.
    controller->setExitAnimateDelegate(
        [scene = WeakRef<HiddScene>(this)](std::function<void()> continuation) {
            if (HiddScene* alive = scene.get()) {
                alive->beforeExitScene(std::move(continuation));
            } else if (continuation) {
                continuation();
            }
        });
    controller->setCurrentUILayer(uiLayer_.get());
    resume();
    return true;
}

void HiddScene::initCloudTip() {
    tipBubble_ = Sprite::create(kBubblePicture);
    if (!tipBubble_) {
        return;
    }
    tipBubble_->setScale(0.0f);
    tipBubble_->setAnchorPoint(Vec2(0.0f, 0.0f));
    KJVisibleRect::setPositionAdapted(tipBubble_.get(), kBubbleLeft,
                                      KJVisibleRect::getDesignOffset().y + kBubbleRaise, kBorderLeft,
                                      kBorderBottom);
    addToContentLayer(tipBubble_.get());
    // Off the screen until the entry action.
    NodeHelper::getInstance()->setPositionBy(tipBubble_.get(), -tipBubble_->getContentSize().width, 0.0f);
}

void HiddScene::initProgressTimer() {
    progressFrame_ = Sprite::create(kProgressFramePicture);
    Sprite* bar = Sprite::create(kProgressBarPicture);
    if (!progressFrame_ || !bar) {
        return;
    }
    const Size design = KJVisibleRect::getDesignSize();
    progressFrame_->setAnchorPoint(Vec2(0.5f, 1.0f));
    KJVisibleRect::setPositionAdapted(progressFrame_.get(), design.width - kProgressEdgeGap,
                                      design.height - kProgressTopGap, kBorderRight, kBorderTop);
    addToUILayer(progressFrame_.get());
    // Shifts the frame right by its width plus the edge gap. enterAction moves it back by the same
    // sum, so the two must change together.
    NodeHelper::getInstance()->setPositionBy(progressFrame_.get(),
                                             progressFrame_->getContentSize().width + kProgressEdgeGap, 0.0f);

    progressBar_ = ProgressTimer::create(bar);
    progressBar_->setType(ProgressTimer::Type::BAR);
    // Grows upwards from the bottom.
    progressBar_->setMidpoint(Vec2(0.0f, 0.0f));
    progressBar_->setBarChangeRate(Vec2(0.0f, 1.0f));
    // Bar and frame are both anchored at the top middle, and the bar sits at the frame's top
    // middle: in a frame of 80 by 300 that is (40, 300). As a child it slides along with the
    // frame.
    progressBar_->setAnchorPoint(progressFrame_->getAnchorPoint());
    const Size frame = progressFrame_->getContentSize();
    progressBar_->setPosition(frame.width / 2.0f, frame.height);
    progressFrame_->addChild(progressBar_.get());
}

// Also restarts after a finished round, which left the bags hidden in the middle and the bubble at
// zero size. The list must be filled before the shuffle, and foundCount_ must be zero before
// showCloudTip leads to changeTipSkin, which picks the target by it.
void HiddScene::resume() {
    bag2_->setPosition(bag2Origin_);
    bag1_->setPosition(bag1Origin_);
    bag2_->setVisible(true);
    bag1_->setVisible(true);
    initHiddItem();
    foundCount_ = 0;
    srand48(static_cast<long>(Director::getInstance()->getClock().now().seconds));
    // A Fisher-Yates shuffle from the front: place i is swapped with a random place from 0 to i,
    // itself included. With three items, i = 1 draws from two places and i = 2 from three; a list
    // of zero or one skips the loop.
    for (std::size_t i = 1; i < searchOrder_.size(); ++i) {
        std::swap(searchOrder_[i], searchOrder_[static_cast<std::size_t>(myrandom(static_cast<int>(i) + 1))]);
    }
    if (static_cast<int>(searchOrder_.size()) < kTargetsPerGame) {
        Log::print(LogPriority::Warn, kTag, "the panel holds %d items; a game ends after %d finds",
                   static_cast<int>(searchOrder_.size()), targetCount());
    }
    showCloudTip();
    progressBar_->setPercentage(0.0f);
}

// Tests a child's name with "_move" added: "3_1" becomes "3_1_move" and yields 3, while a copy
// kept from the last round becomes "3_1_move_move" and is passed over. An item whose copy was
// bagged gets a new one; an item not found keeps its copy and just joins the search order again.
void HiddScene::initHiddItem() {
    searchOrder_.clear();
    // Copies join the panel during the walk.
    const std::vector<Node*> children = panel_->getChildren();
    for (Node* child : children) {
        const int item = isHiddItem(child->getName() + "_move");
        if (item < 0) {
            continue;
        }
        const std::string copyName = itemPath(kCopyNamePattern, item);
        if (panel_->getChildByName(copyName) == nullptr) {
            Sprite* copy = Sprite::create(itemPath(kRestPicturePattern, item));
            if (!Log::check(copy != nullptr, "HiddScene: item " + std::to_string(item) + " has no picture")) {
                continue;
            }
            copy->setName(copyName);
            copy->setPosition(child->getPosition());
            panel_->addChild(copy, kCopyZOrder);
            NodeHelper::getInstance()->addNodeMoveEvent(
                copy, [this](NodeHelper::_EventParams event) { hiddItemClick(event); });
            // Hidden rather than removed, as hiddItemClick and backToPlace read the rest position
            // from this widget.
            child->setVisible(false);
        }
        // Reached also when the copy already exists, but not when its picture is missing, so no
        // target is chosen that has nothing to drag.
        searchOrder_.push_back(item);
    }
}

int HiddScene::targetCount() const {
    return std::min(kTargetsPerGame, static_cast<int>(searchOrder_.size()));
}

// Targets are the front entries of the shuffled list, taken in order. With 14 items these are
// entries 0 to 8, and the ninth find brings -1; a panel without items gives -1 from the start.
int HiddScene::currentTarget() const {
    return foundCount_ >= 0 && foundCount_ < targetCount()
               ? searchOrder_[static_cast<std::size_t>(foundCount_)]
               : -1;
}

// The target and the reminder wait until the bubble has grown for one second. The pulse has no end
// of its own; taskDone stops it, or the next round would add a second one.
void HiddScene::showCloudTip() {
    tipBubble_->runAction(Sequence::create(
        {ScaleTo::create(1.0f, 1.0f), CallFunc::create([this] {
             changeTipSkin();
             tipBubble_->runAction(RepeatForever::create(Sequence::create(
                 {ScaleTo::create(kPulseSeconds, 0.8f), ScaleTo::create(kPulseSeconds, 1.0f)})));
         })}));
}

void HiddScene::changeTipSkin() {
    const int target = currentTarget();
    if (target < 0) {
        return;
    }
    // The delay equals the interval, so the first reminder comes seven seconds after the target,
    // not at once. Picking up an item stops it, and the next target starts it again.
    schedule([this](float seconds) { schedulePlaySounds(seconds); }, kNagSeconds, Scheduler::REPEAT_FOREVER,
             kNagSeconds, kNagKey);
    const std::string picture = itemPath(kTargetPicturePattern, target);
    auto showTarget = [this, picture] {
        Sprite* shown = Sprite::create(picture);
        if (!shown) {
            return;
        }
        const Size bubble = tipBubble_->getContentSize();
        shown->setAnchorPoint(Vec2(0.5f, 0.5f));
        shown->setPosition(bubble.width / 2.0f, bubble.height / 2.0f + kTargetRaise);
        shown->setScale(0.0f);
        tipBubble_->addChild(shown, 0, kTargetTag);
        shown->runAction(ScaleTo::create(kTargetSwapSeconds, 1.0f));
    };
    // A later target waits 0.15 seconds for the old picture to shrink, is then added, and the old
    // one is removed. The first target of a round appears directly, since the bubble is new or was
    // emptied by taskDone.
    if (Node* previous = tipBubble_->getChildByTag(kTargetTag)) {
        previous->runAction(Sequence::create(
            {ScaleTo::create(kTargetSwapSeconds, 0.0f), CallFunc::create(showTarget), RemoveSelf::create()}));
    } else {
        showTarget();
    }
}

void HiddScene::schedulePlaySounds(float) {
    KJAudioUtil::getInstance()->playRandomEffect(lines(kNagLines));
}

// A move falls through with no action here. A cancelled touch is judged like a release, so an item
// over the drop zone at that moment still counts as dropped.
void HiddScene::hiddItemClick(NodeHelper::_EventParams event) {
    auto* item = event.getRef<Sprite>();
    const int number = item ? isHiddItem(item->getName()) : -1;
    ImageView* widget =
        number < 0 ? nullptr : findViewByName(panel_.get(), itemPath(kItemNamePattern, number));
    if (!Log::check(widget != nullptr, "HiddScene: a touch on no item")) {
        return;
    }
    if (event.isTouchBegan()) {
        unschedule(kNagKey);
        item->setPosition(widget->getPosition());
        item->setTexture(itemPath(kDragPicturePattern, number));
        item->setLocalZOrder(kHeldZOrder);
        return;
    }
    if (!event.isTouchEnded() && !event.isTouchCanceled()) {
        return;
    }
    const Size size = item->getContentSize();
    // dropZone_ is in world points while the item's position is in the panel's space, so its
    // centre is converted before the test.
    const Vec2 centre = item->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
    if (!dropZone_.containsPoint(centre)) {
        backToPlace(item);
        return;
    }
    // Once the game's finds are made there is nothing to be right or wrong about.
    const int target = currentTarget();
    if (target < 0) {
        backToPlace(item);
    } else if (number == target) {
        dragRight(item);
    } else {
        dragError(item);
    }
}

void HiddScene::backToPlace(Sprite* item) {
    const int number = isHiddItem(item->getName());
    ImageView* widget =
        number < 0 ? nullptr : findViewByName(panel_.get(), itemPath(kItemNamePattern, number));
    if (!Log::check(widget != nullptr, "HiddScene: an item without its place")) {
        return;
    }
    item->setPosition(widget->getPosition());
    item->setTexture(itemPath(kRestPicturePattern, number));
    item->setLocalZOrder(kCopyZOrder);
}

// The item arcs to the bag mouth in 0.45 seconds, then sinks from y 150 to y 0 in 0.55, drawn just
// above bag2_. foundCount_ changes only at the end, so another item dropped during this second is
// still judged against the same target.
void HiddScene::dragRight(Sprite* item) {
    KJAudioUtil::getInstance()->playRandomEffect(lines(kRightLines));
    // In flight it answers no more touches: a grab would pull it out of the bag's way.
    item->getEventDispatcher()->removeEventListenersForTarget(item);
    item->runAction(Sequence::create({
        Spawn::create(
            {JumpTo::create(kJumpSeconds, kBagMouth, kJumpHeight, 1), ScaleTo::create(kJumpSeconds, 0.5f)}),
        CallFunc::create([this, item] { item->setLocalZOrder(bag2_->getLocalZOrder() + 1); }),
        MoveBy::create(kDropSeconds, Vec2(0.0f, -kBagMouth.y)),
        CallFunc::create([this, item] { itemInBag(item); }),
    }));
}

void HiddScene::itemInBag(Sprite* item) {
    playEffect(kMagicSound);
    if (ParticleSystemQuad* bling = ParticleSystemQuad::create(kBlingParticle)) {
        const Size bag = bag1_->getContentSize();
        bling->setPosition(bag.width / 2.0f, bag.height / 2.0f + kBagMouth.y);
        bag1_->addChild(bling, kBlingZOrder);
    }
    // With the copy gone from the panel, the next initHiddItem finds none under that name and
    // makes a new one. item must not be used after this.
    item->removeFromParent();

    ++foundCount_;
    if (foundCount_ < targetCount()) {
        // The share is counted against nine and cut to a whole percent: one find gives 11, four
        // give 44, eight give 88. The last find goes straight to 100 below, which also fills the
        // bar on a panel with fewer items.
        const float percent =
            static_cast<float>(static_cast<int>(foundCount_ / double(kTargetsPerGame) * 100.0));
        progressBar_->runAction(ProgressTo::create(kProgressSeconds, percent));
        changeTipSkin();
        return;
    }
    progressBar_->runAction(Sequence::create(
        {ProgressTo::create(kProgressSeconds, 100.0f), CallFunc::create([this] { taskDone(); })}));
}

void HiddScene::dragError(Sprite* item) {
    bag2_->runAction(shake());
    bag1_->runAction(shake());
    backToPlace(item);
}

void HiddScene::taskDone() {
    tipBubble_->stopAllActions();
    tipBubble_->removeAllChildren();
    tipBubble_->setScale(0.0f);
    bagFlyToCenter();
}

// d leads bag2_ to the panel's middle; adding the same d to bag1_ keeps the bags' offset from each
// other. With d.y = 300 the control points lie 200 and 500 above the start and 300 to its right,
// so the path swings out sideways and nears the middle from above. bagClose hangs on bag2_ alone
// and so runs once per flight.
void HiddScene::bagFlyToCenter() {
    playEffect(kThanksLine);
    const Size panel = panel_->getContentSize();
    const Vec2 centre(panel.width / 2.0f, panel.height / 2.0f);
    const Vec2 start = bag2_->getPosition();
    const Vec2 d = centre - start;
    const Vec2 control1 = start + Vec2(kFlySide, 2.0f * d.y / 3.0f);
    const Vec2 control2 = start + Vec2(kFlySide, 5.0f * d.y / 3.0f);
    bag2_->runAction(Sequence::create({BezierTo::create(kFlySeconds, BezierPath{control1, control2, centre}),
                                       CallFunc::create([this] { bagClose(); })}));
    bag1_->runAction(BezierTo::create(kFlySeconds, BezierPath{control1, control2, bag1_->getPosition() + d}));
}

// bag1_ rises 40 points in half a second and rests for one more before both bags vanish. resume
// shows them again and resets their positions.
void HiddScene::bagClose() {
    bag1_->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(0.0f, kCloseLift)),
                                       DelayTime::create(kCloseWait), CallFunc::create([this] {
                                           bag1_->setVisible(false);
                                           bag2_->setVisible(false);
                                           popDoneDialog();
                                       })}));
}

void HiddScene::popDoneDialog() {
    Widget* dialog = LayoutReader::widgetFromFile(kPopLayoutFile);
    if (!Log::check(dialog != nullptr, "HiddScene: no end-of-game dialog")) {
        return;
    }
    doneDialog_ = dialog;
    addToUILayer(dialog, zorder::kTop);
    if (Widget* rays = NodeHelper::getInstance()->findViewByName(dialog, kPopRaysName)) {
        rays->runAction(RepeatForever::create(RotateBy::create(kRaysTurnSeconds, 360.0f)));
    }
    playEffect(kBigStarsSound);
    // One listener serves the dialog's buttons and tells them apart by name; a release on a button
    // with another name does nothing.
    NodeHelper::getInstance()->setButtonsEvent(dialog, [this](Ref* sender, Widget::TouchEventType type) {
        auto* button = dynamic_cast<Node*>(sender);
        if (type != Widget::TouchEventType::ENDED || button == nullptr) {
            return;
        }
        if (button->getName() == kResetButtonName) {
            if (doneDialog_) {
                doneDialog_->removeFromParent();
                doneDialog_ = nullptr;
            }
            resume();
        } else if (button->getName() == kMapButtonName) {
            GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
        }
    });
}

// dy is applied first as a visible move and then to the bag's margin. init changed that margin by
// -250, so the entry's +250 cancels it and the exit's -250 brings it back.
void HiddScene::slideBags(float dy) {
    for (Widget* bag : {bag1_.get(), bag2_.get()}) {
        bag->runAction(
            Sequence::create({MoveBy::create(kSlideSeconds, Vec2(0.0f, dy)), CallFunc::create([bag, dy] {
                                  const float keep = NodeHelper::kMarginKeep;
                                  NodeHelper::getInstance()->widgetMarginBy(bag, keep, keep, keep, dy);
                              })}));
    }
}

// The moves are relative, so a second run would push the bubble, frame and bags past their places;
// firstEnter_ prevents that when the scene is entered again.
void HiddScene::enterAction() {
    if (!firstEnter_) {
        return;
    }
    firstEnter_ = false;
    if (uiLayer_) {
        uiLayer_->enterButton();
    }
    tipBubble_->runAction(MoveBy::create(kSlideSeconds, Vec2(tipBubble_->getContentSize().width, 0.0f)));
    progressFrame_->runAction(MoveBy::create(
        kSlideSeconds, Vec2(-(progressFrame_->getContentSize().width + kProgressEdgeGap), 0.0f)));
    slideBags(kBagDrop);
}

// Reverses the moves of enterAction. The continuation is handed to the button bar or, without a
// bar, called here, so it goes one way and not both.
void HiddScene::beforeExitScene(std::function<void()> continuation) {
    tipBubble_->runAction(MoveBy::create(kSlideSeconds, Vec2(-tipBubble_->getContentSize().width, 0.0f)));
    progressFrame_->runAction(
        MoveBy::create(kSlideSeconds, Vec2(progressFrame_->getContentSize().width + kProgressEdgeGap, 0.0f)));
    slideBags(-kBagDrop);
    if (uiLayer_) {
        uiLayer_->exitButton(std::move(continuation));
    } else if (continuation) {
        continuation();
    }
    playEffect(sounds::kNotificationBlip);
}

bool HiddScene::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    return true;
}

void HiddScene::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

void HiddScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    // Nothing else starts the entry: without it the bubble, the only hint of the target, stays
    // off the screen.
    enterAction();
}

void HiddScene::onExit() {
    StudioLayer::onExit();
}
