#pragma once

#include "Classes/components/scribble/ScribbleNode.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

// A canvas that paints under the finger through its own touch listener (fixed priority 1). A
// disabled canvas does not take touches, so it never swallows them.
class ScribbleTouchNode : public ScribbleNode {
public:
    static ScribbleTouchNode* create(const engine::Size& size);
    ~ScribbleTouchNode() override;

    using ScribbleNode::init;
    bool init(const engine::Size& size) override;

    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);

    bool isEnabled() const { return enabled; }
    // For good: nothing turns it back on.
    void disable() { enabled = false; }

    bool paintOnBegan = true;
    bool paintOnMoved = true;
    bool paintOnEnded = true;

    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener.get(); }

protected:
    friend struct engine::CreateAccess;
    ScribbleTouchNode() = default;

private:
    bool enabled = true;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
};
