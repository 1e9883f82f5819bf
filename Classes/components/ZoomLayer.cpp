/*
 * Pans and scales one content node from touch input while holding it over the layer's area.
 * initWithContent takes the node as a child and gives the layer its size. A move with one finger
 * goes to pan, one with more goes to pinch, and both end in keepCovering, which limits the
 * position and refreshes offset_. The next pinch computes its anchor from offset_, so that field
 * must match the content's real corner.
 */
#include "Classes/components/ZoomLayer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>

using namespace engine;

namespace {
// Stores a small integer in the pointer itself; the result is a marker and must not be
// dereferenced.
void* flag(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}
} // namespace

ZoomLayer* ZoomLayer::create(Node* content) {
    return engine::createWith<ZoomLayer>(&ZoomLayer::initWithContent, content);
}

ZoomLayer::~ZoomLayer() {
    // A fixed-priority listener does not go with its node.
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool ZoomLayer::initWithContent(Node* content) {
    if (!Log::check(content != nullptr, "ZoomLayer needs a content node")) {
        return false;
    }
    if (!initWithColor(Color4B(0, 0, 0, 0))) {
        return false;
    }
    // A clear fill: passed on, its black and alpha 0 would hide the content.
    NodeHelper::keepOwnColourAndOpacity(this);
    content_ = content;
    setContentSize(content->getContentSize());
    content->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    if (content->getParent() != nullptr) {
        // Leaving the old parent could drop the last reference, so this one holds the content
        // until addChild has run.
        RefPtr<Node> keep(content);
        content->removeFromParentAndCleanup(false);
        addChild(content);
    } else {
        addChild(content);
    }
    setIgnoreAnchorPointForPosition(false);
    offset_ = Vec2::ZERO;

    touchListener_ = EventListenerTouchAllAtOnce::create();
    touchListener_->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event* event) {
        onTouchesBegan(touches, event);
    };
    touchListener_->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event* event) {
        onTouchesMoved(touches, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_.get(),
                                                                                     kListenerPriority);
    return true;
}

void ZoomLayer::onTouchesBegan(const std::vector<Touch*>&, Event*) {
    content_->setUserData(flag(1));
}

// The content's user data reads 1 from touch-down until a move sets it to 0.
void ZoomLayer::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    content_->setUserData(flag(0));
    if (touches.size() == 1) {
        pan(touches[0]);
    } else if (touches.size() >= 2) {
        pinch(touches[0], touches[1]);
    }
}

void ZoomLayer::keepCovering(Vec2 position) {
    const Size& size = content_->getContentSize();
    const Rect box = content_->getBoundingBox();
    const Vec2& anchor = content_->getAnchorPoint();
    // The scaled content keeps covering the layer on both axes.
    const float maxX = box.size.width * anchor.x;
    const float maxY = box.size.height * anchor.y;
    // For width 100 at scale 2 and anchor 0.5, box is 200 and maxX 100, so x may run from 0 to
    // 100. The inner min keeps the lower bound from passing the upper one when the box is narrower
    // than the layer, as std::clamp requires.
    position.x = std::clamp(position.x, std::min(size.width - box.size.width + maxX, maxX), maxX);
    position.y = std::clamp(position.y, std::min(size.height - box.size.height + maxY, maxY), maxY);
    content_->setPosition(position);
    // The corner where the content really is, also on an axis that met its limit.
    offset_ = content_->getBoundingBox().origin;
}

void ZoomLayer::pan(Touch* touch) {
    keepCovering(content_->getPosition() + touch->getDelta());
}

void ZoomLayer::pinch(Touch* first, Touch* second) {
    const Size& size = content_->getContentSize();
    const Rect box = content_->getBoundingBox();
    // An empty box would make the anchor below divide by zero.
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) {
        return;
    }
    const Vec2 p0 = convertToNodeSpace(first->getLocation());
    const Vec2 p1 = convertToNodeSpace(second->getLocation());
    const Vec2 middle = (p0 + p1) / 2.0f;
    // With the corner at -50, a box width of 200 and the middle at 50, the anchor is 0.5.
    const Vec2 anchor((middle.x - offset_.x) / box.size.width, (middle.y - offset_.y) / box.size.height);

    // The same point of the content stays under the middle, pushed back where an edge showed.
    Vec2 position = middle;
    if (offset_.x > 0.0f) {
        position.x -= offset_.x;
    } else if (offset_.x < size.width - box.size.width) {
        position.x += size.width - box.size.width - offset_.x;
    }
    if (offset_.y > 0.0f) {
        position.y -= offset_.y;
    } else if (offset_.y < size.height - box.size.height) {
        position.y += size.height - box.size.height - offset_.y;
    }
    // keepCovering reads both anchor and scaled box, so it has to run after they have changed.
    content_->setAnchorPoint(anchor);

    const float before = first->getPreviousLocation().distance(second->getPreviousLocation());
    // Fingers going from 100 to 150 apart take scale 2 to 3; from scale 3 the result 4.5 is cut to
    // 4. Touches that started on one spot give no ratio and leave the scale alone.
    if (before > 0.0f) {
        const float now = first->getLocation().distance(second->getLocation());
        content_->setScale(std::clamp(content_->getScaleX() * (now / before), kMinScale, kMaxScale));
    }
    // Zooming out about a point near an edge would uncover it; the content is held over the layer.
    keepCovering(position);
}
