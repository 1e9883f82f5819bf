/*
 * Exercises the node tree: transforms, cascading colours, draw order, lookup, ownership, stage
 * events and the timers and actions tied to them. Small Node subclasses make invisible events
 * visible by writing to a log, a flag or a counter owned by the test. Create functions hand their
 * node to the autorelease pool, so a test keeps it in a RefPtr or under a parent before the next
 * main loop drains the pool. Tests that need a running tree call onEnter on a root by hand,
 * without a scene, and step time with frames().
 */
#include "EngineFixture.h"

#include "engine/2d/Action.h"
#include "engine/2d/Layer.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/MathUtil.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

using test::EngineFixture;

constexpr float EPS = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

void expectNear(const Rect& actual, const Rect& expected, float eps = EPS) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, eps);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, eps);
    EXPECT_NEAR(actual.size.width, expected.size.width, eps);
    EXPECT_NEAR(actual.size.height, expected.size.height, eps);
}

// Records its stage callbacks and draws into a shared log.
class Recorder : public Node {
public:
    // Stores the log only after init(), so none of the callbacks may run before create returns.
    // The log is not owned and must outlive the node, since every override writes to it unchecked.
    static Recorder* create(std::string name, std::vector<std::string>* log, bool chain = true) {
        auto* node = new Recorder;
        node->init();
        node->setName(std::move(name));
        node->log_ = log;
        node->chain_ = chain;
        node->autorelease();
        return node;
    }
    // Writes its own line before chaining, because the base call is what enters the children. A
    // parent therefore appears in the log ahead of its subtree.
    void onEnter() override {
        log_->push_back(getName() + ".enter");
        if (chain_) {
            Node::onEnter();
        }
    }
    // Logs before chaining as well, so exits are also recorded parent first.
    void onExit() override {
        log_->push_back(getName() + ".exit");
        if (chain_) {
            Node::onExit();
        }
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".finish");
        if (chain_) {
            Node::onEnterTransitionDidFinish();
        }
    }
    // Logs the bare name, which tells draws from stage events. It never touches the renderer, so
    // the tests can visit a tree with a null one.
    void draw(Renderer*, const Mat4&, uint32_t) override { log_->push_back(getName()); }

private:
    std::vector<std::string>* log_ = nullptr;
    // When false, the overrides skip the base class, and the stage events stop at this node.
    bool chain_ = true;
};

// Sets a flag on destruction, so a test can tell exactly when the last reference goes. The flag
// must outlive the node: the destructor writes to it without a check.
class Mortal : public Node {
public:
    static Mortal* create(bool* dead) {
        auto* node = new Mortal;
        node->init();
        node->dead_ = dead;
        node->autorelease();
        return node;
    }
    ~Mortal() override { *dead_ = true; }

private:
    bool* dead_ = nullptr;
};

// Counts its steps; never ends.
class Forever : public ActionInterval {
public:
    static Forever* create(int* steps) {
        auto* action = new Forever;
        // A duration of 1000 s is far beyond the handful of frames a test runs, so the action is
        // still active at each check.
        action->initWithDuration(1000.0f);
        action->steps_ = steps;
        action->autorelease();
        return action;
    }
    // The progress value is ignored; the number of calls is what tells whether the node's actions
    // were stepped.
    void update(float) override { ++*steps_; }
    // Clones and reversed copies share the same counter.
    Forever* clone() const override { return create(steps_); }
    Forever* reverse() const override { return create(steps_); }

private:
    int* steps_ = nullptr;
};

class NodeTest : public EngineFixture {};

TEST_F(NodeTest, VisibleWithAncestorsNeedsTheNodeAndEveryAncestorShown) {
    RefPtr<Node> root(Node::create());
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleWithAncestors());
    // Hides one node at a time and shows it again at the end of the pass, so no pass inherits a
    // hidden node. Middle stays visible only when the hidden node is the leaf below it.
    for (Node* hidden : {root.get(), middle, leaf}) {
        hidden->setVisible(false);
        EXPECT_FALSE(leaf->isVisibleWithAncestors());
        EXPECT_EQ(middle->isVisibleWithAncestors(), hidden == leaf);
        hidden->setVisible(true);
    }
}

TEST_F(NodeTest, TransformsAreValidRightAfterCreation) {
    RefPtr<Node> parent(Node::create());
    // The child's anchor sits at (5, 5) in the parent, so doubled and moved by (100, 200) it lands
    // on (110, 210). The child is 10 x 10 and anchored at its middle, which puts its corner at the
    // parent's origin, (100, 200) in the world.
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    RefPtr<Node> child(Node::create());
    child->setContentSize({10, 10});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(5, 5);
    parent->addChild(child.get());

    // No frame has run: the world position of the child's anchor is already known.
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), {110, 210});
    expectNear(child->convertToWorldSpace(Vec2::ZERO), {100, 200});
    // The plain conversions measure from the node's corner, the AR ones from its anchor. The same
    // world point is thus (5, 5) in one and (0, 0) in the other.
    expectNear(child->convertToNodeSpace({110, 210}), {5, 5});
    expectNear(child->convertToNodeSpaceAR({110, 210}), {0, 0});
    // Round trips through the world.
    const Vec2 p{3.5f, -7.25f};
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    // The parent's matrix stands on the left, so a point goes through the child's transform first.
    EXPECT_TRUE(child->getNodeToWorldTransform().fuzzyEquals(
        parent->getNodeToParentTransform() * child->getNodeToParentTransform(), 1e-5f));
    EXPECT_TRUE(child->getWorldToNodeAffineTransform().fuzzyEquals(
        child->getNodeToWorldAffineTransform().invert(), 1e-5f));
    // The child's own scale is 1; the 2 comes from its parent.
    EXPECT_EQ(child->getScaleProduct(), (Vec2{2, 2}));
}

TEST_F(NodeTest, RotationIsClockwiseAndSkewShears) {
    RefPtr<Node> node(Node::create());
    node->setRotation(90);
    // Positive angles turn clockwise with y pointing up, so the x axis ends up pointing down.
    expectNear(node->convertToWorldSpace({1, 0}), {0, -1});
    node->setRotation(0);
    node->setSkewX(45);
    // Skew X shifts x by y * tan(45), which is y itself: (0, 1) moves to (1, 1), while points with
    // y 0 stay put.
    expectNear(node->convertToWorldSpace({0, 1}), {1, 1});
    expectNear(node->convertToWorldSpace({1, 0}), {1, 0});
    node->setSkewX(0);
    // Rotation skews turn the axes separately: x axis by skew Y, y axis by skew X.
    node->setRotationSkewY(90);
    expectNear(node->convertToWorldSpace({1, 0}), {0, -1});
    // Only the x axis was turned, so the two axes now lie on one line. An ordinary rotation would
    // have moved this point too.
    expectNear(node->convertToWorldSpace({0, 1}), {0, 1});
}

TEST_F(NodeTest, BoundingBoxCoversScaleRotationAndNegativeScale) {
    struct Case {
        float rotation;
        float scaleX;
        float scaleY;
        Rect expected;
    };
    // A 100 x 50 node anchored at its middle, placed at (200, 300).
    const float diag = 150.0f * std::sqrt(0.5f);
    // Each box is centred on (200, 300), because the middle anchor is the pivot. At 90 degrees the
    // sides swap, giving 50 x 100 from (175, 250). At 45 degrees both sides are (100 + 50) *
    // 0.7071 = 106.07. Negative scales must still give positive sizes, and a zero scale gives an
    // empty width at the anchor's x.
    const Case cases[] = {
        {0, 1, 1, Rect(150, 275, 100, 50)},
        {90, 1, 1, Rect(175, 250, 50, 100)},
        {-90, 1, 1, Rect(175, 250, 50, 100)},
        {180, 1, 1, Rect(150, 275, 100, 50)},
        {45, 1, 1, Rect(200 - diag / 2, 300 - diag / 2, diag, diag)},
        {0, -1, 1, Rect(150, 275, 100, 50)},
        {0, -1.75f, 1.75f, Rect(112.5f, 256.25f, 175, 87.5f)},
        {0, -1.25f, -1.25f, Rect(137.5f, 268.75f, 125, 62.5f)},
        {90, -2, 2, Rect(150, 200, 100, 200)},
        {0, 0, 1, Rect(200, 275, 0, 50)},
    };
    for (const auto& c : cases) {
        RefPtr<Node> node(Node::create());
        node->setContentSize({100, 50});
        node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        node->setPosition(200, 300);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        // Adds the case's values to any failure, since the checks inside expectNear cannot tell
        // which row they belong to.
        SCOPED_TRACE(testing::Message()
                     << "rotation " << c.rotation << " scale " << c.scaleX << "," << c.scaleY);
        expectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, LayersIgnoreTheirAnchorForPositionOtherNodesHonourIt) {
    RefPtr<Layer> layer(Layer::create());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), (Size{640, 960}));
    layer->setContentSize({100, 100});
    layer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    layer->setPosition(10, 10);
    // Positioned by its corner...
    expectNear(layer->getBoundingBox(), Rect(10, 10, 100, 100));
    // ...while the anchor stays the pivot of scale and rotation.
    layer->setScale(2.0f);
    // The corner is at (10, 10), so the pivot is the middle, (60, 60). Doubling puts the edges 100
    // away from it: -40 to 160 on both axes.
    expectNear(layer->getBoundingBox(), Rect(-40, -40, 200, 200));
    layer->setScale(1.0f);
    layer->setRotation(90);
    // A quarter turn of a square around its own middle gives the same box. With the corner as
    // pivot the box would have moved.
    expectNear(layer->getBoundingBox(), Rect(10, 10, 100, 100));
    layer->setRotation(0);
    // Moving the anchor moves nothing.
    layer->setAnchorPoint({0.2f, 0.7f});
    expectNear(layer->getBoundingBox(), Rect(10, 10, 100, 100));

    // Turned off, the layer honours its anchor like any node.
    layer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    layer->setIgnoreAnchorPointForPosition(false);
    // The position now names the middle, so the corner moves to 10 - 50 = -40 on both axes.
    expectNear(layer->getBoundingBox(), Rect(-40, -40, 100, 100));

    RefPtr<LayerColor> colour(LayerColor::create(Color4B{255, 0, 0, 0}, 30, 40));
    EXPECT_TRUE(colour->isIgnoreAnchorPointForPosition());
    RefPtr<Scene> scene(Scene::create());
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    RefPtr<Node> plain(Node::create());
    EXPECT_FALSE(plain->isIgnoreAnchorPointForPosition());
    plain->setContentSize({100, 100});
    plain->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    plain->setPosition(10, 10);
    expectNear(plain->getBoundingBox(), Rect(-40, -40, 100, 100));
}

TEST_F(NodeTest, ExplicitAndAdditionalTransforms) {
    RefPtr<Node> node(Node::create());
    node->setPosition(10, 0);
    node->setAdditionalTransform(Mat4::createScale(2, 2));
    // The additional transform applies to the point before the node's own: (1, 1) doubles to (2,
    // 2), then moves by 10 to (12, 2). In the other order the result would be (22, 2).
    expectNear(node->convertToWorldSpace({1, 1}), {12, 2});
    node->clearAdditionalTransform();
    expectNear(node->convertToWorldSpace({1, 1}), {11, 1});

    node->setNodeToParentTransform(Mat4::createTranslation(100, 100));
    // The explicit matrix replaces the one built from the properties, so the position of 10 adds
    // nothing.
    expectNear(node->convertToWorldSpace({1, 1}), {101, 101});
    // Property changes do not override an explicit transform...
    node->setScale(0.0f);
    expectNear(node->convertToWorldSpace({1, 1}), {101, 101});
    // ...until it is cleared.
    node->clearNodeToParentTransform();
    // The zero scale set in the meantime was stored, not dropped: every point now collapses onto
    // the node's position, (10, 0).
    expectNear(node->convertToWorldSpace({1, 1}), {10, 0});
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);

    // Displayed opacity is a node's own value times its parent's displayed value over 255. With
    // 128 here and 128 on the child, the child shows 128 * 128 / 255 = 64, and the grandchild,
    // whose own value is 255, shows the same. Its own value is left alone.
    root->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getOpacity(), 255);
    child->setOpacity(128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    root->setColor({166, 166, 166});
    EXPECT_EQ(grandchild->getDisplayedColor(), (Color3B{166, 166, 166}));
    EXPECT_EQ(grandchild->getColor(), Color3B::WHITE);

    // A child added later takes the parent's displayed values at once.
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{166, 166, 166}));
    // Removed, it shows its own values again.
    child->removeChild(late);

    // Every kind cascades by default; turning it off frees the children.
    RefPtr<LayerColor> layer(LayerColor::create(Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    EXPECT_TRUE(layer->isCascadeColorEnabled());
    child->setCascadeOpacityEnabled(false);
    // The grandchild falls back to its own 255 although the child still shows 64. Switching the
    // cascade on again recomputes it at once, without a new setOpacity call.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, ColourLayerKeepsAlphaZeroAndSize) {
    RefPtr<LayerColor> layer(LayerColor::create(Color4B{155, 170, 170, 0}, 200, 100));
    EXPECT_EQ(layer->getColor(), (Color3B{155, 170, 170}));
    // Alpha 0 is kept as a real value and not taken for "unset".
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getContentSize(), (Size{200, 100}));
    layer->changeWidth(50);
    layer->changeHeight(60);
    EXPECT_EQ(layer->getContentSize(), (Size{50, 60}));
    // Vertex 3 is the corner opposite the origin, so it shows that the quad follows both size
    // changes.
    EXPECT_EQ(layer->getQuadVertices()[3], (Vec2{50, 60}));
    layer->setOpacity(160);
    EXPECT_FLOAT_EQ(layer->getDisplayedColor4F().a, 160 / 255.0f);
    RefPtr<LayerColor> full(LayerColor::create(Color4B::WHITE));
    EXPECT_EQ(full->getContentSize(), (Size{640, 960}));
}

TEST_F(NodeTest, DrawOrderFollowsZThenArrivalAndReorderBringsToFront) {
    std::vector<std::string> log;
    RefPtr<Recorder> root(Recorder::create("root", &log));
    root->addChild(Recorder::create("a", &log), 0);
    root->addChild(Recorder::create("b", &log), 0);
    root->addChild(Recorder::create("back", &log), -1);
    root->addChild(Recorder::create("front", &log), 65535);
    root->addChild(Recorder::create("c", &log), 0);

    // Children with negative z draw before the node itself, the others after it, in rising z.
    // Among equal z the earlier arrival draws first, hence a, b, c.
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "a", "b", "c", "front"}));

    // Same z again: "a" comes in front of its equal-z siblings.
    root->reorderChild(root->getChildByName("a"), 0);
    // Changes the order through the child and not the parent, so the parent has to notice that its
    // sorted list is stale. At -2, b now draws ahead of back at -1.
    root->getChildByName("b")->setLocalZOrder(-2);
    log.clear();
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "back", "root", "c", "a", "front"}));

    // Insertion order is not touched by z.
    std::vector<std::string> names;
    // getChildren keeps the order of adding, apart from the draw order, so code that walks the
    // children is not affected by z changes.
    for (Node* child : root->getChildren()) {
        names.push_back(child->getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "back", "front", "c"}));

    // Invisible nodes are skipped with their subtree.
    root->getChildByName("front")->setVisible(false);
    log.clear();
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "back", "root", "c", "a"}));
}

TEST_F(NodeTest, TagsNamesAndUserData) {
    RefPtr<Node> root(Node::create());
    Node* tagged = Node::create();
    // The tag uses the top bit of 32, so it only survives if tags are stored and compared as
    // unsigned.
    root->addChild(tagged, 0, 0xFADEFAAEu);
    Node* other = Node::create();
    root->addChild(other, 0, 0xFADEFADEu);
    Node* zero = Node::create();
    root->addChild(zero, 0, 0u);
    Node* named = Node::create();
    root->addChild(named, 0, "photo");
    Node* unnamed = Node::create();
    root->addChild(unnamed);

    EXPECT_EQ(tagged->getTag(), 0xFADEFAAEu);
    EXPECT_EQ(root->getChildByTag(0xFADEFAAEu), tagged);
    EXPECT_EQ(root->getChildByTag(0xFADEFADEu), other);
    // Zero is an ordinary tag that can be looked up, not a marker for "no tag".
    EXPECT_EQ(root->getChildByTag(0), zero);
    EXPECT_EQ(root->getChildByTag(34817), nullptr);
    EXPECT_EQ(root->getChildByName("photo"), named);
    EXPECT_EQ(root->getChildByName<Node>("photo"), named);
    // An empty name finds nothing, even with unnamed children around.
    EXPECT_EQ(root->getChildByName(""), nullptr);

    root->removeChildByTag(0xFADEFAAEu);
    EXPECT_EQ(root->getChildByTag(0xFADEFAAEu), nullptr);
    root->removeChildByName("photo");
    EXPECT_EQ(root->getChildByName("photo"), nullptr);
    // Five children were added and two removed, one by tag and one by name.
    EXPECT_EQ(root->getChildrenCount(), 3u);

    int flag = 7;
    root->setUserData(&flag);
    EXPECT_EQ(root->getUserData(), &flag);
    bool dead = false;
    root->setUserObject(Mortal::create(&dead));
    director->mainLoop(); // drains the pool: only the node holds it now
    EXPECT_FALSE(dead);
    // Replacing the user object releases the old one. The node held the last reference, so it dies
    // right here, not at the end of a frame.
    root->setUserObject(nullptr);
    EXPECT_TRUE(dead);
}

TEST_F(NodeTest, ChildOutlivingItsParentHasNoParent) {
    RefPtr<Node> child(Node::create());
    bool parentDead = false;
    {
        RefPtr<Node> parent(Mortal::create(&parentDead));
        parent->addChild(child.get());
        EXPECT_EQ(child->getParent(), parent.get());
        EXPECT_EQ(child->getReferenceCount(), 3u); // holder, parent, pool
    }
    // The parent came from create, so the pool still holds it after the RefPtr is gone. It dies in
    // this drain, which also drops the pool's reference to the child.
    director->mainLoop();
    EXPECT_TRUE(parentDead);
    // A parent does not outlive its link: its destruction has to clear the pointer in each child
    // that survives, or this call would return a dangling one.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

TEST_F(NodeTest, UnretainedNodesDieAtFrameEnd) {
    bool dead = false;
    Mortal::create(&dead);
    EXPECT_FALSE(dead);
    director->mainLoop();
    EXPECT_TRUE(dead);

    // Once only its parent holds it, removing it destroys it.
    RefPtr<Node> parent(Node::create());
    bool childDead = false;
    parent->addChild(Mortal::create(&childDead));
    // Drains the pool's reference, which would otherwise keep the child alive through the removal
    // below.
    director->mainLoop();
    EXPECT_FALSE(childDead);
    parent->removeAllChildren();
    EXPECT_TRUE(childDead);
}

TEST_F(NodeTest, EnterAndExitChainToChildrenUnlessAnOverrideStops) {
    std::vector<std::string> log;
    RefPtr<Recorder> root(Recorder::create("root", &log));
    Recorder* mid = Recorder::create("mid", &log);
    root->addChild(mid);
    mid->addChild(Recorder::create("leaf", &log));

    root->onEnter();
    // Entering and finishing are two separate passes over the tree: all three nodes enter before
    // the first one finishes.
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(log, (std::vector<std::string>{"root.enter", "mid.enter", "leaf.enter", "root.finish",
                                             "mid.finish", "leaf.finish"}));
    EXPECT_TRUE(root->isRunning());
    EXPECT_TRUE(mid->getChildren()[0]->isRunning());

    // A child added to a running, settled parent enters and finishes at once.
    log.clear();
    root->addChild(Recorder::create("late", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.finish"}));

    log.clear();
    root->onExit();
    // Siblings leave in the order they were added, each with its subtree, so leaf exits before
    // late.
    EXPECT_EQ(log, (std::vector<std::string>{"root.exit", "mid.exit", "leaf.exit", "late.exit"}));
    EXPECT_FALSE(root->isRunning());

    // An override that does not chain keeps its children off stage.
    log.clear();
    RefPtr<Recorder> stopper(Recorder::create("stopper", &log, false));
    stopper->addChild(Recorder::create("hidden", &log));
    stopper->onEnter();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper.enter"}));
    // The child was attached, but Node::onEnter was never reached, and that is the call that would
    // have started it.
    EXPECT_FALSE(stopper->getChildren()[0]->isRunning());
}

TEST_F(NodeTest, DetachedSubtreeRunsActionsAndSchedulesOnlyWhileEntered) {
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    int steps = 0;
    int ticks = 0;
    // Both the action and the timer are accepted before the node is on stage, and are held back
    // until it enters.
    child->runAction(Forever::create(&steps));
    child->schedule([&](float) { ++ticks; }, "tick");
    frames(3);
    EXPECT_EQ(steps, 0); // not running: waits
    EXPECT_EQ(ticks, 0);

    root->onEnter();
    root->onEnter(); // a second enter is harmless
    frames(3);
    // Three and not six: entering twice must not register the action or the timer a second time.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ticks, 3);

    root->onExit();
    frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ticks, 3);

    // Leaving pauses without discarding, so after entering again both counters go on from 3 to 4.
    root->onEnter();
    frames(1);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(ticks, 4);
    root->onExit();
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutItDoesNot) {
    RefPtr<Node> root(Node::create());
    root->onEnter();
    RefPtr<Node> kept(Node::create());
    RefPtr<Node> cleaned(Node::create());
    Node* grandchild = Node::create();
    cleaned->addChild(grandchild);
    root->addChild(kept.get());
    root->addChild(cleaned.get());
    int keptSteps = 0;
    int cleanedTicks = 0;
    kept->runAction(Forever::create(&keptSteps));
    // An interval of 0 fires once per frame.
    grandchild->schedule([&](float) { ++cleanedTicks; }, 0.0f, "tick");
    frames(1);
    EXPECT_EQ(keptSteps, 1);
    EXPECT_EQ(cleanedTicks, 1);

    // Without cleanup the node only leaves the stage: its action stays registered and paused. With
    // cleanup the action and timer are dropped for the whole subtree, which is why the
    // grandchild's timer is checked.
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(grandchild->isScheduled("tick"));

    // Re-attached, the subtree removed without cleanup carries on; the cleaned one stays quiet.
    root->addChild(kept.get());
    root->addChild(cleaned.get());
    frames(2);
    // One step before the removal and two after it; none was counted while the node was detached.
    EXPECT_EQ(keptSteps, 3);
    EXPECT_EQ(cleanedTicks, 1);
    root->onExit();
}

TEST_F(NodeTest, UpdateRunsOnStageAndTimersOfADestroyedNodeNeverFire) {
    struct Counter : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    int updates = 0;
    RefPtr<Node> root(Node::create());
    root->onEnter();
    // Built by hand and not through the pool. After addChild and release the parent holds the only
    // reference, so removing the node destroys it at once.
    auto* counter = new Counter;
    counter->init();
    counter->count = &updates;
    root->addChild(counter);
    counter->release();
    counter->scheduleUpdate();
    int ticks = 0;
    counter->schedule([&](float) { ++ticks; }, 0.5f, "later");
    frames(2);
    EXPECT_EQ(updates, 2);

    // Destroyed without cleanup: its destructor unschedules it.
    root->removeChild(counter, false);
    // Counter now points to a destroyed object and must not be used. An update or timer still
    // registered for it would run on freed memory during these frames.
    frames(60);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ticks, 0);
    root->onExit();
}

TEST_F(NodeTest, RunTimeTypesAreDistinct) {
    RefPtr<Node> node(Node::create());
    RefPtr<Scene> scene(Scene::create());
    RefPtr<Layer> layer(Layer::create());
    RefPtr<LayerColor> colour(LayerColor::create());
    Node* asNode = scene.get();
    // typeid on a dereferenced pointer to a class with virtual functions gives the dynamic type,
    // so the Scene is recognised through a Node pointer.
    EXPECT_EQ(typeid(*asNode), typeid(Scene));
    EXPECT_NE(typeid(Scene), typeid(Node));
    EXPECT_NE(typeid(Layer), typeid(Node));
    EXPECT_NE(typeid(LayerColor), typeid(Layer));
    EXPECT_EQ(dynamic_cast<Scene*>(static_cast<Node*>(layer.get())), nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(static_cast<Node*>(colour.get())), nullptr);
    EXPECT_EQ(dynamic_cast<Layer*>(node.get()), nullptr);
}

// Runs a hook after its own exit, to change the tree in the middle of a removal.
class ExitHook : public Node {
public:
    // The constructor is private, so engine::create builds the node through CreateAccess, the
    // friend declared below.
    static ExitHook* create() { return engine::create<ExitHook>(); }
    // The base exit runs first, so the hook finds this node and its children already off stage
    // while the parent is still in the middle of its removal.
    void onExit() override {
        Node::onExit();
        // An empty std::function throws when called, so a node without a hook has to skip it.
        if (hook) {
            hook();
        }
    }
    std::function<void()> hook;

private:
    friend struct engine::CreateAccess;
    ExitHook() = default;
};

TEST_F(NodeTest, RemovingAllChildrenLetsEachLeaveThenDetachesWhatIsStillThere) {
    std::vector<std::string> log;
    RefPtr<Node> root(Node::create());
    root->onEnter();
    RefPtr<Recorder> a(Recorder::create("a", &log));
    RefPtr<ExitHook> b(ExitHook::create());
    RefPtr<Recorder> c(Recorder::create("c", &log));
    // The casts give the list a single element type; three different pointer types could not be
    // deduced.
    for (Node* node :
         {static_cast<Node*>(a.get()), static_cast<Node*>(b.get()), static_cast<Node*>(c.get())}) {
        root->addChild(node);
    }
    // b's exit removes c, whose turn has not come, and adds a node that is not part of the removal.
    RefPtr<Node> late(Node::create());
    // The hook captures by reference, so root, c and late have to stay alive until b has exited.
    // It fires inside removeAllChildren, which must cope with its list of children changing under
    // it.
    b->hook = [&] {
        root->removeChild(c.get());
        root->addChild(late.get());
    };
    // Drops the pool's references so that the counts below show only the test's own RefPtrs and
    // the parent. The log is cleared too, because adding to a running root recorded enter events.
    AutoreleasePool::getInstance()->clear();
    log.clear();
    root->removeAllChildren();
    // a leaves first, then b's hook removes c, which logs its exit there. When the removal comes
    // to c it is already gone and must not exit again. b itself writes no log line.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "c.exit"})) << "each child leaves once";
    // Only the children present at the start are removed, so the node added halfway stays attached
    // and running.
    EXPECT_EQ(root->getChildren(), std::vector<Node*>{late.get()});
    EXPECT_TRUE(late->isRunning());
    for (Node* node :
         {static_cast<Node*>(a.get()), static_cast<Node*>(b.get()), static_cast<Node*>(c.get())}) {
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_FALSE(node->isRunning());
        // One reference each, the RefPtr above: the parent released every child exactly once,
        // including c, which two removals could have claimed.
        EXPECT_EQ(node->getReferenceCount(), 1u);
    }
    // The sorted list is kept apart from the children, so it must drop the removed nodes too, or
    // the next visit would reach them.
    EXPECT_EQ(root->getSortedChildren(), std::vector<Node*>{late.get()});
    root->onExit();
}

} // namespace
} // namespace engine
