/*
 * Turns touches into strokes on a scribble canvas. init registers one listener whose callbacks
 * forward to the virtual touch methods, so a subclass can override them, and each method paints
 * only while its public flag is set. The destructor takes the listener out of the dispatcher,
 * because its callbacks capture this.
 */
#include "Classes/components/scribble/ScribbleTouchNode.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Touch.h"

using namespace engine;

namespace {

constexpr int kListenerPriority = 1;

} // namespace

ScribbleTouchNode* ScribbleTouchNode::create(const Size& size) {
    return engine::create<ScribbleTouchNode>(size);
}

ScribbleTouchNode::~ScribbleTouchNode() {
    // Null when init never got past the base class.
    if (listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    }
}

bool ScribbleTouchNode::init(const Size& size) {
    if (!ScribbleNode::init(size)) {
        return false;
    }
    listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return touchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { touchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(),
                                                                                     kListenerPriority);
    return true;
}

bool ScribbleTouchNode::touchBegan(Touch* touch, Event*) {
    // Refusing the touch here also keeps its later moves and its end from arriving.
    if (!enabled) {
        return false;
    }
    if (paintOnBegan) {
        paint(touch->getLocation());
    }
    return true;
}

void ScribbleTouchNode::touchMoved(Touch* touch, Event*) {
    if (paintOnMoved) {
        // Both ends of the move are passed, giving paint the whole segment.
        paint(touch->getLocation(), touch->getPreviousLocation());
    }
}

void ScribbleTouchNode::touchEnded(Touch* touch, Event*) {
    if (paintOnEnded) {
        paint(touch->getLocation());
    }
}
