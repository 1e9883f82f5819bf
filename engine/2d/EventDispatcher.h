#pragma once

#include "engine/2d/EventListener.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakRef.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Event;
class EventTouch;
class EventCustom;
class EventKeyboard;
class EventListenerCustom;

// Delivers touch, key and custom events to the listeners it retains.
//
// Order of delivery: fixed-priority listeners with a negative priority (lowest first), then the
// listeners tied to nodes (highest global z first, then topmost first in the running scene's draw
// order; several listeners on one node in the order they were added), then fixed-priority listeners
// with a priority of zero or more. Equal fixed priorities keep the order of adding.
//
// Handlers may add and remove listeners and nodes, themselves included: a dispatch walks a retained
// snapshot, skips what was removed meanwhile, leaves what was added meanwhile for the next event
// (an event raised inside a handler is a new dispatch and reaches them), and keeps the called
// listener's node and its ancestors alive for the call.
//
// A touch goes first through the one-by-one listeners, then, unless one of them swallowed it, to
// the all-at-once listeners. A claimed touch's later phases go only to its claimers.
class EventDispatcher {
public:
    static constexpr std::size_t kListenerTypeCount = 4;

    struct TouchPoint {
        int id = 0;
        Vec2 location;
    };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Ties the listener to the node: it waits while the node is off stage and goes with the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the custom events of one name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Node lifetime hooks: Node calls them on exit and enter; they also serve by hand.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Changes a fixed-priority listener's priority.
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher delivers nothing (touch objects still follow the fingers).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Delivers an event made by the caller. Touch events go to their listeners as they are; the
    // touch objects are not moved.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from any thread, delivered by deliverQueuedInput in the order it came. Consecutive moves
    // of distinct fingers are delivered together as one move, as a device reports them.
    void queueTouch(TouchPhase phase, int id, Vec2 worldPoint);
    void queueKey(int keyCode, bool pressed);
    // The Director calls it at the start of each frame, on the main thread.
    void deliverQueuedInput();

    // Immediate input on the main thread. No touch and no key reaches a listener while the running
    // scene is a transition.
    void dispatchTouch(TouchPhase phase, int id, Vec2 worldPoint);
    // Several fingers in one phase at once: one-by-one listeners get them in turn, all-at-once
    // listeners as one set. A repeated id starts a new group.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(int keyCode, bool pressed);

    // The touch object of an id (made on first use, kept for the dispatcher's life).
    Touch* getTouch(int id);
    // The touches held down now, by id.
    std::vector<Touch*> getActiveTouches() const;

    bool hasEventListener(const EventListener* listener) const;
    std::size_t getListenerCount() const { return listeners_.size(); }

private:
    struct TouchInput {
        TouchPhase phase = TouchPhase::Began;
        TouchPoint point;
    };
    struct QueuedInput {
        bool isTouch = false;
        TouchInput touch;
        int keyCode = 0;
        bool pressed = false;
    };

    using Listeners = std::vector<RefPtr<EventListener>>;
    // The listeners of one type in delivery order, shared with the dispatches walking it, and what
    // it was built from: it holds while no listener is added or removed and the graph's draw order
    // and the running scene stay as they were.
    struct Order {
        std::shared_ptr<const Listeners> listeners;
        std::uint64_t listenerStamp = 0;
        std::uint64_t drawOrderStamp = 0;
        WeakRef<Scene> scene;
    };

    bool addListener(EventListener* listener, Node* node, int fixedPriority);
    // Takes the listener out of the table and the node index into `taken`; the caller lets it go
    // once the dispatcher is whole again.
    void takeOut(EventListener* listener, Listeners& taken);
    void takeOutForTarget(Node* target, bool recursive, Listeners& taken);
    template <class Pred> void takeOutIf(Pred pred, Listeners& taken);
    // The orders are rebuilt at the next dispatch; the old ones go into `dropped`.
    void listenersChanged(std::vector<Order>& dropped);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    std::shared_ptr<const Listeners> orderedListeners(EventListener::Type type);
    Listeners buildOrder(EventListener::Type type) const;
    bool isCallable(const EventListener* listener, std::uint64_t dispatchSerial) const;
    // Offers the event to the callable listeners of a type in delivery order, until an offer
    // returns true or the event is stopped; returns whether that happened.
    template <class Listener, class Offer>
    bool offerInOrder(EventListener::Type type, const std::string* customName, const Event& event,
                      Offer offer);
    bool inputBlocked() const;

    void deliverTouchInputs(const std::vector<TouchInput>& inputs);
    void deliverTouchBatch(TouchPhase phase, const std::vector<TouchPoint>& points);
    // Returns whether a listener swallowed the touch.
    bool deliverOneByOne(TouchPhase phase, Touch* touch);
    void deliverAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches);
    bool isSwallowedByClaim(const Touch* touch) const;
    void deliverTouchEvent(EventTouch* event);
    void deliverKeyboard(EventKeyboard* event);
    void deliverCustom(EventCustom* event);

    Listeners listeners_; // in no order: each listener knows its slot; serials give the order of adding
    // The scene-graph listeners of each node, in the order of adding.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::array<Order, kListenerTypeCount> orders_;
    std::uint64_t listenerStamp_ = 0;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;

    std::map<int, RefPtr<Touch>> touches_;

    std::mutex queueMutex_;
    std::vector<QueuedInput> queue_;
};

} // namespace engine
