/*
 * Runs hand-made actions on nodes and checks when the action manager steps, pauses, stops and
 * releases them. Probe records the progress values it is given, counts its stops and its
 * destruction, and can run a hook that changes the node's actions or the scene in the middle of a
 * step; Instant counts its updates. The fixture puts a running stage on the director first, since
 * actions of a node off stage wait.
 */
#include "EngineFixture.h"

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

using test::EngineFixture;

// An interval action that records every progress value and can run a hook on each update.
class Probe : public ActionInterval {
public:
    // The new probe holds one reference, which autorelease hands to the pool, so a probe that
    // nobody retains goes away in a later frame.
    static Probe* create(float duration, std::vector<float>* ts, std::function<void(Probe*)> hook = {}) {
        auto* probe = new Probe;
        probe->initWithDuration(duration);
        probe->ts_ = ts;
        probe->hook_ = std::move(hook);
        probe->autorelease();
        return probe;
    }
    ~Probe() override {
        if (deaths_ != nullptr) {
            ++*deaths_;
        }
    }
    // The value is stored before the hook runs, so a hook that stops the action still leaves its
    // step in the list. Nothing after the hook touches the probe.
    void update(float t) override {
        if (ts_ != nullptr) {
            ts_->push_back(t);
        }
        if (hook_) {
            hook_(this);
        }
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    // A clone shares the list and the hook but not the stop count or deaths_, which the tests set
    // by hand.
    Probe* clone() const override { return create(duration_, ts_, hook_); }
    Probe* reverse() const override { return clone(); }

    int stops = 0;
    int* deaths_ = nullptr;

private:
    std::vector<float>* ts_ = nullptr;
    std::function<void(Probe*)> hook_;
};

class Instant : public ActionInstant {
public:
    static Instant* create(int* calls) {
        auto* action = new Instant;
        action->calls_ = calls;
        action->autorelease();
        return action;
    }
    void update(float t) override {
        // An instant action skips the step at 0 and goes straight to 1.
        EXPECT_EQ(t, 1.0f);
        ++*calls_;
    }
    Instant* clone() const override { return create(calls_); }
    Instant* reverse() const override { return clone(); }

private:
    int* calls_ = nullptr;
};

class ActionManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stage = Scene::create();
        director->runWithScene(stage);
        // The frame comes before the check so that the stage is running when a test adds nodes to
        // it. A failed ASSERT here keeps the test body from running.
        frames(1);
        ASSERT_EQ(director->getRunningScene(), stage);
    }

    Node* addNode() {
        Node* node = Node::create();
        stage->addChild(node);
        return node;
    }

    Scene* stage = nullptr;
};

TEST_F(ActionManagerTest, IntervalStepsFromZeroToExactlyOne) {
    Node* node = addNode();
    std::vector<float> ts;
    auto* probe = Probe::create(0.1f, &ts);
    node->runAction(probe);
    EXPECT_EQ(probe->getTarget(), node);
    frames(10);
    // 0, then one frame at a time; six frames of 1/60 s reach 0.1 s.
    ASSERT_EQ(ts.size(), 7u);
    EXPECT_EQ(ts.front(), 0.0f);
    for (std::size_t i = 1; i < ts.size(); ++i) {
        EXPECT_GT(ts[i], ts[i - 1]);
    }
    // Three frames after the step at 0 are 0.05 s of 0.1 s.
    EXPECT_NEAR(ts[3], 0.5f, 1e-4f);
    EXPECT_EQ(ts.back(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ZeroLengthAndInstantActionsFireAtTheNextActionUpdate) {
    Node* node = addNode();
    std::vector<float> ts;
    int instantCalls = 0;
    node->runAction(Probe::create(0.0f, &ts));
    node->runAction(Instant::create(&instantCalls));
    EXPECT_TRUE(ts.empty());
    EXPECT_EQ(instantCalls, 0);
    frames(1);
    EXPECT_EQ(ts, std::vector<float>{1.0f});
    EXPECT_EQ(instantCalls, 1);
    frames(2);
    EXPECT_EQ(ts.size(), 1u);
    EXPECT_EQ(instantCalls, 1);
}

TEST_F(ActionManagerTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    RefPtr<Node> detached(Node::create());
    std::vector<float> ts;
    detached->runAction(Probe::create(1.0f, &ts));
    frames(5);
    EXPECT_TRUE(ts.empty());
    EXPECT_EQ(detached->getNumberOfRunningActions(), 1u);
    stage->addChild(detached.get());
    frames(1);
    EXPECT_EQ(ts, std::vector<float>{0.0f});

    // Paused with the node, resumed with it, without losing time.
    detached->pause();
    // Time spent paused is not counted: the step after resume is at 1/60 of the one-second action,
    // not 6/60.
    frames(5);
    EXPECT_EQ(ts.size(), 1u);
    detached->resume();
    frames(1);
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_NEAR(ts[1], 1.0f / 60.0f, 1e-5f);
}

TEST_F(ActionManagerTest, LookupStopAndCount) {
    Node* node = addNode();
    auto* a = Probe::create(1.0f, nullptr);
    a->setTag(7);
    auto* b = Probe::create(1.0f, nullptr);
    b->setTag(7);
    auto* c = Probe::create(1.0f, nullptr);
    c->setTag(9);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // Two actions share tag 7: lookup and stop take the one added first and leave the other
    // running. No frame runs in this test, so the pool still holds the probes and their stop
    // counts can be read after the manager has dropped them.
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(node->getActionByTag(7), b);
    node->stopAction(c);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(b->stops, 1);
}

TEST_F(ActionManagerTest, RunningActionsAreRetainedAndDieWithTheirNode) {
    int deaths = 0;
    {
        RefPtr<Node> node(Node::create());
        stage->addChild(node.get());
        auto* probe = Probe::create(10.0f, nullptr);
        probe->deaths_ = &deaths;
        node->runAction(probe);
        frames(2); // the pool has let go; only the manager holds the action
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        // Removing without cleanup keeps it, cleanup stops it.
        node->removeFromParentAndCleanup(false);
        EXPECT_EQ(deaths, 0);
        stage->addChild(node.get());
        node->removeFromParentAndCleanup(true);
        // The manager held the sole reference, so the stop destroys the probe at once.
        EXPECT_EQ(deaths, 1);
        // The node is off stage, but an action given to it is still stored. The probe's other
        // reference lies in the pool, which the frame after the block empties.
        node->runAction([&] {
            auto* again = Probe::create(10.0f, nullptr);
            again->deaths_ = &deaths;
            return again;
        }());
    }
    // The last holder went away: the node died, and its action with it.
    frames(1);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ActionManagerTest, AnActionMayRemoveItsNodeAndOthersWhileStepping) {
    bool dead = false;
    struct Mortal : Node {
        bool* dead = nullptr;
        ~Mortal() override { *dead = true; }
    };
    // Built without create, so init is called by hand and the reference from new is ours to
    // release.
    auto* node = new Mortal;
    node->init();
    node->dead = &dead;
    stage->addChild(node);
    node->release(); // only the stage holds it

    std::vector<float> laterTs;
    auto* later = Probe::create(1.0f, &laterTs);
    // The first action removes its own node with cleanup: the node dies once the step returns,
    // and the action after it never steps.
    node->runAction(Probe::create(0.0f, nullptr, [&](Probe*) {
        EXPECT_FALSE(dead);
        node->removeFromParentAndCleanup(true);
        EXPECT_FALSE(dead); // kept alive for the call
    }));
    node->runAction(later);
    frames(1);
    EXPECT_TRUE(dead);
    EXPECT_TRUE(laterTs.empty());
    frames(1);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepStartAtTheNextUpdate) {
    Node* node = addNode();
    std::vector<float> addedTs;
    int removals = 0;
    RefPtr<Probe> victim(Probe::create(5.0f, nullptr));
    node->runAction(Probe::create(5.0f, nullptr, [&](Probe* self) {
        // Elapsed time is 0 in the first step alone, so the hook acts once although it runs on
        // every update. The victim was added after this action and is stopped in the update that
        // would have given it its first step.
        if (self->getElapsed() == 0.0f) {
            node->runAction(Probe::create(1.0f, &addedTs));
            node->stopAction(victim.get());
            ++removals;
        }
    }));
    node->runAction(victim.get());
    frames(1);
    EXPECT_TRUE(addedTs.empty());
    EXPECT_EQ(victim->getReferenceCount(), 1u); // ours alone: the manager let go
    EXPECT_EQ(victim->stops, 1);
    EXPECT_EQ(removals, 1);
    frames(1);
    EXPECT_EQ(addedTs, std::vector<float>{0.0f});
}

TEST_F(ActionManagerTest, DurationChangedWhileRunning) {
    Node* node = addNode();
    std::vector<float> ts;
    auto* probe = Probe::create(10.0f, &ts);
    node->runAction(probe);
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The 10 s are far from over after three frames; with a length of 0 the next step reports 1
    // and ends the action. The probe pointer must not be used after that frame, when the manager
    // lets go.
    probe->setDuration(0.0f);
    frames(1);
    EXPECT_EQ(ts.back(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace engine
