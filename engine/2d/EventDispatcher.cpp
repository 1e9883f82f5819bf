/*
 * Registers listeners and delivers touches, keys and custom events to them. Listeners sit
 * unordered in listeners_, with byNode_ as an index by node; orderedListeners builds a sorted list
 * per type and caches it until a stamp or the running scene changes. Each delivery ends in
 * offerInOrder, which walks such a list as a snapshot and checks every listener again just before
 * its call, so handlers may add and remove listeners freely. Queued input is collected under a
 * lock and goes through the same delivery path when deliverQueuedInput runs.
 */
#include "engine/2d/EventDispatcher.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/EventKeyboard.h"
#include "engine/2d/EventListenerCustom.h"
#include "engine/2d/EventListenerKeyboard.h"
#include "engine/2d/EventListenerTouchAllAtOnce.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/EventTouch.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {

constexpr const char* kTag = "EventDispatcher";
// Positive, so these listeners come after the scene-graph ones and after fixed priority 0.
constexpr int kCustomListenerPriority = 1;

// Keeps a listener's node and its ancestors alive while a handler runs, whatever the handler
// removes, and makes the node the event's current target.
class CallGuard {
public:
    CallGuard(Node* node, Event& event) {
        // A null node, as for a fixed-priority listener, keeps nothing and leaves the current
        // target null.
        for (Node* n = node; n != nullptr; n = n->getParent()) {
            kept_.emplace_back(n);
        }
        event.setCurrentTarget(node);
    }

private:
    std::vector<RefPtr<Node>> kept_;
};

// Calls the handler, when there is one, for the listener's node. It runs from a copy, so a handler
// may replace its own callback.
template <class Handler, class... Args>
void callHandler(Handler handler, Node* node, Event& event, Args&&... args) {
    if (handler) {
        CallGuard guard(node, event);
        handler(std::forward<Args>(args)...);
    }
}

// Calls fn for the node and its subtree in draw order: children by local z, then order of arrival;
// those below zero before their parent, the rest after. Visibility is ignored: a hidden node's
// listeners still take part. Nothing here runs game code, so the tree holds still.
template <class Fn> void walkInDrawOrder(Node* node, Fn& fn) {
    // Example: a parent P with children A (z -1) and B (z 1) is visited as A, P, B. buildOrder
    // reads the result backwards, so B is offered a touch first.
    const std::vector<Node*>& children = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walkInDrawOrder(children[i], fn);
    }
    fn(node);
    for (; i < children.size(); ++i) {
        walkInDrawOrder(children[i], fn);
    }
}

// Calls fn for the node and, when recursive, for its descendants, in no promised order. The child
// lists are iterated directly, so fn must not change the tree.
template <class Fn> void forSubtree(Node* node, bool recursive, Fn& fn) {
    fn(node);
    if (recursive) {
        for (Node* child : node->getChildren()) {
            forSubtree(child, true, fn);
        }
    }
}

// The enum value serves as the index into orders_, so each listener type has its own cached order.
std::size_t typeIndex(EventListener::Type type) {
    return static_cast<std::size_t>(type);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

// Both containers are emptied and every listener is marked unregistered before the locals let go
// of them. A node destructor that calls a remover at that point finds nothing left to take out and
// returns.
EventDispatcher::~EventDispatcher() {
    // Listeners may hold the last reference to nodes whose destructors call back in here.
    auto orders = std::exchange(orders_, {});
    auto listeners = std::move(listeners_);
    listeners_.clear();
    byNode_.clear();
    for (auto& listener : listeners) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
}

// Common path of the public add methods. Refuses a null listener and one that is already
// registered, here or in another dispatcher, because slot_, node_ and serial_ can describe only
// one registration.
bool EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!Log::check(listener != nullptr, "null listener")) {
        return false;
    }
    if (!Log::check(!listener->registered_, "listener already added")) {
        return false;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // Adding a listener again clears a pause left from its earlier registration.
    listener->paused_ = false;
    // Serials only grow and are never reused, so they give the order of adding, and offerInOrder
    // uses them to recognise listeners added during a dispatch.
    listener->serial_ = ++serial_;
    // slot_ is the listener's index in listeners_, which lets hasEventListener and takeOut find it
    // without a search.
    listener->slot_ = listeners_.size();
    listeners_.emplace_back(listener);
    if (node != nullptr) {
        byNode_[node].push_back(listener);
    }
    // Makes the cached orders stale; they are rebuilt at the next dispatch of their type.
    ++listenerStamp_;
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!Log::check(node != nullptr, "scene-graph listener needs a node")) {
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, kCustomListenerPriority);
    return listener;
}

// Unregisters one listener and moves its reference into taken, so it cannot die in here. The last
// entry fills the gap: taking A out of [A, B, C] leaves [C, B] with C's slot_ set to 0. listeners_
// is therefore not in order of adding, and buildOrder sorts by serial_ instead. The listener must
// be registered here, as its slot_ is used unchecked.
void EventDispatcher::takeOut(EventListener* listener, Listeners& taken) {
    const std::size_t slot = listener->slot_;
    taken.push_back(std::move(listeners_[slot]));
    // The last entry needs no refill; moving it onto itself would bring back the reference just
    // taken.
    if (slot + 1 != listeners_.size()) {
        listeners_[slot] = std::move(listeners_.back());
        listeners_[slot]->slot_ = slot;
    }
    listeners_.pop_back();
    if (listener->node_ != nullptr) {
        const auto found = byNode_.find(listener->node_);
        if (found != byNode_.end()) {
            std::erase(found->second, listener);
            // Entries in byNode_ are never left empty: buildOrder calls front() on them, and the
            // removers return early when the map is empty.
            if (found->second.empty()) {
                byNode_.erase(found);
            }
        }
    }
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->type_ == EventListener::Type::TouchOneByOne) {
        // Claims end with the registration, so a listener added again does not receive the rest of
        // a touch it claimed before.
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    }
}

// Takes out the listeners tied to the target and, when recursive, to its descendants. Only byNode_
// is consulted, so fixed-priority listeners are not affected.
void EventDispatcher::takeOutForTarget(Node* target, bool recursive, Listeners& taken) {
    auto takeNode = [this, &taken](Node* node) {
        const auto found = byNode_.find(node);
        if (found == byNode_.end()) {
            return;
        }
        // A copy: taking the last one out drops the node's entry.
        const std::vector<EventListener*> tied = found->second;
        for (EventListener* listener : tied) {
            takeOut(listener, taken);
        }
    };
    forSubtree(target, recursive, takeNode);
}

template <class Pred> void EventDispatcher::takeOutIf(Pred pred, Listeners& taken) {
    // Matches are collected first because takeOut reorders listeners_ and would upset a loop over
    // it.
    std::vector<EventListener*> matching;
    for (const auto& listener : listeners_) {
        if (pred(listener.get())) {
            matching.push_back(listener.get());
        }
    }
    for (EventListener* listener : matching) {
        takeOut(listener, taken);
    }
}

// Called after listeners were taken out. The cached orders hold references too, so they are moved
// to the caller's dropped list; otherwise a removed listener would live on until its type was next
// dispatched. A dispatch under way keeps its own shared snapshot.
void EventDispatcher::listenersChanged(std::vector<Order>& dropped) {
    ++listenerStamp_;
    for (Order& order : orders_) {
        if (order.listeners) {
            dropped.push_back(std::exchange(order, {}));
        }
    }
}

// The removers take the listeners out first and release them (and the orders that held them) only
// once the dispatcher is whole again: a listener's death may destroy nodes that call back in here.
void EventDispatcher::removeEventListener(EventListener* listener) {
    // Removing a listener that is null or not registered does nothing.
    if (!hasEventListener(listener)) {
        return;
    }
    Listeners taken;
    std::vector<Order> dropped;
    takeOut(listener, taken);
    listenersChanged(dropped);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr || byNode_.empty()) {
        return;
    }
    Listeners taken;
    std::vector<Order> dropped;
    takeOutForTarget(target, recursive, taken);
    // The cached orders survive when nothing was tied to the target, so removing a node without
    // listeners costs no rebuild.
    if (!taken.empty()) {
        listenersChanged(dropped);
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    Listeners taken;
    std::vector<Order> dropped;
    takeOutIf([type](EventListener* l) { return l->type_ == type; }, taken);
    listenersChanged(dropped);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    Listeners taken;
    std::vector<Order> dropped;
    takeOutIf(
        [&eventName](EventListener* l) {
            return l->type_ == EventListener::Type::Custom &&
                   static_cast<EventListenerCustom*>(l)->getEventName() == eventName;
        },
        taken);
    listenersChanged(dropped);
}

void EventDispatcher::removeAllEventListeners() {
    Listeners taken;
    std::vector<Order> dropped;
    takeOutIf([](EventListener*) { return true; }, taken);
    listenersChanged(dropped);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

// Sets the flag on the listeners tied to these nodes at this moment; one added later starts
// unpaused. No stamp changes, since isCallable reads paused_ at delivery and the cached orders
// include paused listeners.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (target == nullptr || byNode_.empty()) {
        return;
    }
    auto setNode = [this, paused](Node* node) {
        if (const auto found = byNode_.find(node); found != byNode_.end()) {
            for (EventListener* listener : found->second) {
                listener->paused_ = paused;
            }
        }
    };
    forSubtree(target, recursive, setNode);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!Log::check(listener != nullptr && listener->registered_, "priority of a listener not added")) {
        return;
    }
    // Scene-graph listeners take their place from the node's draw order and global z, so a number
    // would have no effect on them.
    if (!Log::check(listener->node_ == nullptr, "priority of a scene-graph listener")) {
        return;
    }
    listener->fixedPriority_ = fixedPriority;
    ++listenerStamp_;
}

// registered_ alone would also be true for a listener added to another dispatcher; comparing the
// entry at slot_ shows that it is held by this one. The pointer must still point to a live
// listener.
bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return listener != nullptr && listener->registered_ && listener->slot_ < listeners_.size() &&
           listeners_[listener->slot_].get() == listener;
}

// Returns the cached order for the type, rebuilding it when listeners or priorities changed, when
// the nodes' draw order changed, or when another scene is running. The shared pointer lets a
// dispatch keep its list while a nested one installs a newer order.
std::shared_ptr<const EventDispatcher::Listeners>
EventDispatcher::orderedListeners(EventListener::Type type) {
    Order& order = orders_[typeIndex(type)];
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!order.listeners || order.listenerStamp != listenerStamp_ ||
        order.drawOrderStamp != Node::getDrawOrderStamp() || order.scene.get() != scene) {
        // The one it replaces holds only listeners still registered, so letting it go here is safe.
        order.listeners = std::make_shared<const Listeners>(buildOrder(type));
        order.listenerStamp = listenerStamp_;
        order.drawOrderStamp = Node::getDrawOrderStamp();
        order.scene = scene;
    }
    return order.listeners;
}

// Sorts the listeners of one type into three groups: fixed priorities below 0, then scene-graph
// listeners, then fixed priorities from 0 up. With priorities 1, -5, 0 and -1 the order is -5, -1,
// the scene graph, 0, 1. Equal priorities keep the order of adding.
EventDispatcher::Listeners EventDispatcher::buildOrder(EventListener::Type type) const {
    std::vector<EventListener*> before;
    std::vector<EventListener*> graph;
    std::vector<EventListener*> after;
    for (const auto& ref : listeners_) {
        EventListener* l = ref.get();
        if (l->type_ != type) {
            continue;
        }
        if (l->node_ != nullptr) {
            graph.push_back(l);
        } else {
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
        }
    }
    const auto bySerial = [](const EventListener* a, const EventListener* b) {
        return a->serial_ < b->serial_;
    };
    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->serial_ < b->serial_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        // Topmost first in the running scene's draw order (a node's own listeners in the order of
        // adding); nodes outside it (still running, e.g. the scenes a transition holds) after, in
        // the order of adding; then by global z, highest first, keeping that order among equals.
        std::vector<const std::vector<EventListener*>*> reachedNodes;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            auto visit = [&](Node* node) {
                // Nodes are recorded whatever type their listeners have; the type is filtered
                // below. The stored pointers into byNode_ hold because nothing is added or removed
                // while the order is built.
                if (const auto found = byNode_.find(node); found != byNode_.end()) {
                    reachedNodes.push_back(&found->second);
                }
            };
            walkInDrawOrder(scene, visit);
        }
        std::vector<EventListener*> ordered;
        ordered.reserve(graph.size());
        for (auto it = reachedNodes.rbegin(); it != reachedNodes.rend(); ++it) {
            for (EventListener* l : **it) {
                if (l->type_ == type) {
                    ordered.push_back(l);
                }
            }
        }
        // Fewer entries than in graph means some listeners sit on nodes the walk did not reach.
        // When the counts match, the set and the sort are skipped.
        if (ordered.size() < graph.size()) {
            std::unordered_set<const Node*> reached;
            for (const auto* tied : reachedNodes) {
                // A node's listeners share one node_, so the first of them identifies the node.
                reached.insert(tied->front()->node_);
            }
            std::sort(graph.begin(), graph.end(), bySerial);
            for (EventListener* l : graph) {
                if (!reached.contains(l->node_)) {
                    ordered.push_back(l);
                }
            }
        }
        const auto byGlobalZ = [](const EventListener* a, const EventListener* b) {
            return a->node_->getGlobalZOrder() > b->node_->getGlobalZOrder();
        };
        if (!std::is_sorted(ordered.begin(), ordered.end(), byGlobalZ)) {
            // The sort must be stable, since draw order decides between nodes with the same global
            // z. For nodes offered as A (0), B (5), C (0) the result is B, A, C.
            std::stable_sort(ordered.begin(), ordered.end(), byGlobalZ);
        }
        graph = std::move(ordered);
    }

    Listeners ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    for (auto* group : {&before, &graph, &after}) {
        for (EventListener* l : *group) {
            ordered.emplace_back(l);
        }
    }
    return ordered;
}

// Offers an event to the callable listeners of one type in order, until offer returns true or the
// event is stopped. Returns whether either happened, which deliverOneByOne reports as the touch
// being swallowed. Listener must be the class that belongs to type, because entries are cast
// without a check.
template <class Listener, class Offer>
bool EventDispatcher::offerInOrder(EventListener::Type type, const std::string* customName,
                                   const Event& event, Offer offer) {
    // Held for the whole dispatch: what handlers add or remove meanwhile builds a new order.
    const std::shared_ptr<const Listeners> snapshot = orderedListeners(type);
    // The highest serial given out so far. If it is 7 and a handler removes a listener and adds it
    // again, that one becomes 8 and is passed over for the rest of this dispatch, although the
    // snapshot still lists it.
    const std::uint64_t serial = serial_;
    for (const auto& ref : *snapshot) {
        auto* l = static_cast<Listener*>(ref.get());
        if (!isCallable(l, serial)) {
            continue;
        }
        if (customName != nullptr &&
            static_cast<EventListenerCustom*>(ref.get())->getEventName() != *customName) {
            continue;
        }
        // The stop is tested after each call, so the listener that stops the event is the last to
        // see it.
        if (offer(l) || event.isStopped()) {
            return true;
        }
    }
    return false;
}

bool EventDispatcher::isCallable(const EventListener* listener, std::uint64_t dispatchSerial) const {
    // A node's listeners wait while it is off stage, whatever pause and resume calls it had.
    return listener->registered_ && listener->enabled_ && !listener->paused_ &&
           listener->serial_ <= dispatchSerial &&
           (listener->node_ == nullptr || listener->node_->isRunning());
}

// Touches and keys are held back while the dispatcher is disabled or a transition runs. Custom
// events check only enabled_, so they still arrive during a transition.
bool EventDispatcher::inputBlocked() const {
    if (!enabled_) {
        return true;
    }
    return Director::getInstance()->isInTransition();
}

// --- touches -------------------------------------------------------------------------------------

Touch* EventDispatcher::getTouch(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        it = touches_.emplace(id, RefPtr<Touch>(Touch::create(id))).first;
    }
    return it->second.get();
}

std::vector<Touch*> EventDispatcher::getActiveTouches() const {
    std::vector<Touch*> active;
    for (const auto& [id, touch] : touches_) {
        if (touch->isActive()) {
            active.push_back(touch.get());
        }
    }
    return active;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 worldPoint) {
    // A single touch forms a batch of its own, so the phase and claim handling is the same as for
    // several.
    deliverTouchBatch(phase, {TouchPoint{id, worldPoint}});
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<TouchInput> inputs;
    inputs.reserve(points.size());
    for (const TouchPoint& p : points) {
        inputs.push_back({phase, p});
    }
    deliverTouchInputs(inputs);
}

// Cuts the inputs into batches with one phase and no repeated id, keeping their order. Moves of
// touches 1, 2, 1 become the batches {1, 2} and {1}, so the first position of touch 1 is not lost.
// The do loop takes at least one input each round, so the outer loop ends.
void EventDispatcher::deliverTouchInputs(const std::vector<TouchInput>& inputs) {
    std::size_t i = 0;
    while (i < inputs.size()) {
        const TouchPhase phase = inputs[i].phase;
        std::vector<TouchPoint> batch;
        auto idTaken = [&batch](int id) {
            return std::any_of(batch.begin(), batch.end(), [id](const TouchPoint& p) { return p.id == id; });
        };
        do {
            batch.push_back(inputs[i].point);
            ++i;
        } while (i < inputs.size() && inputs[i].phase == phase && !idTaken(inputs[i].point.id));
        deliverTouchBatch(phase, batch);
    }
}

// Updates the touch objects, delivers the batch and then closes finished touches. Touch state is
// updated even while input is blocked, so a finger lifted during a transition does not stay active
// afterwards. The one-by-one listeners come first; touches they do not swallow go on to the
// all-at-once listeners as a group.
void EventDispatcher::deliverTouchBatch(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Touch* touch = getTouch(p.id);
        if (phase == TouchPhase::Began) {
            if (touch->isActive()) {
                Log::warn(kTag, "touch " + std::to_string(p.id) + " began again; cancelling the old one");
                // The old press is ended in full before the new one begins, at its last known
                // position, so listeners that claimed it get their cancel and lose the claim.
                deliverTouchBatch(TouchPhase::Cancelled, {TouchPoint{p.id, touch->getLocation()}});
            }
            touch->begin(p.location);
        } else {
            // A move or end for a touch that is not down is dropped; if that leaves the batch
            // empty, nothing is delivered.
            if (!touch->isActive()) {
                Log::debug(kTag, "touch " + std::to_string(p.id) + " is not down; ignored");
                continue;
            }
            touch->moveTo(p.location);
        }
        batch.push_back(touch);
    }
    if (batch.empty()) {
        return;
    }
    if (phase == TouchPhase::Moved) {
        // Fingers that stayed still report no motion in this move.
        for (auto& [id, touch] : touches_) {
            if (touch->isActive() && std::find(batch.begin(), batch.end(), touch.get()) == batch.end()) {
                // Moving a touch to where it already is makes its previous position equal to its
                // current one.
                touch->moveTo(touch->getLocation());
            }
        }
    }

    if (!inputBlocked()) {
        std::vector<Touch*> unswallowed;
        for (Touch* touch : batch) {
            if (!deliverOneByOne(phase, touch)) {
                unswallowed.push_back(touch);
            }
        }
        std::vector<Touch*> forAllAtOnce;
        // A move reports every active touch to the all-at-once listeners, not just the moved ones.
        // Touches in the batch count if no listener swallowed them just now; still ones count if
        // no swallowing listener holds a claim on them. With 1 moving unswallowed, 2 still and 3
        // still but claimed by a swallowing listener, they get 1 and 2.
        if (phase == TouchPhase::Moved) {
            for (Touch* touch : getActiveTouches()) {
                const bool inBatch = std::find(batch.begin(), batch.end(), touch) != batch.end();
                const bool passed =
                    inBatch ? std::find(unswallowed.begin(), unswallowed.end(), touch) != unswallowed.end()
                            : !isSwallowedByClaim(touch);
                if (passed) {
                    forAllAtOnce.push_back(touch);
                }
            }
        } else {
            forAllAtOnce = std::move(unswallowed);
        }
        if (!forAllAtOnce.empty()) {
            deliverAllAtOnce(phase, forAllAtOnce);
        }
    }

    // Runs even when input was blocked, and clears the claim on every registered listener. A
    // listener that was paused or off stage missed the end event, and its leftover claim would
    // otherwise apply to the next press with the same id.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (Touch* touch : batch) {
            touch->end();
            for (auto& l : listeners_) {
                if (l->type_ == EventListener::Type::TouchOneByOne) {
                    static_cast<EventListenerTouchOneByOne*>(l.get())->unclaim(touch);
                }
            }
        }
    }
}

// Tells whether a callable listener that swallows touches has claimed this one. It stands in for a
// delivery result for touches that did not move and so were not offered to anyone.
bool EventDispatcher::isSwallowedByClaim(const Touch* touch) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [this, touch](const RefPtr<EventListener>& ref) {
        if (ref->type_ != EventListener::Type::TouchOneByOne || !isCallable(ref.get(), serial_)) {
            return false;
        }
        auto* l = static_cast<const EventListenerTouchOneByOne*>(ref.get());
        return l->swallowTouches_ && l->hasClaimed(touch);
    });
}

// Offers one touch to the one-by-one listeners and returns true when it should go no further. At
// Began a listener claims the touch by returning true; later phases reach only those that claimed
// it. A claim without swallowTouches_ lets the listeners after it see the touch as well.
bool EventDispatcher::deliverOneByOne(TouchPhase phase, Touch* touch) {
    EventTouch event(phase, {touch});
    auto offer = [&](EventListenerTouchOneByOne* l) {
        if (phase == TouchPhase::Began) {
            // Without onTouchBegan a listener cannot claim a touch, so its other callbacks are
            // never called.
            if (!l->onTouchBegan) {
                return false;
            }
            // A copy, so a handler may replace its own callback.
            auto began = l->onTouchBegan;
            CallGuard guard(l->node_, event);
            const bool claimed = began(touch, &event);
            // The handler may have removed its own listener. No claim is stored then, but the
            // touch still counts as swallowed.
            if (claimed && l->registered_) {
                l->claim(touch);
            }
            return claimed && l->swallowTouches_;
        }
        if (!l->hasClaimed(touch)) {
            return false;
        }
        // The claim is given up before the callback runs, so the state is already settled whatever
        // the handler does.
        if (phase != TouchPhase::Moved) {
            l->unclaim(touch);
        }
        const auto& callback = phase == TouchPhase::Moved   ? l->onTouchMoved
                               : phase == TouchPhase::Ended ? l->onTouchEnded
                                                            : l->onTouchCancelled;
        // callHandler takes the callback by value, so the reference may point into the listener
        // even if the handler assigns a new one.
        callHandler(callback, l->node_, event, touch, &event);
        return l->swallowTouches_;
    };
    return offerInOrder<EventListenerTouchOneByOne>(EventListener::Type::TouchOneByOne, nullptr, event,
                                                    offer);
}

// Gives the touches to each listener as one event. The offer returns false, so only
// stopPropagation keeps later listeners from seeing it.
void EventDispatcher::deliverAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches) {
    EventTouch event(phase, touches);
    auto offer = [&](EventListenerTouchAllAtOnce* l) {
        const auto& callback = phase == TouchPhase::Began   ? l->onTouchesBegan
                               : phase == TouchPhase::Moved ? l->onTouchesMoved
                               : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                            : l->onTouchesCancelled;
        callHandler(callback, l->node_, event, event.getTouches(), &event);
        return false;
    };
    offerInOrder<EventListenerTouchAllAtOnce>(EventListener::Type::TouchAllAtOnce, nullptr, event, offer);
}

// Delivers a ready-made touch event without updating the touch objects. Each touch goes through
// the one-by-one listeners in an event of its own, and the rest is sent on in a new event, so
// listeners do not receive the object passed in.
void EventDispatcher::deliverTouchEvent(EventTouch* event) {
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches()) {
        if (!deliverOneByOne(event->getPhase(), touch)) {
            unswallowed.push_back(touch);
        }
    }
    if (!unswallowed.empty()) {
        deliverAllAtOnce(event->getPhase(), unswallowed);
    }
}

// --- keys and custom events -------------------------------------------------------------------------

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (inputBlocked()) {
        return;
    }
    EventKeyboard event(keyCode, pressed);
    deliverKeyboard(&event);
}

void EventDispatcher::deliverKeyboard(EventKeyboard* event) {
    auto offer = [event](EventListenerKeyboard* l) {
        const auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        callHandler(callback, l->node_, *event, event->getKeyCode(), event);
        // A key is not consumed by being handled; a handler has to stop the event to keep it from
        // later listeners.
        return false;
    };
    offerInOrder<EventListenerKeyboard>(EventListener::Type::Keyboard, nullptr, *event, offer);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on this stack frame, so listeners must not keep it after delivery returns.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::deliverCustom(EventCustom* event) {
    auto offer = [event](EventListenerCustom* l) {
        callHandler(l->onEvent, l->node_, *event, event);
        return false;
    };
    // Passing the name makes offerInOrder skip listeners for other names; the cached order holds
    // the custom listeners of every name.
    offerInOrder<EventListenerCustom>(EventListener::Type::Custom, &event->getEventName(), *event, offer);
}

// Entry point for events built by the caller, who keeps ownership. The casts rely on each event's
// type matching its class.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!Log::check(event != nullptr, "null event")) {
        return;
    }
    switch (event->getType()) {
    case Event::Type::Touch:
        if (!inputBlocked()) {
            deliverTouchEvent(static_cast<EventTouch*>(event));
        }
        break;
    case Event::Type::Keyboard:
        if (!inputBlocked()) {
            deliverKeyboard(static_cast<EventKeyboard*>(event));
        }
        break;
    case Event::Type::Custom:
        if (enabled_) {
            deliverCustom(static_cast<EventCustom*>(event));
        }
        break;
    }
}

// --- queued input ----------------------------------------------------------------------------------

void EventDispatcher::queueTouch(TouchPhase phase, int id, Vec2 worldPoint) {
    std::lock_guard lock(queueMutex_);
    // Only stores the input; handlers run later, on the thread that calls deliverQueuedInput.
    queue_.push_back({true, {phase, {id, worldPoint}}, 0, false});
}

void EventDispatcher::queueKey(int keyCode, bool pressed) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({false, {}, keyCode, pressed});
}

// Delivers what was queued so far, in order, with runs of moves joined. Move 1, move 2, end 1
// becomes one move batch {1, 2} followed by the end.
void EventDispatcher::deliverQueuedInput() {
    std::vector<QueuedInput> inputs;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping keeps the lock short and leaves it free while handlers run. A handler may
        // therefore queue input without a deadlock, and that input waits for the next call.
        inputs.swap(queue_);
    }
    std::vector<TouchInput> moves;
    auto flushMoves = [&] {
        deliverTouchInputs(moves);
        moves.clear();
    };
    for (const QueuedInput& input : inputs) {
        if (input.isTouch && input.touch.phase == TouchPhase::Moved) {
            moves.push_back(input.touch);
            continue;
        }
        // Earlier moves must be delivered before this input, or a touch could end before its last
        // move arrived. With no moves collected this does nothing.
        flushMoves();
        if (input.isTouch) {
            dispatchTouch(input.touch.phase, input.touch.point.id, input.touch.point.location);
        } else {
            dispatchKey(input.keyCode, input.pressed);
        }
    }
    // Moves at the end of the queue have no later input to trigger their delivery.
    flushMoves();
}

} // namespace engine
