/*
 * Turns touches on a framed sprite into moving, scaling, rotating or closing it, and hides the
 * frame when it is left alone. onTouchBegan picks the gesture and notes the starting rotation,
 * onTouchMoved applies it, and onTouchEnded resets the mode. One timer key, kHideKey, is shared by
 * onEnter, the touch handlers and onExit, so a new touch cancels a pending hide. tipsShown_ and
 * closable_ together decide whether the close button is visible.
 */
#include "Classes/components/EditControl.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Touch.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace engine;

namespace {
constexpr const char* kTag = "EditControl";
constexpr const char* kHideKey = "EditControl.hideTips";

float degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}
} // namespace

EditControl* EditControl::create(const std::string& picture) {
    return engine::create<EditControl>(picture);
}

EditControl::~EditControl() {
    // The listener's callbacks capture this, so it must be unregistered before the object goes. It
    // is still null when init failed on the frame picture.
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool EditControl::init(const std::string& picture) {
    if (!initWithFile(kFramePicture)) {
        return false;
    }
    resourceName_ = picture;

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);

    closeButton_ = Button::create(kClosePicture);
    magnifyHandle_ = Sprite::create(kMagnifyPicture);
    content_ = Sprite::create(picture);
    if (content_ != nullptr) {
        // The centre of the 200 x 200 frame. The close button sits at its top left corner and the
        // handle at its bottom right.
        content_->setPosition(100.0f, 100.0f);
        addChild(content_);
    }
    if (closeButton_ != nullptr) {
        closeButton_->setPosition(Vec2(0.0f, 200.0f));
        // Any touch on it closes the control.
        closeButton_->addTouchEventListener([this](Ref*, Widget::TouchEventType) { closeControl(); });
        addChild(closeButton_);
    }
    if (magnifyHandle_ != nullptr) {
        magnifyHandle_->setPosition(200.0f, 0.0f);
        addChild(magnifyHandle_);
    }
    Director* director = Director::getInstance();
    // In world coordinates, as onTouchMoved compares against it. It starts as the visible screen
    // area until setMoveRect replaces it.
    moveRect_ = Rect(director->getVisibleOrigin(), director->getVisibleSize());
    return true;
}

void EditControl::closeControl() {
    // The button reports several events per tap, so a later one can arrive after removal. Without
    // a parent there is nothing left to do and the sound is not repeated.
    if (getParent() == nullptr) {
        return;
    }
    AudioEngine::getInstance()->playEffect(kDeleteSound);
    removeFromParent();
}

void EditControl::onEnter() {
    Sprite::onEnter();
    // Re-entering a scene restarts the countdown but does not bring hidden tips back; only
    // showTips does that.
    scheduleOnce([this](float dt) { updateTipsFrameStatus(dt); }, kHideDelay, kHideKey);
}

void EditControl::onExit() {
    unschedule(kHideKey);
    Sprite::onExit();
}

void EditControl::updateTipsFrameStatus(float) {
    if (closeButton_ != nullptr) {
        closeButton_->setVisible(false);
    }
    if (magnifyHandle_ != nullptr) {
        magnifyHandle_->setVisible(false);
    }
    // The sprite itself stays visible with another texture, because hiding it would hide the
    // content child too.
    setTexture(kClearFramePicture);
    tipsShown_ = false;
}

void EditControl::showTips() {
    if (closeButton_ != nullptr) {
        closeButton_->setVisible(closable_);
    }
    if (magnifyHandle_ != nullptr) {
        magnifyHandle_->setVisible(true);
    }
    setTexture(kFramePicture);
    tipsShown_ = true;
}

void EditControl::setClosable(bool closable) {
    closable_ = closable;
    if (closeButton_ != nullptr) {
        // Allowing closing while the tips are hidden does not reveal the button; the next showTips
        // does, from closable_.
        closeButton_->setVisible(closable && tipsShown_);
        closeButton_->setTouchEnabled(closable);
    }
}

void EditControl::changeResourceName(const std::string& path) {
    if (path == resourceName_) {
        return;
    }
    // The name is recorded even when there is no content sprite to show it.
    resourceName_ = path;
    if (content_ != nullptr) {
        content_->setTexture(path);
    }
}

bool EditControl::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_) {
        return false;
    }
    // In local space the test follows rotation and scale. The margin scales too: at scale 0.5 the
    // 27 units cover 13.5 in the parent.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    const Rect grab(-kTouchMargin, -kTouchMargin, size.width + 2.0f * kTouchMargin,
                    size.height + 2.0f * kTouchMargin);
    if (!grab.containsPoint(local)) {
        return false;
    }
    if (!tipsShown_) {
        showTips();
    }
    unschedule(kHideKey);
    // Raised relative to its current order, so that onTouchEnded can subtract the same amount: 3
    // becomes 53, then 3 again.
    if (Node* parent = getParent()) {
        parent->reorderChild(this, getLocalZOrder() + kRaisedZ);
    }
    // A touch on the handle leaves the mode at kModeNone, which tells the first onTouchMoved to
    // choose a scale mode from the drag's direction.
    const bool onHandle = magnifyHandle_ != nullptr && magnifyHandle_->getBoundingBox().containsPoint(local);
    touchMode_ = onHandle ? kModeNone : kModeMove;
    startRotation_ = getRotation();
    return true;
}

void EditControl::onTouchMoved(Touch* touch, Event*) {
    if (touchMode_ == kModeNone) {
        const Vec2 start = convertToNodeSpace(touch->getStartLocation());
        const Vec2 current = convertToNodeSpace(touch->getLocation());
        const float angle = degrees((current - start).getAngle());
        // Within 20 degrees of the line through the handle's corner, at -45 or 135. A drag of (30,
        // -30) gives -45 and is diagonal; (30, 0) gives 0 and is not. Both modes scale and turn
        // alike below.
        const bool diagonal = (angle >= -65.0f && angle <= -25.0f) || (angle >= 115.0f && angle <= 155.0f);
        touchMode_ = diagonal ? kModeScaleDiagonal : kModeScale;
        char text[64];
        std::snprintf(text, sizeof(text), "type:%d %.2f", touchMode_, angle);
        Log::print(LogPriority::Debug, kTag, "%s : %s", "onTouchMoved", text);
    }
    if (touchMode_ == kModeMove) {
        const Vec2 position = getPosition() + touch->getDelta();
        Node* parent = getParent();
        const Vec2 world = parent != nullptr ? parent->convertToWorldSpace(position) : position;
        // A step that would leave the rectangle is dropped whole, not clamped to the edge.
        if (moveRect_.containsPoint(world)) {
            setPosition(position);
        }
        return;
    }
    const Vec2 pivot = convertToWorldSpace(getAnchorPointInPoints());
    float scale = touch->getLocation().distance(pivot) / kHalfDiagonal;
    // The upper limit is applied last, so it wins over a larger minScale_. A finger 212.13 from
    // the pivot gives 1.5, one at 50 gives 0.35 and is raised to the default 0.5.
    scale = std::min(kMaxScale, std::max(scale, minScale_));
    setScale(scale);
    const Vec2 from = touch->getStartLocation() - pivot;
    const Vec2 to = touch->getLocation() - pivot;
    // Counter-clockwise positive, while rotation turns clockwise.
    const float turned = degrees(std::atan2(from.cross(to), from.dot(to)));
    // Measured from the touch's start rather than added up per event, so errors do not accumulate.
    // From 30 degrees, a quarter turn counter-clockwise gives -60.
    setRotation(startRotation_ - turned);
    char text[64];
    std::snprintf(text, sizeof(text), "scale:%.2f, angle:%.2f", scale, turned);
    Log::print(LogPriority::Debug, kTag, "%s : %s", "onTouchMoved", text);
}

void EditControl::onTouchEnded(Touch*, Event*) {
    touchMode_ = kModeNone;
    if (Node* parent = getParent()) {
        parent->reorderChild(this, getLocalZOrder() - kRaisedZ);
    }
    scheduleOnce([this](float dt) { updateTipsFrameStatus(dt); }, kHideDelay, kHideKey);
}

void EditControl::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch must also lower the z order and restart the hide timer.
    onTouchEnded(touch, event);
}
