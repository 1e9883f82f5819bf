/*
 * Turns raw touches into dragging, scaling and rotating of one sprite, and reports a drop outside
 * the active area. setTouchEnable installs the listener; touchBegan fills the touches list, and
 * the length of that list decides whether touchMoved drags or pinches. The static isHasDecoSelect
 * is shared by all decorations and raised by the one that takes a first finger, so emptying the
 * list must also lower the flag. touchEnded compares the final box with activeRect and may hand
 * the decoration to dropOutsideCallback.
 */
#include "Classes/components/NailDecoSprite.h"

#include "engine/2d/Director.h"
#include "engine/2d/Event.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr const char* kTag = "NailDecoSprite";
}

NailDecoSprite* NailDecoSprite::create(const std::string& path) {
    return engine::create<NailDecoSprite>(path);
}

// The listener's lambdas capture this, so the listener has to be removed before the object is
// gone.
NailDecoSprite::~NailDecoSprite() {
    setTouchEnable(false);
    releaseHold();
}

bool NailDecoSprite::init(const std::string& path) {
    if (!initWithFile(path)) {
        return false;
    }
    initData(path);
    return true;
}

void NailDecoSprite::initData(const std::string& path) {
    imagePath = path;
    highlight = Sprite::create(path);
    // A copy that cannot be made is tolerated: highlight stays null and each later use checks for
    // it.
    if (highlight == nullptr) {
        return;
    }
    highlight->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    addChild(highlight);
    highlight->setGlobalZOrder(kHighlightGlobalZ);
    highlight->setOpacity(kHighlightOpacity);
    highlight->setVisible(false);
}

void NailDecoSprite::onEnter() {
    Sprite::onEnter();
}

void NailDecoSprite::onExit() {
    // Leaving the stage while held: no release will come, so the hold must not outlive it.
    releaseHold();
    Sprite::onExit();
}

void NailDecoSprite::setTouchEnable(bool enable) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Removing first keeps a repeated enable from registering the handlers twice.
    dispatcher->removeEventListenersForTarget(this);
    touchListener = nullptr;
    // With the old listener gone, no end event can arrive for fingers still held, so they are
    // dropped here, even when touch is being switched on again.
    releaseHold();
    if (!enable) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return touchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { touchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { touchcancel(touch, event); };
    listener->setSwallowTouches(true);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener = listener;
}

void NailDecoSprite::releaseHold() {
    // Only a decoration that holds a finger may lower the shared flag; without this test,
    // destroying an idle one would free the flag while another is being dragged.
    if (touches.empty()) {
        return;
    }
    touches.clear();
    isHasDecoSelect = false;
    if (highlight != nullptr) {
        highlight->setVisible(false);
    }
}

Rect NailDecoSprite::hitBox() const {
    Rect box = getBoundingBox();
    if (Node* parent = getParent()) {
        box.origin = parent->convertToWorldSpace(box.origin);
    }
    return box;
}

// Puts the anchor under the finger so that later scaling and rotation pivot there. The local point
// must be read before the anchor changes, and the position is then set to the same world point so
// the picture does not jump. A 100 x 50 picture touched at local (25, 25) gets the anchor (0.25,
// 0.5). An empty size returns early because it would divide by zero.
void NailDecoSprite::achorMagic(const Vec2& worldPoint) {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    const Vec2 local = convertToNodeSpace(worldPoint);
    setAnchorPoint(Vec2(local.x / size.width, local.y / size.height));
    Node* parent = getParent();
    setPosition(parent != nullptr ? parent->convertToNodeSpace(worldPoint) : worldPoint);
}

// Needs two entries in touches. touchMoved measures each move against these starting values and
// not against the previous move, so rounding errors do not add up.
void NailDecoSprite::startPinch() {
    const Vec2 first = touches[0]->getLocation();
    const Vec2 second = touches[1]->getLocation();
    startDistance = first.distance(second);
    startScale = getScaleX();
    startRotation = getRotation();
    startAngle = (second - first).getAngle();
}

bool NailDecoSprite::touchBegan(Touch* touch, Event* event) {
    if (getParent() != nullptr && !getParent()->isVisibleWithAncestors()) {
        return false;
    }
    const Rect box = hitBox();
    bool accepted = false;
    if (touches.size() == 1) {
        // Any touch that reaches a held decoration becomes its pinch partner.
        accepted = true;
        // A touch is listed once only, or a pinch would measure a finger against itself.
        if (std::find(touches.begin(), touches.end(), touch) == touches.end()) {
            touches.push_back(touch);
        }
    } else if (touches.empty()) {
        if (box.containsPoint(touch->getLocation()) && !isHasDecoSelect) {
            accepted = true;
            isHasDecoSelect = true;
            touches.push_back(touch);
            if (Node* parent = getParent()) {
                // The local Z is handed back unchanged, so only the order among siblings of equal
                // Z can change.
                parent->reorderChild(this, getLocalZOrder());
            }
            if (highlight != nullptr) {
                highlight->setVisible(true);
            }
            if (event != nullptr) {
                event->stopPropagation();
            }
        }
    }
    if (touches.size() == 1) {
        achorMagic(touch->getLocation());
    } else if (touches.size() == 2) {
        // A third finger is refused but still restarts the pinch from where the two fingers are.
        startPinch();
    }
    Log::print(LogPriority::Debug, kTag, "touches:%d result:%d", static_cast<int>(touches.size()),
               accepted ? 1 : 0);
    return accepted;
}

void NailDecoSprite::touchMoved(Touch* touch, Event*) {
    if (touches.size() == 1) {
        setPosition(getPosition() + touch->getDelta());
        return;
    }
    if (touches.size() != 2) {
        return;
    }
    const Vec2 first = touches[0]->getLocation();
    const Vec2 second = touches[1]->getLocation();
    // Fingers that started on the same point give no ratio, so the scale is left alone while the
    // rotation still follows.
    if (startDistance > 0.0f) {
        // Fingers 100 apart at scale 0.6 that spread to 150 give 0.9; at 250 they give 1.5, which
        // the default maximum cuts to 1.2.
        const float scale = startScale * first.distance(second) / startDistance;
        setScale(std::min(maxScale, std::max(scale, minScale)));
    }
    const float angle = (second - first).getAngle();
    // The finger angle is subtracted, so a growing angle lowers the rotation: starting at rotation
    // 10 with the fingers at 0 degrees, turning them to 30 gives -20.
    setRotation(startRotation - angle * kDegreesPerRadian + startAngle * kDegreesPerRadian);
    Log::print(LogPriority::Debug, kTag, "%f,%f,%f", startRotation, angle * kDegreesPerRadian,
               startAngle * kDegreesPerRadian);
}

bool NailDecoSprite::removeTouch(Touch* touch) {
    const auto found = std::find(touches.begin(), touches.end(), touch);
    if (found == touches.end()) {
        return false;
    }
    touches.erase(found);
    return true;
}

void NailDecoSprite::touchEnded(Touch* touch, Event*) {
    // A finger this decoration let go of (it left the stage meanwhile) ends nothing.
    if (!removeTouch(touch) || !touches.empty()) {
        return;
    }
    // Reached only when the last finger lifts; after one of two lifts, the other goes on dragging.
    isHasDecoSelect = false;
    const Rect box = hitBox();
    if (highlight != nullptr) {
        highlight->setVisible(false);
    }
    if (!activeRect.intersectsRect(box) && dropOutsideCallback) {
        // Called through a copy and as the last step, because the callback may delete this
        // decoration along with the member that stores it.
        auto callback = dropOutsideCallback;
        callback(this);
    }
}

// Cancelling is not a drop: dropOutsideCallback is not called wherever the decoration lies, and
// the shared flag is lowered only with the last finger.
void NailDecoSprite::touchcancel(Touch* touch, Event*) {
    if (removeTouch(touch) && touches.empty()) {
        isHasDecoSelect = false;
    }
}

Rect NailDecoSprite::getViewRect() {
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const Vec2 scale = getScaleProduct();
    const Size& size = getContentSize();
    Rect rect(origin, Size(size.width * scale.x, size.height * scale.y));
    // A mirrored decoration has a negative scale product. The origin moves to the opposite edge so
    // the size stays positive: x 300 with width -80 becomes x 220 with width 80.
    if (rect.size.width < 0.0f) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0.0f) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    Log::print(LogPriority::Debug, kTag, "%f,%f,%f,%f", rect.origin.x, rect.origin.y, rect.size.width,
               rect.size.height);
    return rect;
}
