/*
 * Shows an advertising button made from pictures whose paths the more-games manager supplies, and
 * keeps it hidden until they are there. Init registers the button as the manager's delegate, asks
 * for a refresh and queues initButton; the download notice queues it again, so whichever run finds
 * the pictures shows the button. The large variant must first be given a position, normally
 * through showButton(parent, extraMargin), because (0, 0) counts as not placed. A timer then steps
 * its icon through a list, using an index shared by the whole class.
 */
#include "Classes/platform/android/TVKMoreGameButton.h"

#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseBackInOut.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <cmath>

using namespace engine;

namespace {

constexpr const char* kChangeIconKey = "TVKMoreGameButton::changeIcon";
constexpr float kIconY = 176.0f;
constexpr float kIconScaleSeconds = 0.2f;
constexpr float kSmallEntrySeconds = 0.3f;
const Color3B kPressedTint(166, 166, 166);

// Zero instead of a division by an empty size.
float ratio(float wanted, float actual) {
    return actual > 0.0f ? wanted / actual : 0.0f;
}

TVKMoreGameManager* manager() {
    return TVKMoreGameManager::getInstance();
}

} // namespace

// Starting at 1 makes the first timed change take the second entry of the list; entry 0 comes
// after the index wraps. With several large buttons, each timer tick moves the same index on.
uint32_t TVKMoreGameButton::s_iconIndex = 1;

TVKMoreGameButton* TVKMoreGameButton::create(bool small) {
    return engine::createWith<TVKMoreGameButton>(&TVKMoreGameButton::initWithSmall, small);
}

TVKMoreGameButton::~TVKMoreGameButton() {
    // The timer's function holds a plain this, so it has to go with the button.
    unscheduleAllCallbacks();
    manager()->forgetDelegate(this);
}

bool TVKMoreGameButton::initWithSmall(bool small) {
    if (!Sprite::init()) {
        return false;
    }
    small_ = small;
    setVisible(false);
    smallButtonSize_ = Size(90.0f, 96.0f);
    buttonSize_ = Size(103.0f, 142.0f);
    iconSize_ = Size(160.0f, 160.0f);

    // Set before the refresh, so a notice that the refresh brings about finds this button. The
    // manager has one delegate slot: a newer button takes the notices over from an older one.
    manager()->setDelegate(this);
    manager()->refresh();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // initButton runs from an action, not inside init, which lets the owner place the button
    // first. showButton() depends on that position.
    runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([this] { initButton(); })}));
    if (!small_) {
        schedule([this](float) { changeIcon(); }, kIconInterval, Scheduler::REPEAT_FOREVER, 0.0f,
                 kChangeIconKey);
    }
    return true;
}

void TVKMoreGameButton::downloadImagesFinished() {
    // May come after the button is already showing; the textures are then renewed, while shown_
    // and smallShown_ keep the entry animation from running twice.
    runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([this] { initButton(); })}));
}

void TVKMoreGameButton::initButton() {
    if (small_) {
        const std::string picture = manager()->getSmallButtonImagePath();
        // Without a usable picture the button stays hidden, and the next download notice tries
        // again.
        if (!picture.empty() && setTexture(picture)) {
            const Size size = getContentSize();
            setScale(ratio(smallButtonSize_.width, size.width), ratio(smallButtonSize_.height, size.height));
            showButton();
        }
        return;
    }
    const std::string picture = manager()->getButtonImagePath();
    const std::string iconPath = manager()->getFirstAppIconPath();
    // The large variant needs both pictures; with one missing nothing is changed.
    if (picture.empty() || iconPath.empty()) {
        return;
    }
    setTexture(picture);
    const Size size = getContentSize();
    // A picture 206 wide gets 103 / 206 = 0.5, so the button ends up 103 by 142 whatever the size
    // of the picture.
    setScaleX(ratio(buttonSize_.width, size.width));
    setScaleY(ratio(buttonSize_.height, size.height));
    // Icon and mask are built once; later runs only exchange the icon's texture.
    if (!icon_) {
        icon_ = Sprite::create(iconPath);
        // icon_ stays null after a failure, so a later run tries to create it again.
        if (!Log::check(icon_ != nullptr, "Can not find the first app icon")) {
            return;
        }
        Sprite* mask = Sprite::create(kMaskPicture);
        Log::check(mask != nullptr, "Can not find moregames/moregame_mask.png");
        clippingNode_ = ClippingNode::create(mask);
        clippingNode_->setInverted(false);
        clippingNode_->setAlphaThreshold(0.0f);
        clippingNode_->addChild(icon_);
        // Children are placed in the button's own unscaled coordinates, so this uses the content
        // width and not the scaled one.
        clippingNode_->setPosition(Vec2(size.width / 2, kIconY));
        addChild(clippingNode_);
    } else {
        icon_->setTexture(iconPath);
    }
    showButton();
}

void TVKMoreGameButton::showButton() {
    position_ = getPosition();
    if (small_) {
        // The width test also protects the plain division by size.width in the ScaleTo below.
        if (smallShown_ || getContentSize().width <= 0.0f) {
            return;
        }
        smallShown_ = true;
        setScale(0.0f);
        setRotation(-180.0f);
        setVisible(true);
        const Size size = getContentSize();
        // Turning and growing run one after the other, 0.6 s together. The final scale is worked
        // out again because the one set by initButton was just replaced with 0.
        runAction(Sequence::create({RotateTo::create(kSmallEntrySeconds, 0.0f),
                                    ScaleTo::create(kSmallEntrySeconds, smallButtonSize_.width / size.width,
                                                    ratio(smallButtonSize_.height, size.height))}));
        return;
    }
    // An unplaced button leaves shown_ false, so a later initButton can still show it once it has
    // a position.
    if (shown_ || (position_.x == 0.0f && position_.y == 0.0f)) {
        return;
    }
    shown_ = true;
    setVisible(true);
    // An empty call takes the second place in the sequence when there is no icon to grow.
    FiniteTimeAction* grow = CallFunc::create([] {});
    if (icon_) {
        icon_->setScale(0.0f);
        // The reference keeps the icon alive until the delayed call has run.
        RefPtr<Sprite> icon(icon_);
        const float scale = ratio(iconSize_.width, icon_->getContentSize().width);
        grow = CallFunc::create([icon, scale] {
            icon->runAction(EaseBackInOut::create(ScaleTo::create(kIconScaleSeconds, scale)));
        });
    }
    runAction(Sequence::create({MoveTo::create(0.0f, position_), grow}));
}

void TVKMoreGameButton::showButton(Node* parent, bool extraMargin) {
    if (!parent) {
        return;
    }
    const Size margin = getMarginSize(extraMargin);
    const Size parentSize = parent->getContentSize();
    // With a parent 640 wide, x is 640 - 18 - 51.5 = 570.5; a bottom margin of 10 gives y = 10 +
    // 71 = 81.
    position_ =
        Vec2(parentSize.width - margin.width - buttonSize_.width / 2, margin.height + buttonSize_.height / 2);
    setPosition(position_);
    if (!getParent()) {
        parent->addChild(this, kButtonZOrder);
    }
}

Size TVKMoreGameButton::getMarginSize(bool extraMargin) const {
    float m = 10.0f;
    // The totals with the extra margin are 100 on a tablet, 60 on a phone held upright and 92 on a
    // phone in landscape.
    if (extraMargin) {
        TVKInternalLibManager* system = TVKInternalLibManager::getInstance();
        if (system->isTablet()) {
            m += 90.0f;
        } else {
            m += 50.0f;
            const GLView* view = Director::getInstance()->getOpenGLView();
            if (view && view->getFrameSize().width > view->getFrameSize().height) {
                m += 32.0f;
            }
        }
    }
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        return Size(18.0f, m);
    }
    // m device-independent pixels in design units; without a density the height stays 0.
    const float dpHeight = view->getFrameSize().height / TVKInternalLibManager::getInstance()->densityScale();
    // For m = 60, a frame 1920 high at density 3 is 640 units high; with a design height of 960
    // the margin is 960 * 60 / 640 = 90.
    float height = view->getDesignResolutionSize().height * m / dpHeight;
    // A frame height of 0 makes the quotient infinite, or not a number if the density is 0 as
    // well.
    if (!std::isfinite(height)) {
        height = 0.0f;
    }
    return Size(18.0f, height);
}

void TVKMoreGameButton::changeIcon() {
    if (!icon_) {
        return;
    }
    const std::vector<std::string> icons = manager()->getIconsPath();
    // The list is read anew at each tick and may have become shorter, so the index is checked
    // before use. With three icons starting from 1 the order is 1, 2, 0, 1. An empty list leaves
    // the index at 0, and the first app icon is used instead.
    if (s_iconIndex >= icons.size()) {
        s_iconIndex = 0;
    }
    std::string path = s_iconIndex < icons.size() ? icons[s_iconIndex] : "";
    if (path.empty()) {
        path = manager()->getFirstAppIconPath();
    }
    if (!path.empty() && icon_->setTexture(path)) {
        // Icons may differ in size, so the scale follows the new texture: one 320 wide gets 0.5.
        icon_->setScale(ratio(iconSize_.width, icon_->getContentSize().width));
        icon_->setVisible(true);
        icon_->setOpacity(255);
    }
    ++s_iconIndex;
}

bool TVKMoreGameButton::picturesAvailable() const {
    if (small_) {
        return !manager()->getSmallButtonImagePath().empty();
    }
    return !manager()->getButtonImagePath().empty() && !manager()->getFirstAppIconPath().empty();
}

bool TVKMoreGameButton::containsTouch(Touch* touch) const {
    const Node* parent = getParent();
    // The bounding box is in the parent's coordinates, so the touch is converted to the same
    // space.
    const Vec2 location = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(location);
}

void TVKMoreGameButton::tint(const Color3B& color) {
    setColor(color);
    if (icon_) {
        icon_->setColor(color);
    }
}

bool TVKMoreGameButton::onTouchBegan(Touch* touch, Event*) {
    if (!containsTouch(touch)) {
        return false;
    }
    tint(kPressedTint);
    return true;
}

void TVKMoreGameButton::onTouchEnded(Touch* touch, Event*) {
    if (!picturesAvailable()) {
        return;
    }
    // The click may take the owner's last reference to the button.
    RefPtr<TVKMoreGameButton> guard(this);
    if (containsTouch(touch)) {
        // Works on a copy, so a handler may call setClickCall without destroying the function that
        // is running.
        if (ClickCallback click = clickCallback_) {
            click(this);
        }
    }
    tint(Color3B::WHITE);
}
