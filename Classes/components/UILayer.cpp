#include "Classes/components/UILayer.h"

#include "Classes/GameController.h"
#include "Classes/GameSounds.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseSineIn.h"
#include "engine/2d/actions/EaseSineOut.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

#include <array>

using namespace engine;

namespace {

constexpr const char* kHomeSound = "sound/ui/public/button_home.mp3";

constexpr int kFoldZOrder = 100;
constexpr int kColumnZOrder = 50;
constexpr float kMoreGap = 32.0f;
constexpr float kFoldLockSeconds = 0.6f;
constexpr float kLayoutSeconds = 0.45f;
constexpr int kLayoutActionTag = 0x5501;

// Indexed by UIType; 2 is not used and uiCustom keeps the scene's own name.
constexpr std::array<const char*, 8> kButtonNames = {"uiFold", "uiHome", "",      "uiMusic",
                                                     "uiRate", "uiMore", "uiMap", ""};

void playSound(const char* path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

Size visibleSize() {
    return Director::getInstance()->getVisibleSize();
}

float designHeight() {
    return KJVisibleRect::getDesignSize().height;
}

// Both animation shapes: a first phase (eased) then the settle back to no turn and full size.
FiniteTimeAction* spinAndSettle(ActionInterval* travel, bool easeIn) {
    ActionInterval* first = easeIn ? static_cast<ActionInterval*>(EaseSineIn::create(travel))
                                   : static_cast<ActionInterval*>(EaseSineOut::create(travel));
    return Sequence::create(
        {first, Spawn::create({RotateTo::create(0.2f, 0.0f), ScaleTo::create(0.1f, 1.0f)})});
}

} // namespace

std::string UILayer::nameOfType(UIType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kButtonNames.size() ? kButtonNames[index] : "";
}

UILayer* UILayer::create(bool bannerAware) {
    return engine::createWith<UILayer>(&UILayer::initWithBannerAware, bannerAware);
}

UILayer::~UILayer() {
    // A scene may keep its panel buttons; their handler must not call into a gone bar.
    for (const RefPtr<Widget>& button : rightPanel_) {
        button->addTouchEventListener(nullptr);
    }
    for (const std::string& key : delayKeys_) {
        NodeHelper::getInstance()->cancelDelayInvoked(key);
    }
    // The controller keeps a plain pointer to the current bar.
    GameController* controller = GameController::getInstance();
    if (controller->getCurrentUILayer() == this) {
        controller->setCurrentUILayer(nullptr);
    }
}

bool UILayer::initWithBannerAware(bool bannerAware) {
    const Size visible = visibleSize();
    if (!LayerColor::initWithColor(Color4B(255, 0, 0, 0), visible.width, visible.height)) {
        return false;
    }
    bannerAware_ = bannerAware;
    // Both colour layers are clear containers: their alpha 0 and tint must not reach the buttons.
    NodeHelper::keepOwnColourAndOpacity(this);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(Vec2(visible.width / 2, visible.height / 2));

    buttonLayer_ = LayerColor::create(Color4B(0, 0, 255, 0), visible.width, visible.height);
    if (!Log::check(buttonLayer_ != nullptr, "UILayer: no button layer")) {
        return false;
    }
    NodeHelper::keepOwnColourAndOpacity(buttonLayer_);
    buttonLayer_->setIgnoreAnchorPointForPosition(false);
    buttonLayer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    buttonLayer_->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(buttonLayer_);

    buildColumn();
    return true;
}

void UILayer::buildColumn() {
    const BorderType left = kBorderLeft;
    const BorderType top = kBorderTop;

    CheckBox* fold = CheckBox::create(kFoldPicture, kFoldPicture, kUnfoldPicture);
    fold->setName(nameOfType(uiFold));
    const Size foldSize = fold->getContentSize();
    const float x = foldSize.width / 2 + kEdgeGap;
    const float foldY = designHeight() - (foldSize.height / 2 + kEdgeGap);
    KJVisibleRect::setPositionAdapted(fold, x, foldY, left, top);
    buttonLayer_->addChild(fold, kFoldZOrder);
    foldPosition_ = fold->getPosition();
    fold->addEventListener(
        [this](Ref*, CheckBox::EventType type) { onFoldChanged(type == CheckBox::EventType::SELECTED); });
    buttons_[fold->getName()] = fold;

    Sprite* stencil = Sprite::create(kColumnPicture);
    columnBackground_ = Sprite::create(kColumnPicture);
    if (!stencil || !columnBackground_) {
        // Without the picture the column has nothing to show; keep empty sprites so it still works.
        stencil = Sprite::create();
        columnBackground_ = Sprite::create();
    }
    const Size clipSize = stencil->getContentSize();
    stencil->setPosition(Vec2(clipSize.width / 2, clipSize.height / 2));
    columnClip_ = ClippingNode::create(stencil);
    columnClip_->setAlphaThreshold(1.0f);
    columnClip_->setContentSize(clipSize);
    columnClip_->setAnchorPoint(Vec2(0.5f, 1.0f));
    columnClip_->setPosition(foldPosition_);
    buttonLayer_->addChild(columnClip_, 0);
    const Size backgroundSize = columnBackground_->getContentSize();
    columnBackground_->setPosition(Vec2(clipSize.width / 2, clipSize.height / 2 + backgroundSize.height));
    columnClip_->addChild(columnBackground_);

    Button* home = Button::create(kHomePicture);
    CheckBox* music = CheckBox::create(kMusicOnPicture, kMusicOnPicture, kMusicOffPicture);
    Button* rate = Button::create(kRatePicture);
    const std::array<std::pair<Widget*, UIType>, 3> column = {
        std::pair<Widget*, UIType>{home, uiHome}, {music, uiMusic}, {rate, uiRate}};
    float y = foldY;
    float previousHeight = foldSize.height;
    for (const auto& [widget, type] : column) {
        widget->setName(nameOfType(type));
        const float height = widget->getContentSize().height;
        y -= previousHeight / 2 + height / 2;
        previousHeight = height;
        KJVisibleRect::setPositionAdapted(widget, x, y, left, top);
        buttonLayer_->addChild(widget, kColumnZOrder);
        buttons_[widget->getName()] = widget;
    }
    music->setSelected(!KJAudioUtil::getInstance()->getAudioState());
    music->addEventListener([this](Ref*, CheckBox::EventType) { onMusicChanged(); });

    Button* more = Button::create(kMorePicture);
    more->setName(nameOfType(uiMore));
    const float moreHeight = more->getContentSize().height;
    KJVisibleRect::setPositionAdapted(more, x, y - (previousHeight / 2 + moreHeight / 2 + kMoreGap), left,
                                      top);
    buttonLayer_->addChild(more, kColumnZOrder);
    buttons_[more->getName()] = more;
    foldedMorePosition_ = Vec2(foldPosition_.x, foldPosition_.y - foldSize.height / 2 - moreHeight / 2);

    for (Widget* widget : {static_cast<Widget*>(home), static_cast<Widget*>(music),
                           static_cast<Widget*>(rate), static_cast<Widget*>(more)}) {
        unfoldedPositions_[widget->getName()] = widget->getPosition();
    }
    for (Widget* widget :
         {static_cast<Widget*>(home), static_cast<Widget*>(music), static_cast<Widget*>(rate)}) {
        widget->setPosition(foldPosition_);
        widget->setVisible(false);
    }
    more->setPosition(foldedMorePosition_);

    for (Widget* widget :
         {static_cast<Widget*>(home), static_cast<Widget*>(rate), static_cast<Widget*>(more)}) {
        widget->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { onButtonTouch(sender, type); });
    }

    for (Widget* widget : {static_cast<Widget*>(fold), static_cast<Widget*>(more)}) {
        NodeHelper::getInstance()->setPositionBy(widget, -(widget->getContentSize().width + kEdgeGap), 0.0f);
    }
}

void UILayer::onEnter() {
    LayerColor::onEnter();
    if (bannerAware_) {
        layoutView(true);
    }
}

void UILayer::onExit() {
    LayerColor::onExit();
}

Widget* UILayer::getButton(const std::string& name) const {
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : found->second;
}

Vec2 UILayer::getUnfoldedPosition(const std::string& name) const {
    const auto found = unfoldedPositions_.find(name);
    return found == unfoldedPositions_.end() ? Vec2::ZERO : found->second;
}

void UILayer::addRightPanelItem(Widget* button, UIType type) {
    if (!Log::check(button != nullptr, "addRightPanelItem with a null button")) {
        return;
    }
    if (type != uiCustom) {
        button->setName(nameOfType(type));
    }
    button->addTouchEventListener(
        [this](Ref* sender, Widget::TouchEventType event) { onButtonTouch(sender, event); });
    float stacked = 0.0f;
    for (const RefPtr<Widget>& item : rightPanel_) {
        stacked += item->getContentSize().height;
    }
    const Size size = button->getContentSize();
    const float x = KJVisibleRect::getDesignSize().width - (size.width / 2 + kEdgeGap);
    const float y = designHeight() - (size.height / 2 + kEdgeGap + stacked);
    KJVisibleRect::setPositionAdapted(button, x, y, kBorderRight, kBorderTop);
    buttonLayer_->addChild(button, 0);
    rightPanel_.emplace_back(button);
    NodeHelper::getInstance()->setPositionBy(button, size.width + kEdgeGap, 0.0f);
}

FiniteTimeAction* UILayer::slide(Node* node, float direction) {
    const float distance = direction * (node->getContentSize().width + kEdgeGap);
    return spinAndSettle(Spawn::create({MoveBy::create(0.15f, Vec2(distance, 0.0f)),
                                        RotateBy::create(0.3f, 360.0f), ScaleTo::create(0.25f, 1.1f)}),
                         true);
}

FiniteTimeAction* UILayer::flyTo(const Vec2& target, bool clockwise) {
    return spinAndSettle(
        Spawn::create({MoveTo::create(0.15f, target), RotateBy::create(0.3f, clockwise ? 360.0f : -360.0f),
                       ScaleTo::create(0.25f, 1.1f)}),
        false);
}

void UILayer::enterButton() {
    if (Widget* fold = getButton(nameOfType(uiFold))) {
        fold->runAction(Sequence::create({DelayTime::create(0.2f), slide(fold, 1.0f)}));
    }
    if (Widget* more = getButton(nameOfType(uiMore))) {
        more->runAction(Sequence::create({DelayTime::create(0.5f), slide(more, 1.0f)}));
    }
    for (std::size_t k = 0; k < rightPanel_.size(); ++k) {
        Widget* button = rightPanel_[k].get();
        button->runAction(
            Sequence::create({DelayTime::create(0.2f + 0.2f * static_cast<float>(k)), slide(button, -1.0f)}));
    }
}

void UILayer::exitButton(std::function<void()> done) {
    bool wasOpen = false;
    Widget* home = getButton(nameOfType(uiHome));
    auto* fold = dynamic_cast<CheckBox*>(getButton(nameOfType(uiFold)));
    if (home && home->isVisible()) {
        foldButton();
        wasOpen = true;
        // The toggle's state tells whether the column is open.
        if (fold) {
            fold->setSelected(false);
        }
    }
    if (Widget* more = getButton(nameOfType(uiMore))) {
        more->runAction(Sequence::create({DelayTime::create(wasOpen ? 0.6f : 0.1f), slide(more, -1.0f)}));
    }
    if (fold) {
        fold->runAction(Sequence::create({DelayTime::create(wasOpen ? 0.8f : 0.3f), slide(fold, -1.0f),
                                          CallFunc::create([done = std::move(done)] {
                                              if (done) {
                                                  done();
                                              }
                                          })}));
    } else if (done) {
        done();
    }
    const std::size_t count = rightPanel_.size();
    for (std::size_t n = 0; n < count; ++n) {
        Widget* button = rightPanel_[count - 1 - n].get();
        button->runAction(
            Sequence::create({DelayTime::create(0.2f + 0.2f * static_cast<float>(n)), slide(button, 1.0f)}));
    }
}

void UILayer::foldButton() {
    if (columnBackground_) {
        columnBackground_->runAction(
            MoveBy::create(0.35f, Vec2(0.0f, columnBackground_->getContentSize().height)));
    }
    for (UIType type : {uiHome, uiMusic, uiRate, uiMore}) {
        Widget* widget = getButton(nameOfType(type));
        if (!widget) {
            continue;
        }
        const bool isMore = type == uiMore;
        widget->setTouchEnabled(false);
        FiniteTimeAction* visibility = isMore ? static_cast<FiniteTimeAction*>(Show::create())
                                              : static_cast<FiniteTimeAction*>(Hide::create());
        widget->runAction(Sequence::create(
            {DelayTime::create(0.15f), flyTo(isMore ? foldedMorePosition_ : foldPosition_, true), visibility,
             CallFunc::create([widget] { widget->setTouchEnabled(true); })}));
    }
}

void UILayer::unFoldButton() {
    for (UIType type : {uiHome, uiMusic, uiRate, uiMore}) {
        Widget* widget = getButton(nameOfType(type));
        if (!widget) {
            continue;
        }
        widget->setTouchEnabled(false);
        widget->setVisible(true);
        widget->runAction(Sequence::create({flyTo(getUnfoldedPosition(widget->getName()), false),
                                            CallFunc::create([widget] { widget->setTouchEnabled(true); })}));
    }
    if (columnBackground_) {
        columnBackground_->runAction(Sequence::create(
            {DelayTime::create(0.15f),
             MoveBy::create(0.35f, Vec2(0.0f, -columnBackground_->getContentSize().height))}));
    }
}

void UILayer::addChildToDynamic(Node* node, int zOrder) {
    if (!Log::check(node != nullptr, "addChildToDynamic with a null node")) {
        return;
    }
    buttonLayer_->addChild(node, zOrder);
}

void UILayer::layoutView(bool bannerShown) {
    const Size visible = visibleSize();
    const Vec2 target(visible.width / 2, visible.height / 2 - (bannerShown ? kBannerDrop : 0.0f));
    buttonLayer_->stopActionByTag(kLayoutActionTag);
    Action* move = MoveTo::create(kLayoutSeconds, target);
    move->setTag(kLayoutActionTag);
    buttonLayer_->runAction(move);
}

void UILayer::hideRightPanel() {
    for (const RefPtr<Widget>& button : rightPanel_) {
        button->setVisible(false);
    }
}

void UILayer::showRightPanel() {
    for (const RefPtr<Widget>& button : rightPanel_) {
        button->setVisible(true);
    }
}

void UILayer::onFoldChanged(bool selected) {
    auto* fold = dynamic_cast<CheckBox*>(getButton(nameOfType(uiFold)));
    if (!fold) {
        return;
    }
    playSound(sounds::kDown);
    fold->setEnabled(false);
    // A one-shot on the helper's scheduler; the bar cancels it when it goes first.
    NodeHelper* helper = NodeHelper::getInstance();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::erase_if(delayKeys_, [helper, scheduler](const std::string& key) {
        return !scheduler->isScheduled(key, helper);
    });
    delayKeys_.push_back(helper->delayInvoked(kFoldLockSeconds, [fold] { fold->setEnabled(true); }));
    const float turn = selected ? 360.0f : -360.0f;
    fold->runAction(
        Sequence::create({Spawn::create({ScaleTo::create(0.2f, 1.1f), RotateBy::create(0.2f, turn)}),
                          Spawn::create({ScaleTo::create(0.05f, 1.0f), RotateTo::create(0.05f, 0.0f)})}));
    if (selected) {
        unFoldButton();
    } else {
        foldButton();
    }
}

void UILayer::onMusicChanged() {
    KJAudioUtil::getInstance()->switchAllAudio();
    playSound(sounds::kButtonCommon);
}

void UILayer::onButtonTouch(Ref* sender, Widget::TouchEventType type) {
    // The delegate may remove the bar; keep it whole for the rest of the event.
    RefPtr<UILayer> guard(this);
    if (Delegate delegate = delegate_) {
        if (!delegate(sender, type)) {
            return;
        }
    }
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) {
        return;
    }
    const std::string& name = node->getName();
    if (name == nameOfType(uiHome)) {
        onHomeClicked();
    } else if (name == nameOfType(uiMap)) {
        playSound(sounds::kButtonPrevious);
        GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    } else if (name == nameOfType(uiRate)) {
        playSound(sounds::kButtonPlay);
        TVKInternalLibManager::getInstance()->rateUs();
    } else if (name == nameOfType(uiMore)) {
        playSound(sounds::kButtonPlay);
        TVKMoreGameManager::getInstance()->show(TVKMoreGameManager::kGameAnimationType, nullptr);
    }
}

void UILayer::onHomeClicked() {
    playSound(kHomeSound);
    GameController* controller = GameController::getInstance();
    if (controller->getCurrentSceneType() == GameController::kReceptionScene) {
        controller->enterScene(GameController::kHomeScene, kAdsInterstitial);
        return;
    }
    // Only singletons in the answer: the bar may be gone by the time it comes.
    controller->showDialog(kHomeDialogText, [](bool yes) {
        if (yes) {
            playSound(sounds::kButtonPrevious);
            GameController::getInstance()->enterScene(GameController::kHomeScene, kAdsInterstitial);
        } else {
            playSound(sounds::kButtonCommon);
        }
    });
}
