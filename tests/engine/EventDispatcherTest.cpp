/*
 * Drives the Director's EventDispatcher with touches, keys and custom events and checks who is
 * called, in which order. Handlers append short strings to the fixture's log_, and takeLog() hands
 * over and empties that log for comparison, so every check covers what happened since the one
 * before. Listeners are tied either to a node, and then follow its draw order and stage state, or
 * to a fixed priority. The tests go from ordering through claiming, changes made inside handlers,
 * touch objects, keys and custom events to transitions, disabling and queued input.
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
#include "engine/2d/Touch.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/LogCapture.h"
#include "engine/base/NullGLView.h"
#include "engine/base/RefPtr.h"

#include "ProbeNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

using test::ProbeNode;

// Gives each test an enabled dispatcher without listeners and an empty running scene. The members
// are public because the mutation cases call listenFixed through a plain EventDispatcherTest
// pointer, which protected access would refuse even from a derived test class.
class EventDispatcherTest : public ::testing::Test {
public:
    // One mainLoop runs before the assertion, so that the scene is on stage by the time a test
    // adds nodes. Listeners on nodes off stage are not called, and without this step the logs
    // would stay empty.
    void SetUp() override {
        Director::getInstance()->reset();
        dispatcher()->removeAllEventListeners();
        dispatcher()->setEnabled(true);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->mainLoop();
        ASSERT_EQ(Director::getInstance()->getRunningScene(), scene_);
    }

    void TearDown() override {
        // Listeners go first: their handlers may capture locals of the finished test.
        dispatcher()->removeAllEventListeners();
        // Lifts fingers that a test left down. A touch still held would make the next Began for
        // its id count as a repeat, which cancels the old touch first.
        for (Touch* touch : dispatcher()->getActiveTouches()) {
            dispatcher()->dispatchTouch(TouchPhase::Cancelled, touch->getId(), touch->getLocation());
        }
        dispatcher()->setEnabled(true);
        Director::getInstance()->reset();
    }

    // Static, so that lambdas and local types without a fixture pointer, such as the producer
    // thread and Owner, can reach the dispatcher too.
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The parent keeps the node alive; the returned pointer is only good while the node is in the
    // tree or held by a RefPtr.
    Node* child(Node* parent, int localZ, const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, localZ);
        return node;
    }

    // A one-by-one listener writing "<name> <phase>" for every call it gets.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value, because the parameter is a reference that is gone when
        // the handler runs. The returned claim decides whether this listener gets the later phases
        // of the touch.
        listener->onTouchBegan = [this, name, claim](Touch* touch, Event*) {
            log_.push_back(name + " began " + std::to_string(touch->getId()));
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) {
            log_.push_back(name + " moved " + std::to_string(touch->getId()));
        };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) {
            log_.push_back(name + " ended " + std::to_string(touch->getId()));
        };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
            log_.push_back(name + " cancelled " + std::to_string(touch->getId()));
        };
        return listener;
    }

    // By default the recorder neither claims nor swallows, so it logs Began and lets the touch go
    // on to the listeners behind it.
    EventListenerTouchOneByOne* listenOn(Node* node, const std::string& name, bool claim = false,
                                         bool swallow = false) {
        auto* listener = recorder(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Negative priorities are called before the listeners on nodes and positive ones after them;
    // lower numbers come first.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claim = false,
                                            bool swallow = false) {
        auto* listener = recorder(name, claim, swallow);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    static void touch(TouchPhase phase, int id, Vec2 at) { dispatcher()->dispatchTouch(phase, id, at); }
    // With recorders that do not claim, a tap logs just the Began calls and so spells out the
    // dispatch order. Claiming recorders also log the end.
    static void tap(int id, Vec2 at) {
        touch(TouchPhase::Began, id, at);
        touch(TouchPhase::Ended, id, at);
    }

    // std::exchange leaves an empty log behind. Calling it twice in a row therefore gives nothing
    // the second time.
    Log takeLog() { return std::exchange(log_, {}); }

    Scene* scene_ = nullptr;
    Log log_;
};

// --- ordering --------------------------------------------------------------------------------------

struct Listening {
    Node* node; // null: fixed priority
    // Read only when node is null.
    int priority;
    std::string name;
};

// One tree and the order in which its listeners must hear a touch. The keep vector is for nodes
// taken out of the tree, or never put into it, which nothing else would hold.
struct OrderCase {
    const char* description;
    // Builds a tree under the scene and names the listeners to add, in the order of adding.
    std::function<std::vector<Listening>(Node* scene, std::vector<RefPtr<Node>>& keep)> build;
    // Bare names; the test appends \" began 0\" before comparing.
    Log expected;
};

// Like child(), but with a global z in place of a name, and free-standing so that the case lambdas
// can use it without the fixture.
Node* makeChild(Node* parent, int z, float globalZ = 0.0f) {
    Node* node = Node::create();
    node->setGlobalZOrder(globalZ);
    parent->addChild(node, z);
    return node;
}

// None of these recorders claims or swallows, so one tap passes through all listeners that take
// part and the log shows the complete order.
TEST_F(EventDispatcherTest, OrdersBeganByGlobalZThenTopmostInDrawOrder) {
    const std::vector<OrderCase> cases = {
        {"siblings: higher local z first",
         [](Node* s, auto&) {
             // Listeners are added as a, b, c but heard by z: 2, 1, 0. The scene comes last
             // because a parent is drawn before children whose z is not negative.
             Node* a = makeChild(s, 0);
             Node* b = makeChild(s, 2);
             Node* c = makeChild(s, 1);
             return std::vector<Listening>{{a, 0, "a"}, {b, 0, "b"}, {c, 0, "c"}, {s, 0, "scene"}};
         },
         {"b", "c", "a", "scene"}},
        {"equal z: the later arrival is on top",
         [](Node* s, auto&) {
             Node* a = makeChild(s, 0);
             Node* b = makeChild(s, 0);
             return std::vector<Listening>{{a, 0, "a"}, {b, 0, "b"}};
         },
         {"b", "a"}},
        {"reordering to the same z brings a node in front",
         [](Node* s, auto&) {
             Node* a = makeChild(s, 0);
             Node* b = makeChild(s, 0);
             // The z stays 0, yet a now counts as the latest arrival among its equals and moves in
             // front of b.
             s->reorderChild(a, 0);
             return std::vector<Listening>{{a, 0, "a"}, {b, 0, "b"}};
         },
         {"a", "b"}},
        {"a negative-z child lies under its parent, the others over it",
         [](Node* s, auto&) {
             Node* p = makeChild(s, 0);
             Node* under = makeChild(p, -1);
             Node* over = makeChild(p, 1);
             return std::vector<Listening>{{under, 0, "under"}, {p, 0, "parent"}, {over, 0, "over"}};
         },
         {"over", "parent", "under"}},
        {"nested layers: everything in the upper layer precedes the lower layer",
         [](Node* s, auto&) {
             // Local z only compares siblings. The 1000 of deep counts inside content, so the
             // whole ui layer (100 against 50) stays ahead, including uiBack, whose -5 just puts
             // it under ui.
             Node* content = makeChild(s, 50);
             Node* deep = makeChild(content, 1000);
             Node* ui = makeChild(s, 100);
             Node* uiBack = makeChild(ui, -5);
             return std::vector<Listening>{
                 {content, 0, "content"}, {deep, 0, "deep"}, {ui, 0, "ui"}, {uiBack, 0, "uiBack"}};
         },
         {"ui", "uiBack", "deep", "content"}},
        {"global z beats draw order, in both directions",
         [](Node* s, auto&) {
             // lock is drawn under low by its local z of -10, but its global z of 65534 puts it
             // first. sunk has the highest local z, 200, and still comes last because its global z
             // of -1 is below the default 0.
             Node* low = makeChild(s, 0);
             Node* lock = makeChild(low, -10, 65534.0f);
             Node* top = makeChild(s, 100);
             Node* sunk = makeChild(s, 200, -1.0f);
             return std::vector<Listening>{
                 {top, 0, "top"}, {low, 0, "low"}, {lock, 0, "lock"}, {sunk, 0, "sunk"}};
         },
         {"lock", "top", "low", "sunk"}},
        {"fixed negative before the scene graph, positive after, by priority",
         [](Node* s, auto&) {
             // Equal priorities keep the order of adding: m1 before m1b and p1 before p1b,
             // although other listeners were added in between.
             Node* a = makeChild(s, 0);
             return std::vector<Listening>{{nullptr, 2, "p2"},  {nullptr, -1, "m1"}, {a, 0, "a"},
                                           {nullptr, 1, "p1"},  {nullptr, -3, "m3"}, {nullptr, 1, "p1b"},
                                           {nullptr, -1, "m1b"}};
         },
         {"m3", "m1", "m1b", "a", "p1", "p1b", "p2"}},
        {"several listeners on one node keep the order of adding",
         [](Node* s, auto&) {
             Node* a = makeChild(s, 0);
             Node* b = makeChild(s, 1);
             return std::vector<Listening>{{a, 0, "a1"}, {b, 0, "b"}, {a, 0, "a2"}};
         },
         {"b", "a1", "a2"}},
        {"hidden nodes and children of hidden nodes still take part",
         [](Node* s, auto&) {
             // Visibility is no filter here: a handler that should ignore touches on hidden nodes
             // has to check that itself.
             Node* hidden = makeChild(s, 1);
             hidden->setVisible(false);
             Node* inside = makeChild(hidden, 0);
             Node* shown = makeChild(s, 0);
             return std::vector<Listening>{{shown, 0, "shown"}, {hidden, 0, "hidden"}, {inside, 0, "inside"}};
         },
         {"inside", "hidden", "shown"}},
        {"nodes off stage take no part",
         [](Node* s, auto& keep) {
             Node* staying = makeChild(s, 0);
             Node* removed = makeChild(s, 1);
             // Taken before removeFromParent(), so that the tree's reference is not the last one
             // when it goes.
             keep.emplace_back(removed);
             removed->removeFromParent();
             Node* never = Node::create();
             keep.emplace_back(never);
             // Has a parent, but the root of its tree is not the running scene, so having a parent
             // is not enough to take part.
             Node* neverChild = makeChild(never, 0);
             return std::vector<Listening>{{staying, 0, "staying"},
                                           {removed, 0, "removed"},
                                           {never, 0, "never"},
                                           {neverChild, 0, "nc"}};
         },
         {"staying"}},
    };

    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.description);
        dispatcher()->removeAllEventListeners();
        scene_->removeAllChildren();
        // Lives until the end of the iteration, past the tap, so the off-stage nodes exist while
        // the dispatcher decides to leave their listeners out.
        std::vector<RefPtr<Node>> keep;
        for (const Listening& l : c.build(scene_, keep)) {
            if (l.node != nullptr) {
                listenOn(l.node, l.name);
            } else {
                listenFixed(l.priority, l.name);
            }
        }
        tap(0, {10, 10});
        Log expected;
        for (const std::string& name : c.expected) {
            expected.push_back(name + " began 0");
        }
        EXPECT_EQ(takeLog(), expected);
    }
}

// Changes the tree twice between taps without touching the listeners. In the second change b wins
// by global z 1 although the local z of a is now 5.
TEST_F(EventDispatcherTest, OrderFollowsTreeChangesBetweenTouches) {
    Node* a = child(scene_, 0, "a");
    Node* b = child(scene_, 1, "b");
    listenOn(a, "a");
    listenOn(b, "b");
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"b began 0", "a began 0"}));

    scene_->reorderChild(a, 5);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"a began 0", "b began 0"}));

    b->setGlobalZOrder(1.0f);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"b began 0", "a began 0"}));
}

// The dispatch order is kept between touches; every change that can move a listener renews it.
TEST_F(EventDispatcherTest, TheKeptOrderFollowsEveryChangeThatCanMoveAListener) {
    Node* a = child(scene_, 0, "a");
    Node* b = child(scene_, 1, "b");
    listenOn(a, "a");
    listenOn(b, "b");
    EventListenerTouchOneByOne* fixed = listenFixed(-1, "fixed");
    // Filled in by a later step and used by the one after it, hence captured by reference.
    Node* c = nullptr;
    // One change and the full order expected afterwards. The steps build on each other, so they
    // cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> change;
        Log expected;
    };
    const Step steps[] = {
        {"as built", [] {}, {"fixed began 0", "b began 0", "a began 0"}},
        {"a moves into b, drawn after it",
         [&] {
             // Holds a between the two calls, since removing it may drop the last reference.
             // Passing false keeps its listener installed through the move.
             RefPtr<Node> keep(a);
             a->removeFromParentAndCleanup(false);
             b->addChild(a);
         },
         {"fixed began 0", "a began 0", "b began 0"}},
        {"a new listener on a new top node",
         [&] {
             c = child(scene_, 2, "c");
             listenOn(c, "c");
         },
         {"fixed began 0", "c began 0", "a began 0", "b began 0"}},
        {"the fixed listener moves after the graph",
         [&] { dispatcher()->setPriority(fixed, 1); },
         {"c began 0", "a began 0", "b began 0", "fixed began 0"}},
        {"c's listeners go",
         [&] { dispatcher()->removeEventListenersForTarget(c); },
         {"a began 0", "b began 0", "fixed began 0"}},
        {"b's children are all removed", [&] { b->removeAllChildren(); }, {"b began 0", "fixed began 0"}},
        {"a local z brings b under a new sibling",
         [&] {
             // b has z 1 until here. With -1 it falls below both the scene and its new sibling d
             // at 0, so d is heard first.
             Node* d = child(scene_, 0, "d");
             listenOn(d, "d");
             b->setLocalZOrder(-1);
         },
         {"d began 0", "b began 0", "fixed began 0"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        tap(0, {});
        EXPECT_EQ(takeLog(), step.expected);
    }
}

// No node of the first scene is moved and its listener is not removed; only the running scene
// changes. The order kept from the first tap would still name a, so the switch itself has to renew
// it.
TEST_F(EventDispatcherTest, AnotherRunningSceneRenewsTheKeptOrder) {
    Node* a = child(scene_, 0, "a");
    listenOn(a, "a");
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"a began 0"}));
    Scene* next = Scene::create();
    Node* b = child(next, 0, "b");
    listenOn(b, "b");
    // The change of scene is checked after a mainLoop, which has to run before the next tap.
    Director::getInstance()->replaceScene(next);
    Director::getInstance()->mainLoop();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"b began 0"}));
}

// --- claiming and swallowing ----------------------------------------------------------------------

TEST_F(EventDispatcherTest, SwallowingClaimerGetsTheWholeTouchAndNobodyElseDoes) {
    Node* lower = child(scene_, 0, "lower");
    Node* upper = child(scene_, 1, "upper");
    listenOn(lower, "lower", true, false);
    listenOn(upper, "upper", true, true);
    // Fixed priority 5 comes after the nodes, so this listener too sits behind the swallowing one
    // and must hear nothing.
    listenFixed(5, "late", true, false);

    touch(TouchPhase::Began, 0, {10, 10});
    touch(TouchPhase::Moved, 0, {5000, -300}); // far outside any node: no hit test here
    touch(TouchPhase::Ended, 0, {-90, 7000});
    EXPECT_EQ(takeLog(), (Log{"upper began 0", "upper moved 0", "upper ended 0"}));
}

// A claim without swallowing lets the touch travel on. After Began only those who returned true,
// upper and lower, get the later phases, still in dispatch order.
TEST_F(EventDispatcherTest, NonSwallowingClaimersShareTheTouch) {
    Node* lower = child(scene_, 0, "lower");
    Node* middle = child(scene_, 1, "middle");
    Node* upper = child(scene_, 2, "upper");
    listenOn(lower, "lower", true, false);
    listenOn(middle, "middle", false, false); // looks, does not claim
    listenOn(upper, "upper", true, false);

    touch(TouchPhase::Began, 0, {});
    touch(TouchPhase::Moved, 0, {1, 1});
    touch(TouchPhase::Cancelled, 0, {2, 2});
    EXPECT_EQ(takeLog(), (Log{"upper began 0", "middle began 0", "lower began 0", "upper moved 0",
                              "lower moved 0", "upper cancelled 0", "lower cancelled 0"}));
}

// Swallowing takes effect only together with a claim: upper is set to swallow but returns false,
// so lower still receives the touch and claims it.
TEST_F(EventDispatcherTest, RefusedTouchGoesOnAndASwallowingListenerThatRefusesStopsNothing) {
    Node* lower = child(scene_, 0, "lower");
    Node* upper = child(scene_, 1, "upper");
    listenOn(lower, "lower", true, true);
    listenOn(upper, "upper", false, true);

    touch(TouchPhase::Began, 0, {});
    touch(TouchPhase::Ended, 0, {});
    EXPECT_EQ(takeLog(), (Log{"upper began 0", "lower began 0", "lower ended 0"}));
}

TEST_F(EventDispatcherTest, StopPropagationInBeganStopsLaterListeners) {
    Node* lower = child(scene_, 0, "lower");
    Node* upper = child(scene_, 1, "upper");
    listenOn(lower, "lower", true, false);
    auto* stopper = listenOn(upper, "upper", false, false);
    // Returns false, so that lower is left out because of stopPropagation() and not because of a
    // claim. Although lower would claim, it gets no end either, having had no Began.
    stopper->onTouchBegan = [this](Touch*, Event* event) {
        log_.push_back("upper stops");
        event->stopPropagation();
        return false;
    };
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"upper stops"}));
}

// Who gets the later phases is settled at Began. Listeners that would now come first, by global z
// or by priority -100, do not take over a touch in progress.
TEST_F(EventDispatcherTest, LockAddedMidTouchDoesNotStealTheClaimedTouch) {
    Node* item = child(scene_, 0, "item");
    listenOn(item, "item", true, true);
    touch(TouchPhase::Began, 0, {});

    Node* lockNode = child(scene_, 10, "lock");
    lockNode->setGlobalZOrder(65534.0f);
    listenOn(lockNode, "lock", true, true);
    listenFixed(-100, "fixedLock", true, true);

    touch(TouchPhase::Moved, 0, {3, 3});
    touch(TouchPhase::Ended, 0, {4, 4});
    EXPECT_EQ(takeLog(), (Log{"item began 0", "item moved 0", "item ended 0"}));

    // The next touch is dispatched afresh: fixedLock comes first, claims and swallows, and neither
    // lock nor item hears it.
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"fixedLock began 0", "fixedLock ended 0"}));
}

TEST_F(EventDispatcherTest, ListenerOnANodeWithAnotherObjectsHandlersFollowsItsNode) {
    // The handlers belong to `owner`, the listener is tied to `target`: the target's stage state
    // rules, the owner's does not.
    Node* owner = child(scene_, 5, "owner");
    // Held by a RefPtr because the node is taken out of the scene and put back later. owner is a
    // plain pointer that the handler reads after its removal, so no mainLoop, which would empty
    // the autorelease pool, may run in between.
    RefPtr<Node> target = child(scene_, 0, "target");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, owner](Touch*, Event* event) {
        log_.push_back(owner->getName() + " via " + event->getCurrentTarget()->getName());
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, target.get());

    owner->removeFromParent();
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"owner via target"}));

    target->removeFromParent();
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());

    // Returning to the stage is enough; the listener stayed registered and needs no second
    // installation.
    scene_->addChild(target.get());
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"owner via target"}));
}

// Shows that two conditions must hold together: the node is not paused and it is on stage. On
// stage, pause() and resume() switch the listener off and on.
TEST_F(EventDispatcherTest, OffStageNodesWaitEvenWhenResumedByHand) {
    RefPtr<Node> node = child(scene_, 0, "n");
    listenOn(node.get(), "n");
    node->pause();
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());
    node->resume();
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"n began 0"}));

    node->removeFromParent();
    // Resuming by hand clears the pause but does not put the node on stage, so the listener stays
    // silent.
    node->resume();
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());
}

// The claim does not override the stage state: Moved and Ended are dropped while the node is away,
// without a cancel in their place.
TEST_F(EventDispatcherTest, ClaimerThatLeavesTheStageMidTouchGetsNothingUntilItReturns) {
    RefPtr<Node> node = child(scene_, 0, "n");
    auto* listener = listenOn(node.get(), "n", true, true);
    touch(TouchPhase::Began, 0, {});
    node->removeFromParent();
    touch(TouchPhase::Moved, 0, {1, 1});
    touch(TouchPhase::Ended, 0, {2, 2});
    EXPECT_EQ(takeLog(), (Log{"n began 0"}));
    // The ended touch no longer counts as claimed once it is over.
    EXPECT_TRUE(listener->getClaimedTouches().empty());

    scene_->addChild(node.get());
    // Uses another id for the first touch after the return, which is claimed and ended as usual.
    tap(1, {});
    EXPECT_EQ(takeLog(), (Log{"n began 1", "n ended 1"}));
}

// --- changes made by handlers during a dispatch --------------------------------------------------

struct MutationCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* description;
    // Runs inside the upper listener's began; `lower` is the listener below it.
    std::function<void(EventListenerTouchOneByOne* self, EventListenerTouchOneByOne* lower, Node* lowerNode,
                       EventDispatcherTest* test)>
        mutate;
    // Log of the Began, Moved and Ended of the touch during which the change is made.
    Log firstTouch;
    // Log of a plain tap afterwards, when the change has settled and is not made again.
    Log secondTouch;
};

// Each case changes the listeners or the tree from inside the upper Began. A removal holds at
// once, even for listeners whose turn in the same dispatch was still to come, while an addition
// waits for the next touch.
TEST_F(EventDispatcherTest, HandlersChangingListenersTakeEffectSafely) {
    const std::vector<MutationCase> cases = {
        {"removing itself: no more events for it",
         [](auto* self, auto*, Node*, auto*) { dispatcher()->removeEventListener(self); },
         {"upper began 0", "lower began 0", "lower moved 0", "lower ended 0"},
         {"lower began 0", "lower ended 0"}},
        {"removing the listener below: it is skipped at once",
         [](auto*, auto* lower, Node*, auto*) { dispatcher()->removeEventListener(lower); },
         {"upper began 0", "upper moved 0", "upper ended 0"},
         {"upper began 0", "upper ended 0"}},
        {"destroying the node below: its listener is skipped",
         [](auto*, auto*, Node* lowerNode, auto*) { lowerNode->removeFromParent(); },
         {"upper began 0", "upper moved 0", "upper ended 0"},
         {"upper began 0", "upper ended 0"}},
        {"adding a listener: it starts with the next touch",
         [](auto*, auto*, Node*, auto* test) { test->listenFixed(-1, "added", false, false); },
         {"upper began 0", "lower began 0", "upper moved 0", "lower moved 0", "upper ended 0",
          "lower ended 0"},
         {"added began 0", "upper began 0", "lower began 0", "upper ended 0", "lower ended 0"}},
        {"removing and adding again the listener below: it waits for the next touch",
         [](auto*, auto* lower, Node* lowerNode, auto*) {
             // removeEventListener() may drop the last reference, and the same object is added
             // again right after it.
             RefPtr<EventListener> keep = lower;
             dispatcher()->removeEventListener(lower);
             // The listener is registered again before its turn would have come, yet it counts as
             // new and is passed over for the rest of this touch.
             dispatcher()->addEventListenerWithSceneGraphPriority(lower, lowerNode);
         },
         {"upper began 0", "upper moved 0", "upper ended 0"},
         {"upper began 0", "lower began 0", "upper ended 0", "lower ended 0"}},
        {"removing every listener: nothing more is called",
         [](auto*, auto*, Node*, auto*) { dispatcher()->removeAllEventListeners(); },
         {"upper began 0"},
         {}},
    };

    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.description);
        dispatcher()->removeAllEventListeners();
        scene_->removeAllChildren();
        Node* lowerNode = child(scene_, 0, "lower");
        Node* upperNode = child(scene_, 1, "upper");
        // Without this the autorelease pool would still hold lowerNode, and the case that removes
        // it would not destroy it.
        Director::getInstance()->mainLoop(); // only the tree holds the nodes now
        auto* lower = listenOn(lowerNode, "lower", true, false);
        auto* upper = listenOn(upperNode, "upper", true, false);
        bool mutated = false;
        // Copies the recorder's handler before it is replaced below; the new one calls the copy,
        // so that the usual line is logged and the claim stays the same.
        auto record = upper->onTouchBegan;
        upper->onTouchBegan = [&, record](Touch* t, Event* e) {
            const bool claimed = record(t, e);
            // Each case runs its change once. Repeating it in the second touch would, for example,
            // add another \"added\" listener.
            if (!mutated) {
                mutated = true;
                c.mutate(upper, lower, lowerNode, this);
            }
            return claimed;
        };

        // The change happens within Began. Moved and Ended then show who still holds the touch.
        touch(TouchPhase::Began, 0, {});
        touch(TouchPhase::Moved, 0, {1, 1});
        touch(TouchPhase::Ended, 0, {2, 2});
        EXPECT_EQ(takeLog(), c.firstTouch);
        tap(0, {});
        EXPECT_EQ(takeLog(), c.secondTouch);
    }
}

// A handler removes the layer above its own node, which drops the last references to both. They
// have to survive until the handler returns and be gone once the dispatch is over.
TEST_F(EventDispatcherTest, NodeAndAncestorsRemovedInTheirOwnHandlerLiveUntilTheCallEnds) {
    bool layerDestroyed = false;
    bool nodeDestroyed = false;
    Node* layer = ProbeNode::create(&layerDestroyed);
    scene_->addChild(layer);
    Node* node = ProbeNode::create(&nodeDestroyed);
    layer->addChild(node);
    Director::getInstance()->mainLoop(); // the tree is the only owner now

    Node* below = child(scene_, -1, "below");
    listenOn(below, "below", true, false);
    auto* listener = listenOn(node, "node", true, false);
    // Starts as true so that the check below also fails when the handler is not called at all.
    bool destroyedDuringCall = true;
    listener->onTouchBegan = [&](Touch*, Event* event) {
        layer->removeFromParent();
        // Still usable here: the dispatch holds the node and its ancestors.
        destroyedDuringCall = layerDestroyed || nodeDestroyed;
        log_.push_back("node began, target " + std::to_string(event->getCurrentTarget() == node));
        return true;
    };

    touch(TouchPhase::Began, 0, {});
    EXPECT_FALSE(destroyedDuringCall);
    EXPECT_TRUE(layerDestroyed);
    EXPECT_TRUE(nodeDestroyed);
    // Destroying the node took its listener out of the dispatcher, which is why the claim made
    // above brings no end for it, while below goes on normally.
    EXPECT_FALSE(listener->isRegistered());
    touch(TouchPhase::Ended, 0, {});
    EXPECT_EQ(takeLog(), (Log{"node began, target 1", "below began 0", "below ended 0"}));
}

// Assigning to onTouchBegan from inside it destroys the stored function and its captures. The
// captured string is read after that, so the dispatcher has to be running a copy of its own.
TEST_F(EventDispatcherTest, HandlerReplacingItsOwnCallbackFinishesTheCall) {
    Node* node = child(scene_, 0, "n");
    auto* listener = listenOn(node, "n", true, true);
    std::string captured = "still here";
    listener->onTouchBegan = [this, listener, captured](Touch*, Event*) {
        listener->onTouchBegan = nullptr; // destroys this lambda's stored copy
        log_.push_back(captured);
        return true;
    };
    touch(TouchPhase::Began, 0, {});
    touch(TouchPhase::Ended, 0, {});
    // With no Began handler left the new touch is not claimed, so its end is not reported; only
    // touch 0, claimed earlier, logs one.
    tap(1, {});
    EXPECT_EQ(takeLog(), (Log{"still here", "n ended 0"}));
}

// --- listener management ----------------------------------------------------------------------------

TEST_F(EventDispatcherTest, RemovingANodesListenersIsNotRecursiveUnlessAsked) {
    Node* parent = child(scene_, 0, "parent");
    Node* kid = child(parent, 0, "kid");
    listenOn(parent, "parent1");
    listenOn(parent, "parent2");
    listenOn(kid, "kid");

    // Removes both listeners of the parent in one call and leaves the child's alone.
    dispatcher()->removeEventListenersForTarget(parent);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"kid began 0"}));

    listenOn(parent, "parent");
    dispatcher()->removeEventListenersForTarget(parent, true);
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());
    // Counts the whole dispatcher. Zero is reachable because SetUp starts without listeners and
    // this test adds them only to these two nodes.
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// Separates leaving the tree from being destroyed: a removed node keeps its listeners registered,
// and they go when the node itself goes.
TEST_F(EventDispatcherTest, DestroyedNodeTakesItsListenersAlong) {
    RefPtr<EventListenerTouchOneByOne> listener;
    {
        RefPtr<Node> node = child(scene_, 0, "n");
        listener = listenOn(node.get(), "n");
        node->removeFromParent();
        // Empties the autorelease pool, which leaves the RefPtr in this block as the last owner,
        // so that the closing brace destroys the node.
        Director::getInstance()->mainLoop();
        EXPECT_TRUE(listener->isRegistered());
    }
    EXPECT_FALSE(listener->isRegistered());
    // The link back to the node is cleared as well, so a listener that outlives its node holds no
    // dangling pointer.
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);
    EXPECT_FALSE(dispatcher()->hasEventListener(listener.get()));
}

TEST_F(EventDispatcherTest, RemovedListenerCanBeInstalledAgain) {
    Node* node = child(scene_, 0, "n");
    RefPtr<EventListenerTouchOneByOne> listener = listenOn(node, "n");
    dispatcher()->removeEventListener(listener.get());
    // A frame passes between removal and reinstalling, so the removal is complete and only the
    // RefPtr above keeps the listener alive.
    Director::getInstance()->mainLoop();
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());
    dispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"n began 0"}));
}

TEST_F(EventDispatcherTest, FixedPriorityChangesAndRemovalByType) {
    auto* a = listenFixed(1, "a");
    listenFixed(2, "b");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int, Event*) { log_.push_back("key"); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);

    // Moves a from 1 to 3, behind b at 2, without removing and adding it.
    dispatcher()->setPriority(a, 3);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"b began 0", "a began 0"}));

    // Takes out touch listeners only. The keyboard listener, which shares the priority a started
    // with, still answers.
    dispatcher()->removeEventListenersForType(EventListener::Type::TouchOneByOne);
    tap(0, {});
    dispatcher()->dispatchKey(1, true);
    EXPECT_EQ(takeLog(), (Log{"key"}));
}

TEST_F(EventDispatcherTest, AddingAListenerTwiceIsRefused) {
    LogCapture capture;
    auto* listener = listenFixed(1, "once");
    // Both further attempts are refused whatever kind of priority they ask for, giving two
    // messages; null gets a message of its own. The tap then logs a single call, so the first
    // registration is unharmed.
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene_);
    dispatcher()->addEventListenerWithFixedPriority(nullptr, 1);
    EXPECT_EQ(capture.count("already added"), 2);
    EXPECT_TRUE(capture.contains("null listener"));
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"once began 0"}));
}

// Disabling is a property of the listener and leaves it registered, so enabling it again is
// enough.
TEST_F(EventDispatcherTest, DisabledListenerIsSkipped) {
    auto* listener = listenFixed(1, "l");
    listener->setEnabled(false);
    tap(0, {});
    EXPECT_TRUE(takeLog().empty());
    listener->setEnabled(true);
    tap(0, {});
    EXPECT_EQ(takeLog(), (Log{"l began 0"}));
}

// --- touch objects and multi-touch -----------------------------------------------------------------

TEST_F(EventDispatcherTest, TouchObjectFollowsTheFingerAndStaysValidAfterwards) {
    // Keeps the raw pointers on purpose, to check that they stay usable after the touch and the
    // frame are over.
    std::vector<Touch*> seen;
    auto* listener = listenFixed(1, "l", true, false);
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t);
        return true;
    };

    touch(TouchPhase::Began, 3, {10, 20});
    ASSERT_EQ(seen.size(), 1u);
    Touch* kept = seen[0];
    EXPECT_EQ(kept->getId(), 3);
    EXPECT_TRUE(kept->isActive());
    touch(TouchPhase::Moved, 3, {15, 18});
    touch(TouchPhase::Moved, 3, {25, 30});
    // The previous location follows the last event, not the start: the second move gives a delta
    // of (25 - 15, 30 - 18) = (10, 12), while the start stays at (10, 20).
    EXPECT_EQ(kept->getLocation(), Vec2(25, 30));
    EXPECT_EQ(kept->getPreviousLocation(), Vec2(15, 18));
    EXPECT_EQ(kept->getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(kept->getDelta(), Vec2(10, 12));
    touch(TouchPhase::Ended, 3, {26, 31});
    EXPECT_FALSE(kept->isActive());
    // The end carries its own position, which is stored before the touch becomes inactive.
    EXPECT_EQ(kept->getLocation(), Vec2(26, 31));

    Director::getInstance()->mainLoop(); // the frame's autorelease pool goes
    touch(TouchPhase::Began, 3, {1, 2});
    ASSERT_EQ(seen.size(), 2u);
    // The same object serves the next touch with this id, so code that keeps a Touch pointer must
    // check that it still stands for the same press.
    EXPECT_EQ(seen[1], kept);
    EXPECT_EQ(kept->getStartLocation(), Vec2(1, 2));
    EXPECT_EQ(kept->getDelta(), Vec2(0, 0));
}

// A move or end without a Began, and a second end after the tap, are dropped. Only the tap in the
// middle is logged.
TEST_F(EventDispatcherTest, EventsForATouchThatIsNotDownAreIgnored) {
    listenFixed(1, "l", true, false);
    touch(TouchPhase::Moved, 7, {1, 1});
    touch(TouchPhase::Ended, 7, {1, 1});
    tap(7, {});
    touch(TouchPhase::Ended, 7, {});
    EXPECT_EQ(takeLog(), (Log{"l began 7", "l ended 7"}));
}

// The claimer gets a cancel before the new Began, so its handlers stay paired even when the end of
// the first touch was lost.
TEST_F(EventDispatcherTest, BeganAgainForAHeldIdCancelsTheOldTouchFirst) {
    LogCapture capture;
    listenFixed(1, "l", true, false);
    touch(TouchPhase::Began, 0, {});
    touch(TouchPhase::Began, 0, {5, 5});
    EXPECT_EQ(takeLog(), (Log{"l began 0", "l cancelled 0", "l began 0"}));
    EXPECT_TRUE(capture.contains("began again"));
}

// right is asked first for both touches but refuses the one at x = 10, which passes to left. It
// claims and swallows the one at x = 200, so each side follows its own finger.
TEST_F(EventDispatcherTest, SeveralTouchesAreDeliveredOneAtATimeWithTheirIds) {
    Node* left = child(scene_, 0, "left");
    Node* right = child(scene_, 1, "right");
    listenOn(left, "left", true, true);
    auto* rightListener = listenOn(right, "right", false, true);
    // The right side takes only touches that start at x > 100.
    rightListener->onTouchBegan = [this](Touch* t, Event*) {
        log_.push_back("right began " + std::to_string(t->getId()));
        return t->getLocation().x > 100;
    };

    touch(TouchPhase::Began, 0, {10, 0});
    touch(TouchPhase::Began, 1, {200, 0});
    // One call carries both moves; each is delivered to its own claimer, in the order given.
    dispatcher()->dispatchTouches(TouchPhase::Moved, {{0, {11, 0}}, {1, {201, 0}}});
    touch(TouchPhase::Ended, 1, {});
    touch(TouchPhase::Ended, 0, {});
    EXPECT_EQ(takeLog(), (Log{"right began 0", "left began 0", "right began 1", "left moved 0",
                              "right moved 1", "right ended 1", "left ended 0"}));
    EXPECT_TRUE(dispatcher()->getActiveTouches().empty());
}

TEST_F(EventDispatcherTest, AllAtOnceListenerSeesEveryHeldTouchOnAMove) {
    // Copies ids and deltas at the time of the call, because the Touch objects are updated by
    // later events and would show the wrong values afterwards.
    struct Call {
        TouchPhase phase;
        std::vector<int> ids;
        std::vector<Vec2> deltas;
    };
    std::vector<Call> calls;
    auto* listener = EventListenerTouchAllAtOnce::create();
    // Builds a handler that remembers its phase. calls is captured by reference and outlives the
    // dispatching done in this test.
    auto record = [&calls](TouchPhase phase) {
        return [&calls, phase](const std::vector<Touch*>& touches, Event*) {
            Call call{phase, {}, {}};
            for (Touch* t : touches) {
                call.ids.push_back(t->getId());
                call.deltas.push_back(t->getDelta());
            }
            calls.push_back(call);
        };
    };
    listener->onTouchesBegan = record(TouchPhase::Began);
    listener->onTouchesMoved = record(TouchPhase::Moved);
    listener->onTouchesEnded = record(TouchPhase::Ended);
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);

    auto* queue = dispatcher();
    // Queued rather than dispatched directly, so that the events are handled together by
    // deliverQueuedInput() as in one frame.
    queue->queueTouch(TouchPhase::Began, 0, {0, 0});
    queue->queueTouch(TouchPhase::Began, 1, {100, 0});
    queue->queueTouch(TouchPhase::Moved, 0, {-10, 0});
    queue->queueTouch(TouchPhase::Moved, 1, {110, 0});
    queue->deliverQueuedInput();
    // Touch 1 goes from 110 to 130, a delta of 20, while touch 0 has not moved since the previous
    // delivery.
    queue->queueTouch(TouchPhase::Moved, 1, {130, 0});
    queue->queueTouch(TouchPhase::Ended, 0, {-10, 0});
    queue->deliverQueuedInput();

    // Five calls in all: two Began, one move for the first delivery, then one move and one end for
    // the second. An assertion, because the lines below index into the vector.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].ids, std::vector<int>{0});
    EXPECT_EQ(calls[1].ids, std::vector<int>{1});
    // Both fingers moved in one frame: one move with both.
    EXPECT_EQ(calls[2].phase, TouchPhase::Moved);
    EXPECT_EQ(calls[2].ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(calls[2].deltas, (std::vector<Vec2>{{-10, 0}, {10, 0}}));
    // One finger moved: the still one comes along with no motion.
    EXPECT_EQ(calls[3].ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(calls[3].deltas, (std::vector<Vec2>{{0, 0}, {20, 0}}));
    EXPECT_EQ(calls[4].phase, TouchPhase::Ended);
    EXPECT_EQ(calls[4].ids, std::vector<int>{0});
}

TEST_F(EventDispatcherTest, AllAtOnceListenerDoesNotSeeSwallowedTouches) {
    std::vector<std::vector<int>> moves;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) {
            log_.push_back("all began " + std::to_string(t->getId()));
        }
    };
    // Moves go to a list of id groups of their own, which shows both how often the listener is
    // called and with which touches.
    all->onTouchesMoved = [&moves](const std::vector<Touch*>& touches, Event*) {
        std::vector<int> ids;
        for (Touch* t : touches) {
            ids.push_back(t->getId());
        }
        moves.push_back(ids);
    };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);
    auto* button = listenOn(child(scene_, 0, "button"), "button", false, true);
    button->onTouchBegan = [this](Touch* t, Event*) {
        log_.push_back("button began " + std::to_string(t->getId()));
        // Claims, and thereby swallows, touch 0 only; touch 1 is refused and goes on to the other
        // listener.
        return t->getId() == 0;
    };

    touch(TouchPhase::Began, 0, {});
    touch(TouchPhase::Began, 1, {});
    touch(TouchPhase::Moved, 0, {1, 1});
    touch(TouchPhase::Moved, 1, {1, 1});
    EXPECT_EQ(takeLog(), (Log{"button began 0", "button began 1", "all began 1", "button moved 0"}));
    // Two calls, one for each move. Moving the swallowed touch 0 still brings a call, but it lists
    // touch 1 alone.
    EXPECT_EQ(moves, (std::vector<std::vector<int>>{{1}, {1}}));
}

TEST_F(EventDispatcherTest, LocationInViewIsInFramePixelsFromTheTopLeft) {
    GLView* previous = Director::getInstance()->getOpenGLView();
    // Replacing the Director's view may release the old one, which has to be put back at the end.
    RefPtr<GLView> keepPrevious = previous;
    auto* view = NullGLView::create("test", 320, 480);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    Director::getInstance()->setOpenGLView(view);

    Touch* t = dispatcher()->getTouch(0);
    touch(TouchPhase::Began, 0, {100, 200});
    // The 320 x 480 frame shows the 640 x 960 design at half size, and y is turned over: (100 *
    // 0.5, (960 - 200) * 0.5) = (50, 380).
    EXPECT_EQ(t->getLocationInView(), Vec2(50, 380));
    // Ends the touch before the old view returns, so that no finger stays down.
    touch(TouchPhase::Ended, 0, {100, 200});

    Director::getInstance()->setOpenGLView(previous);
}

// --- keyboard ---------------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, BackKeyReachesKeyboardListenersInPriorityOrder) {
    // The keyboard counterpart of recorder(). There is no claiming: every listener that takes part
    // hears both the press and the release.
    auto keyRecorder = [this](const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](int code, Event*) {
            log_.push_back(name + " down " + std::to_string(code));
        };
        listener->onKeyReleased = [this, name](int code, Event*) {
            log_.push_back(name + " up " + std::to_string(code));
        };
        return listener;
    };
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder("game"), 1);
    dispatcher()->addEventListenerWithFixedPriority(keyRecorder("first"), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder("layer"), child(scene_, 0, "layer"));
    RefPtr<Node> away = child(scene_, 0, "away");
    dispatcher()->addEventListenerWithSceneGraphPriority(keyRecorder("away"), away.get());
    // Leaves the listener registered on a node off stage, which silences it for keys just as for
    // touches.
    away->removeFromParent();

    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    // A release without a press before it is delivered too; keys are not tracked the way touches
    // are.
    dispatcher()->dispatchKey(42, false);
    EXPECT_EQ(takeLog(), (Log{"first down 6", "layer down 6", "game down 6", "first up 6", "layer up 6",
                              "game up 6", "first up 42", "layer up 42", "game up 42"}));
}

TEST_F(EventDispatcherTest, KeyHandlerCanStopPropagationAndRemoveItself) {
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [this, first](int, Event* event) {
        log_.push_back("first");
        // The handler removes its own listener and then still uses the event. The first key stops
        // here, and the second reaches the other listener because this one is gone.
        dispatcher()->removeEventListener(first);
        event->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [this](int, Event*) { log_.push_back("second"); };
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(takeLog(), (Log{"first", "second"}));
}

// --- custom events ----------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameWithTheUserData) {
    // Handed over by address: the handler raises the caller's own variable from 41 to 42, which
    // the check after the dispatch relies on.
    int payload = 41;
    dispatcher()->addCustomEventListener("logic_done", [this](EventCustom* event) {
        auto* value = static_cast<int*>(event->getUserData());
        log_.push_back(event->getEventName() + " " + std::to_string(++*value));
    });
    dispatcher()->addCustomEventListener("logic_move", [this](EventCustom*) { log_.push_back("move"); });
    auto* early =
        EventListenerCustom::create("logic_done", [this](EventCustom*) { log_.push_back("early"); });
    // Priority -1 puts it ahead of the listener that addCustomEventListener() installed earlier,
    // so \"early\" is logged first.
    dispatcher()->addEventListenerWithFixedPriority(early, -1);

    dispatcher()->dispatchCustomEvent("logic_done", &payload);
    // An event that has no listeners is simply ignored.
    dispatcher()->dispatchCustomEvent("nobody_listens");
    EXPECT_EQ(takeLog(), (Log{"early", "logic_done 42"}));
    EXPECT_EQ(payload, 42);

    // Removes by event name, so the listener for the other name keeps working.
    dispatcher()->removeCustomEventListeners("logic_done");
    dispatcher()->dispatchCustomEvent("logic_done", &payload);
    dispatcher()->dispatchCustomEvent("logic_move");
    EXPECT_EQ(takeLog(), (Log{"move"}));
}

TEST_F(EventDispatcherTest, CustomListenersRemovedDuringDeliveryAreNotCalled) {
    // Owners remove their listeners in their destructors, which may run inside a delivery.
    struct Owner {
        explicit Owner(Log& log, const std::string& name) {
            listener = dispatcher()->addCustomEventListener(
                "cancel_current_tool", [&log, name](EventCustom*) { log.push_back(name); });
        }
        // Runs while an event is being delivered when the handler below resets second, so removal
        // has to be allowed in the middle of a dispatch.
        ~Owner() { dispatcher()->removeEventListener(listener); }
        EventListenerCustom* listener;
    };
    auto second = std::make_unique<Owner>(log_, "second");
    auto third = std::make_unique<Owner>(log_, "third");
    // With priority -1 this runs before both owners. It destroys one that is still waiting for its
    // turn and adds a listener, which is left for the next event.
    auto* first = EventListenerCustom::create("cancel_current_tool", [&](EventCustom*) {
        log_.push_back("first");
        second.reset();
        dispatcher()->addCustomEventListener("cancel_current_tool",
                                             [this](EventCustom*) { log_.push_back("new"); });
    });
    dispatcher()->addEventListenerWithFixedPriority(first, -1);

    dispatcher()->dispatchCustomEvent("cancel_current_tool");
    EXPECT_EQ(takeLog(), (Log{"first", "third"}));

    dispatcher()->removeEventListener(first);
    // Destroys the remaining owner outside a delivery. Together with the removal above, this
    // leaves the listener added during the first event as the only one.
    third.reset();
    dispatcher()->dispatchCustomEvent("cancel_current_tool");
    EXPECT_EQ(takeLog(), (Log{"new"}));
}

TEST_F(EventDispatcherTest, CustomEventRaisedInsideATouchHandlerIsDeliveredAtOnce) {
    auto* mask = listenOn(child(scene_, 0, "mask"), "mask", true, false);
    mask->onTouchBegan = [this](Touch*, Event*) {
        // A listener installed in this very handler already hears the event it raises.
        dispatcher()->addCustomEventListener("MaskClickListener", [this](EventCustom* event) {
            log_.push_back("click " + std::to_string(*static_cast<int*>(event->getUserData())));
        });
        int logicData = 7;
        // Delivery is finished when this call returns, which is why a pointer to a local variable
        // can serve as user data and \"click 7\" is logged before \"mask done\".
        dispatcher()->dispatchCustomEvent("MaskClickListener", &logicData);
        log_.push_back("mask done");
        return true;
    };
    touch(TouchPhase::Began, 0, {});
    EXPECT_EQ(takeLog(), (Log{"click 7", "mask done"}));
}

// Custom events obey the stage rule as well when the listener is tied to a node: the second event
// finds it off stage and is not delivered to it.
TEST_F(EventDispatcherTest, NodeBoundCustomListenerWaitsOffStage) {
    RefPtr<Node> node = child(scene_, 0, "n");
    auto* listener =
        EventListenerCustom::create("logic_begin", [this](EventCustom*) { log_.push_back("n"); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node.get());
    dispatcher()->dispatchCustomEvent("logic_begin");
    node->removeFromParent();
    dispatcher()->dispatchCustomEvent("logic_begin");
    EXPECT_EQ(takeLog(), (Log{"n"}));
}

// --- whole-dispatcher states: transitions, disabling, queued input ---------------------------------

TEST_F(EventDispatcherTest, NoTouchOrKeyDuringATransitionButCustomEventsStill) {
    Scene* next = Scene::create();
    listenOn(child(next, 0, "next"), "next", true, false);
    listenFixed(1, "fixed", true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event*) { log_.push_back("key " + std::to_string(code)); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    dispatcher()->addCustomEventListener("ping", [this](EventCustom*) { log_.push_back("ping"); });

    // Lasts one second, so the few frames run below leave it in progress.
    auto* transition = TransitionScene::create(1.0f, next);
    ASSERT_NE(transition, nullptr);
    Director::getInstance()->replaceScene(transition);
    Director::getInstance()->mainLoop();
    ASSERT_TRUE(Director::getInstance()->isInTransition());

    touch(TouchPhase::Began, 0, {});
    // Covers the queued route as well as the direct one; the mainLoop below delivers both queued
    // events while the transition is still running.
    dispatcher()->queueTouch(TouchPhase::Moved, 0, {1, 1});
    dispatcher()->queueKey(KeyCode::Back, false);
    Director::getInstance()->mainLoop();
    dispatcher()->dispatchKey(KeyCode::Back, false);
    dispatcher()->dispatchCustomEvent("ping");
    touch(TouchPhase::Ended, 0, {2, 2});
    EXPECT_EQ(takeLog(), (Log{"ping"}));
    // The finger was still followed.
    EXPECT_EQ(dispatcher()->getTouch(0)->getLocation(), Vec2(2, 2));

    // Ends the transition directly instead of running a second's worth of frames.
    transition->finish();
    Director::getInstance()->mainLoop();
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);
    // Input works again once the new scene runs: the node's listener first, then the fixed one,
    // both claiming without swallowing.
    tap(1, {});
    dispatcher()->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(takeLog(), (Log{"next began 1", "fixed began 1", "next ended 1", "fixed ended 1", "key 6"}));
}

// Disabling goes further than a transition, as custom events are held back too. Nothing is stored
// for later: after enabling, only new events are heard.
TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothingButFollowsFingers) {
    listenFixed(1, "touch", true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int, Event*) { log_.push_back("key"); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    dispatcher()->addCustomEventListener("ping", [this](EventCustom*) { log_.push_back("ping"); });

    dispatcher()->setEnabled(false);
    EXPECT_FALSE(dispatcher()->isEnabled());
    touch(TouchPhase::Began, 0, {4, 4});
    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(dispatcher()->getTouch(0)->isActive());
    // The end is followed while disabled, so the finger is up when the dispatcher is enabled and
    // the next tap starts a clean touch.
    touch(TouchPhase::Ended, 0, {5, 5});
    EXPECT_FALSE(dispatcher()->getTouch(0)->isActive());

    dispatcher()->setEnabled(true);
    tap(0, {});
    dispatcher()->dispatchKey(KeyCode::Back, true);
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(takeLog(), (Log{"touch began 0", "touch ended 0", "key", "ping"}));
}

TEST_F(EventDispatcherTest, QueuedInputFromAnotherThreadArrivesAtTheNextFrameInOrder) {
    listenFixed(1, "touch", true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event*) { log_.push_back("key " + std::to_string(code)); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);

    // The queue functions may be called from another thread; the handlers still run on the thread
    // that calls mainLoop().
    std::thread producer([] {
        dispatcher()->queueTouch(TouchPhase::Began, 2, {1, 1});
        dispatcher()->queueKey(KeyCode::Back, false);
        dispatcher()->queueTouch(TouchPhase::Moved, 2, {2, 2});
        dispatcher()->queueTouch(TouchPhase::Moved, 2, {3, 3});
        dispatcher()->queueTouch(TouchPhase::Ended, 2, {3, 3});
    });
    // Joined first, so that all five events are waiting. The empty log afterwards shows that
    // queueing alone calls no handler.
    producer.join();
    EXPECT_TRUE(takeLog().empty());

    Director::getInstance()->mainLoop();
    // Touches and keys come out in one common order, the key between Began and the first move. The
    // two moves of the same finger are both delivered, not merged into one.
    EXPECT_EQ(takeLog(), (Log{"touch began 2", "key 6", "touch moved 2", "touch moved 2", "touch ended 2"}));
    // A second frame finds the queue empty, so nothing is delivered twice.
    Director::getInstance()->mainLoop();
    EXPECT_TRUE(takeLog().empty());
}

} // namespace
} // namespace engine
