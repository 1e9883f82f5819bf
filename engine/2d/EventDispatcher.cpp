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
constexpr int kCustomListenerPriority = 1;

// Keeps a listener's node and its ancestors alive while a handler runs, whatever the handler
// removes, and makes the node the event's current target.
class CallGuard {
public:
    CallGuard(Node* node, Event& event) {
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
// listeners still take part.
template <class Fn> void walkInDrawOrder(Node* node, Fn& fn) {
    const std::vector<Node*> children = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walkInDrawOrder(children[i], fn);
    }
    fn(node);
    for (; i < children.size(); ++i) {
        walkInDrawOrder(children[i], fn);
    }
}

void collectSubtree(Node* node, bool recursive, std::unordered_set<const Node*>& out) {
    out.insert(node);
    if (recursive) {
        for (Node* child : node->getChildren()) {
            collectSubtree(child, true, out);
        }
    }
}

// Matches the listeners tied to the target, or to any node of its subtree when recursive.
auto tiedToTarget(Node* target, bool recursive) {
    std::unordered_set<const Node*> targets;
    collectSubtree(target, recursive, targets);
    return [targets = std::move(targets)](const EventListener* l) {
        return l->getSceneGraphNode() != nullptr && targets.contains(l->getSceneGraphNode());
    };
}

// Moves the matching listeners out; the caller lets them go once the list is whole again.
template <class Pred>
std::vector<RefPtr<EventListener>> takeListenersIf(std::vector<RefPtr<EventListener>>& listeners, Pred pred) {
    std::vector<RefPtr<EventListener>> taken;
    std::vector<RefPtr<EventListener>> kept;
    kept.reserve(listeners.size());
    for (auto& listener : listeners) {
        (pred(listener.get()) ? taken : kept).push_back(std::move(listener));
    }
    listeners = std::move(kept);
    return taken;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners may hold the last reference to nodes whose destructors call back in here.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
}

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
    listener->paused_ = false;
    listener->serial_ = ++serial_;
    listeners_.emplace_back(listener);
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

void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->type_ == EventListener::Type::TouchOneByOne) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    }
}

void EventDispatcher::unregisterAll(const std::vector<RefPtr<EventListener>>& removed) {
    for (const auto& l : removed) {
        unregister(l.get());
    }
}

// The removers take the listeners out first and release them only after the list is whole again:
// a listener's death may destroy nodes that call back in here.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    unregisterAll(takeListenersIf(listeners_, [listener](EventListener* l) { return l == listener; }));
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr) {
        return;
    }
    unregisterAll(takeListenersIf(listeners_, tiedToTarget(target, recursive)));
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    unregisterAll(takeListenersIf(listeners_, [type](EventListener* l) { return l->type_ == type; }));
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    unregisterAll(takeListenersIf(listeners_, [&eventName](EventListener* l) {
        return l->type_ == EventListener::Type::Custom &&
               static_cast<EventListenerCustom*>(l)->getEventName() == eventName;
    }));
}

void EventDispatcher::removeAllEventListeners() {
    unregisterAll(std::exchange(listeners_, {}));
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (target == nullptr) {
        return;
    }
    const auto tied = tiedToTarget(target, recursive);
    for (auto& l : listeners_) {
        if (tied(l.get())) {
            l->paused_ = paused;
        }
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!Log::check(listener != nullptr && listener->registered_, "priority of a listener not added")) {
        return;
    }
    if (!Log::check(listener->node_ == nullptr, "priority of a scene-graph listener")) {
        return;
    }
    listener->fixedPriority_ = fixedPriority;
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type,
                                                                     const std::string* customName) const {
    std::vector<EventListener*> before;
    std::vector<EventListener*> graph;
    std::vector<EventListener*> after;
    for (const auto& ref : listeners_) {
        EventListener* l = ref.get();
        if (l->type_ != type) {
            continue;
        }
        if (customName != nullptr && static_cast<EventListenerCustom*>(l)->getEventName() != *customName) {
            continue;
        }
        if (l->node_ != nullptr) {
            graph.push_back(l);
        } else {
            (l->fixedPriority_ < 0 ? before : after).push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        // Draw position of each listener's node in the running scene; nodes outside it (still
        // running, e.g. the scenes a transition holds) come after, in the order of adding.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        for (const EventListener* l : graph) {
            drawIndex.emplace(l->node_, 0);
        }
        std::unordered_set<const Node*> reached;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            std::size_t counter = 0;
            auto visit = [&](Node* node) {
                ++counter;
                if (auto it = drawIndex.find(node); it != drawIndex.end()) {
                    it->second = counter;
                    reached.insert(node);
                }
            };
            walkInDrawOrder(scene, visit);
        }
        struct Key {
            EventListener* listener;
            float globalZ;
            bool reached;
            std::size_t drawIndex;
        };
        std::vector<Key> keys;
        keys.reserve(graph.size());
        for (EventListener* l : graph) {
            keys.push_back({l, l->node_->getGlobalZOrder(), reached.contains(l->node_), drawIndex[l->node_]});
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.globalZ != b.globalZ) {
                return a.globalZ > b.globalZ;
            }
            if (a.reached != b.reached) {
                return a.reached;
            }
            return a.drawIndex > b.drawIndex;
        });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            graph[i] = keys[i].listener;
        }
    }

    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    for (auto* group : {&before, &graph, &after}) {
        for (EventListener* l : *group) {
            ordered.emplace_back(l);
        }
    }
    return ordered;
}

template <class Listener, class Offer>
bool EventDispatcher::offerInOrder(EventListener::Type type, const std::string* customName,
                                   const Event& event, Offer offer) {
    const auto snapshot = orderedListeners(type, customName);
    const std::uint64_t serial = serial_;
    for (const auto& ref : snapshot) {
        auto* l = static_cast<Listener*>(ref.get());
        if (!isCallable(l, serial)) {
            continue;
        }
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

void EventDispatcher::deliverTouchBatch(TouchPhase phase, const std::vector<TouchPoint>& points) {
    std::vector<Touch*> batch;
    for (const TouchPoint& p : points) {
        Touch* touch = getTouch(p.id);
        if (phase == TouchPhase::Began) {
            if (touch->isActive()) {
                Log::warn(kTag, "touch " + std::to_string(p.id) + " began again; cancelling the old one");
                deliverTouchBatch(TouchPhase::Cancelled, {TouchPoint{p.id, touch->getLocation()}});
            }
            touch->begin(p.location);
        } else {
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

bool EventDispatcher::isSwallowedByClaim(const Touch* touch) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [this, touch](const RefPtr<EventListener>& ref) {
        if (ref->type_ != EventListener::Type::TouchOneByOne || !isCallable(ref.get(), serial_)) {
            return false;
        }
        auto* l = static_cast<const EventListenerTouchOneByOne*>(ref.get());
        return l->swallowTouches_ && l->hasClaimed(touch);
    });
}

bool EventDispatcher::deliverOneByOne(TouchPhase phase, Touch* touch) {
    EventTouch event(phase, {touch});
    auto offer = [&](EventListenerTouchOneByOne* l) {
        if (phase == TouchPhase::Began) {
            if (!l->onTouchBegan) {
                return false;
            }
            // A copy, so a handler may replace its own callback.
            auto began = l->onTouchBegan;
            CallGuard guard(l->node_, event);
            const bool claimed = began(touch, &event);
            if (claimed && l->registered_) {
                l->claim(touch);
            }
            return claimed && l->swallowTouches_;
        }
        if (!l->hasClaimed(touch)) {
            return false;
        }
        if (phase != TouchPhase::Moved) {
            l->unclaim(touch);
        }
        const auto& callback = phase == TouchPhase::Moved   ? l->onTouchMoved
                               : phase == TouchPhase::Ended ? l->onTouchEnded
                                                            : l->onTouchCancelled;
        callHandler(callback, l->node_, event, touch, &event);
        return l->swallowTouches_;
    };
    return offerInOrder<EventListenerTouchOneByOne>(EventListener::Type::TouchOneByOne, nullptr, event,
                                                    offer);
}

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
        return false;
    };
    offerInOrder<EventListenerKeyboard>(EventListener::Type::Keyboard, nullptr, *event, offer);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::deliverCustom(EventCustom* event) {
    auto offer = [event](EventListenerCustom* l) {
        callHandler(l->onEvent, l->node_, *event, event);
        return false;
    };
    offerInOrder<EventListenerCustom>(EventListener::Type::Custom, &event->getEventName(), *event, offer);
}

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
    queue_.push_back({true, {phase, {id, worldPoint}}, 0, false});
}

void EventDispatcher::queueKey(int keyCode, bool pressed) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({false, {}, keyCode, pressed});
}

void EventDispatcher::deliverQueuedInput() {
    std::vector<QueuedInput> inputs;
    {
        std::lock_guard lock(queueMutex_);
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
        flushMoves();
        if (input.isTouch) {
            dispatchTouch(input.touch.phase, input.touch.point.id, input.touch.point.location);
        } else {
            dispatchKey(input.keyCode, input.pressed);
        }
    }
    flushMoves();
}

} // namespace engine
