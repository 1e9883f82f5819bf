/*
 * Drives the NodeHelper singleton through a live engine and checks what a player or caller would
 * notice: callbacks, node positions, log text and drawn pixels. The stage fixtures put a scene on
 * the director, inject touches into its event dispatcher and advance time with frames(n), at 60
 * frames to the second. Helper state outlives a test because there is one instance, so the debug
 * flag is switched off in TearDown. Random draws and delayed-call keys come from the generator
 * seeded by srand48, which the repeatable tests seed themselves. The drawing tests render real
 * frames and compare single pixels.
 */
#include "Classes/codebase_mine/core/utils/NodeHelper.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Shorthand for the one shared instance, so whatever a test sets on it is still set for the next
// test unless it is undone.
NodeHelper* helper() {
    return NodeHelper::getInstance();
}

// Goes through convertToWorldSpace, so the result includes the position and scale of the node and
// its ancestors at the moment of the call. Ask again after a move or a rescale.
Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// A scene on stage, touches injected straight into the dispatcher.
class NodeHelperStageTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        director->runWithScene(scene_.get());
        // runWithScene does not make the scene current at once: getRunningScene changes when a
        // frame runs. Without this frame the assertion below would fail and touches would find no
        // stage.
        frames(1);
        ASSERT_EQ(director->getRunningScene(), scene_.get());
    }
    void TearDown() override {
        // The flag lives in the singleton. Left on, it would make the debug calls of a later test
        // act where that test expects them to do nothing.
        helper()->setDebugModel(false);
        // Gives up the fixture's reference while the engine is still up, before the base class
        // takes it down.
        scene_ = nullptr;
        EngineFixture::TearDown();
    }

    // Sends one phase at a world point. The callbacks report phases as numbers: 0 for Began, 1 for
    // Moved, 2 for Ended and 3 for Cancelled, and the expected lists use these numbers.
    void touch(TouchPhase phase, Vec2 point, int id = 0) {
        director->getEventDispatcher()->dispatchTouch(phase, id, point);
    }
    // There is no Moved phase in a tap, so a listener that claims it records {0, 2} rather than
    // {0, 1, 2}.
    void tap(Vec2 point, int id = 0) {
        touch(TouchPhase::Began, point, id);
        touch(TouchPhase::Ended, point, id);
    }
    // A full-window node drawn below everything else, recording the phases it gets.
    Node* addFloor(std::vector<int>* phases) {
        Node* floor = Node::create();
        floor->setContentSize(Size(640, 960));
        // The order of -10 puts the floor under nodes added with the default order, so it receives
        // just the touches that nothing above it has claimed. An empty record therefore proves
        // that a touch was swallowed.
        scene_->addChild(floor, -10);
        // The callback keeps a pointer to the caller's vector, so the vector has to live for as
        // long as the test goes on sending touches.
        helper()->addNodeEvent(floor, [phases](NodeHelper::_EventParams e) { phases->push_back(e.phase); });
        return floor;
    }
    // A 100 x 100 node centred at (350, 300) in the world, inside a parent moved by (100, 0).
    Node* addTarget(Node** parentOut = nullptr) {
        Node* parent = Node::create();
        parent->setPosition(100, 0);
        scene_->addChild(parent);
        Node* node = Node::create();
        node->setContentSize(Size(100, 100));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        // In the world this is 100 + 250 = 350 across and 300 up, so the node spans x 300 to 400
        // and y 250 to 350. The touch points in the tests are picked against these edges.
        node->setPosition(250, 300);
        parent->addChild(node);
        if (parentOut != nullptr) {
            *parentOut = parent;
        }
        return node;
    }

    RefPtr<Scene> scene_;
};

// --- Node touch events -----------------------------------------------------------------------

struct DragCase {
    const char* name;
    // Passed on to setNodeEvent: when true, the node moves along with the finger.
    bool follow;
    Vec2 begin;
    Vec2 move;
    Vec2 end;
    // Phases the target's callback must receive, in order. An empty list means the touch was not
    // claimed.
    std::vector<int> phases;
    // Centre of the target in world coordinates after the release, equal to the starting (350,
    // 300) unless the node followed the finger.
    Vec2 finalCentre;
    // Phases that reach the floor below. It gets the whole touch when the target did not claim it
    // at Began, and nothing otherwise.
    std::vector<int> floorPhases;
};

// The claim is decided at Began and holds for the rest of the touch, but Ended is reported only if
// the release is inside the node. Sliding to (500, 300) leaves the span 300 to 400, so that record
// stops at {0, 1}. With follow set, the same slide carries the node 150 to the right, its span
// becomes 450 to 550, and the release counts as inside.
TEST_F(NodeHelperStageTest, NodeEventsClaimInsideAndEndOnlyInside) {
    const DragCase cases[] = {
        {"tap inside", false, {350, 300}, {355, 305}, {355, 305}, {0, 1, 2}, {350, 300}, {}},
        {"slide off and release outside", false, {350, 300}, {500, 300}, {500, 300}, {0, 1}, {350, 300}, {}},
        {"press outside", false, {200, 300}, {350, 300}, {350, 300}, {}, {350, 300}, {0, 1, 2}},
        {"drag a moving node", true, {350, 300}, {500, 300}, {500, 300}, {0, 1, 2}, {500, 300}, {}},
        {"border is inside", false, {400, 350}, {400, 350}, {400, 350}, {0, 1, 2}, {350, 300}, {}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the nodes of the previous case together with their listeners, whose callbacks
        // refer to vectors that ended with that pass of the loop.
        scene_->removeAllChildren();
        std::vector<int> floorPhases;
        addFloor(&floorPhases);
        Node* node = addTarget();
        std::vector<int> phases;
        helper()->setNodeEvent(node, c.follow, [&phases, node](NodeHelper::_EventParams e) {
            EXPECT_EQ(e.ref, node);
            EXPECT_NE(e.touch, nullptr);
            EXPECT_NE(e.event, nullptr);
            phases.push_back(e.phase);
        });
        touch(TouchPhase::Began, c.begin);
        touch(TouchPhase::Moved, c.move);
        touch(TouchPhase::Ended, c.end);
        EXPECT_EQ(phases, c.phases);
        EXPECT_EQ(floorPhases, c.floorPhases);
        const Vec2 centre = centreOf(node);
        EXPECT_NEAR(centre.x, c.finalCentre.x, 1e-3);
        EXPECT_NEAR(centre.y, c.finalCentre.y, 1e-3);
    }
}

// The finger's world movement is added to the local position as it is, without dividing by the
// parent's scale. Under a parent scaled by 2, a finger moving (30, 20) changes the position by
// (30, 20), which shows on screen as (60, 40).
TEST_F(NodeHelperStageTest, MoveEventAddsTheFingersWorldDeltaToThePosition) {
    Node* node = addTarget();
    node->getParent()->setScale(2.0f);
    const Vec2 start = node->getPosition();
    std::vector<int> phases;
    helper()->addNodeMoveEvent(node, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
    // Taken after the parent was scaled: (100 + 2 * 250, 2 * 300) = (600, 600), no longer (350,
    // 300).
    const Vec2 press = centreOf(node);
    touch(TouchPhase::Began, press);
    touch(TouchPhase::Moved, press + Vec2(10, 20));
    touch(TouchPhase::Moved, press + Vec2(30, 20));
    // The two moves add up to the finger's total offset from the press, (10, 20) and then (20, 0),
    // and not to the sum of both offsets.
    EXPECT_EQ(node->getPosition(), start + Vec2(30, 20));
    touch(TouchPhase::Ended, press + Vec2(30, 20));
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 2}));
}

// A cancelled touch ends with phase 3 in place of 2, so a callback that undoes a press has to
// handle both.
TEST_F(NodeHelperStageTest, CancelIsDeliveredToAClaimedTouch) {
    Node* node = addTarget();
    std::vector<int> phases;
    helper()->addNodeEvent(node, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
    touch(TouchPhase::Began, {350, 300});
    touch(TouchPhase::Cancelled, {350, 300});
    EXPECT_EQ(phases, (std::vector<int>{0, 3}));
}

// A null callback still installs the listener, so a node can serve as a plain touch blocker. The
// tap at (100, 100) lies outside the target and shows that the floor is otherwise reachable.
TEST_F(NodeHelperStageTest, EmptyCallbackStillClaimsAndSwallows) {
    std::vector<int> floorPhases;
    addFloor(&floorPhases);
    Node* node = addTarget();
    helper()->addNodeEvent(node, nullptr);
    tap({350, 300});
    EXPECT_TRUE(floorPhases.empty());
    tap({100, 100});
    EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));
}

// Visibility is looked at when the touch begins, for the node and for its parent, and not when the
// listener is added. The same listener therefore works again once the node is shown, without being
// installed anew.
TEST_F(NodeHelperStageTest, HiddenNodeOrAncestorClaimsNothing) {
    for (int hide = 0; hide < 2; ++hide) {
        SCOPED_TRACE(hide == 0 ? "node hidden" : "parent hidden");
        scene_->removeAllChildren();
        std::vector<int> floorPhases;
        addFloor(&floorPhases);
        Node* parent = nullptr;
        Node* node = addTarget(&parent);
        std::vector<int> phases;
        helper()->addNodeEvent(node, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
        (hide == 0 ? node : parent)->setVisible(false);
        tap({350, 300});
        EXPECT_TRUE(phases.empty());
        EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));
        (hide == 0 ? node : parent)->setVisible(true);
        tap({350, 300});
        EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    }
}

// Nobody removes the listener by hand. It is the parent that is detached, so this also covers a
// node that goes away as part of a larger subtree.
TEST_F(NodeHelperStageTest, ListenerGoesWithItsNode) {
    std::vector<int> floorPhases;
    addFloor(&floorPhases);
    Node* parent = nullptr;
    Node* node = addTarget(&parent);
    int calls = 0;
    helper()->addNodeEvent(node, [&calls](NodeHelper::_EventParams) { ++calls; });
    parent->removeFromParentAndCleanup(true);
    frames(1); // the detached subtree is destroyed with the frame's pool
    tap({350, 300});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));
}

// isTouchInSide follows the finger's current point in any phase, while isTouchEndedInSide also
// needs the phase to be Ended. At (360, 300) the third event gives {true, false} and the fourth, a
// release at the same point, gives {true, true}.
TEST_F(NodeHelperStageTest, EventParamsAnswerForTheirTouch) {
    Node* node = addTarget();
    std::vector<NodeHelper::_EventParams> seen;
    std::vector<std::pair<bool, bool>> inside;
    helper()->addNodeEvent(node, [&](NodeHelper::_EventParams e) {
        seen.push_back(e);
        // Both questions are asked during the callback, while the touch still stands at the point
        // of this event. The stored copies are later asked for their phase alone.
        inside.emplace_back(e.isTouchInSide(), e.isTouchEndedInSide());
        EXPECT_EQ(e.getRef<Node>(), node);
        // getRef checks the real type: a plain Node asked for as a Sprite gives null and not a
        // wrongly cast pointer.
        EXPECT_EQ(e.getRef<Sprite>(), nullptr);
    });
    touch(TouchPhase::Began, {350, 300});
    touch(TouchPhase::Moved, {500, 300});
    touch(TouchPhase::Moved, {360, 300});
    touch(TouchPhase::Ended, {360, 300});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].isTouchBegan());
    EXPECT_TRUE(seen[1].isTouchMoved());
    EXPECT_TRUE(seen[3].isTouchEnded());
    EXPECT_FALSE(seen[3].isTouchCanceled());
    EXPECT_EQ(inside, (std::vector<std::pair<bool, bool>>{
                          {true, false}, {false, false}, {true, false}, {true, true}}));
    // Default-made params carry no node and no touch, and must answer with null and false instead
    // of reaching through them.
    NodeHelper::_EventParams empty;
    EXPECT_EQ(empty.getRef<Node>(), nullptr);
    EXPECT_FALSE(empty.isTouchInSide());
}

// The node itself counts as part of the chain, and so does the scene at its top. One hidden link
// anywhere is enough for false.
TEST_F(NodeHelperStageTest, AncestorsVisibleOnlyWhenTheWholeChainIs) {
    Node* grand = Node::create();
    Node* parent = Node::create();
    Node* node = Node::create();
    scene_->addChild(grand);
    grand->addChild(parent);
    parent->addChild(node);
    struct Case {
        Node* hidden;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, true}, {node, false}, {parent, false}, {grand, false}, {scene_.get(), false}};
    for (const Case& c : cases) {
        if (c.hidden != nullptr) {
            c.hidden->setVisible(false);
        }
        EXPECT_EQ(helper()->isAncestorsVisible(node), c.expected);
        if (c.hidden != nullptr) {
            // Restored before the next case, so that just one link is hidden at a time.
            c.hidden->setVisible(true);
        }
    }
    // With no node there is nothing hidden, so the answer is true. Callers can't use this call as
    // a null check.
    EXPECT_TRUE(helper()->isAncestorsVisible(nullptr));
}

// The rect's origin is used as the centre of the layer and not as its lower left corner: 100 - 50
// / 2 = 75 and 200 - 60 / 2 = 170. The fourth colour component ends up as the opacity.
TEST_F(NodeHelperStageTest, CreateLayerColorCentresTheLayerOnTheRectOrigin) {
    LayerColor* layer = helper()->createLayerColor(Rect(100, 200, 50, 60), Color4B(1, 2, 3, 4));
    ASSERT_NE(layer, nullptr);
    const Rect box = layer->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(75, 170));
    EXPECT_EQ(box.size, Size(50, 60));
    EXPECT_EQ(layer->getColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(layer->getOpacity(), 4);
}

// --- Bone events -----------------------------------------------------------------------------

const char* kHandFile = R"({"armatures":[{"name":"hand","bones":[
  {"name":"palm","x":200,"y":300},
  {"name":"nail","parent":"palm","x":50,"scaleX":2,"scaleY":2}],
  "movements":[{"name":"a","duration":2},{"name":"b","duration":2},{"name":"c","duration":2},
               {"name":"loop","duration":2,"loop":true}]}]})";

// Adds an armature called "hand", loaded from a file written for the test. Its bone "palm" rests
// at (200, 300), and "nail" hangs on it 50 to the right at scale 2. Neither bone has a display
// until a test gives it one.
class NodeHelperArmatureTest : public NodeHelperStageTest {
protected:
    void SetUp() override {
        NodeHelperStageTest::SetUp();
        // A folder named after the running test, so tests with different names do not share files.
        root_ = fs::temp_directory_path() /
                ("nodehelper-arm-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
        FileUtils::getInstance()->reset();
        // The asset root must be set before the armature file is added below, because that file is
        // named by a relative path.
        FileUtils::getInstance()->setAssetRoot(root_.string());
        ArmatureDataManager::getInstance()->reset();
        std::ofstream(root_ / "hand.ExportJson") << kHandFile;
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("hand.ExportJson"));
        hand_ = Armature::create("hand");
        ASSERT_TRUE(hand_);
        scene_->addChild(hand_.get());
    }
    void TearDown() override {
        // Released before the base class tears the engine down and before the armature data it was
        // made from is reset.
        hand_ = nullptr;
        NodeHelperStageTest::TearDown();
        // The managers are singletons as well: without these resets, the next test would start
        // with this one's armature data and with an asset root that has been deleted.
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
    }
    // A 40 x 40 plain node shown as the bone's only display.
    Node* giveDisplay(const std::string& bone) {
        Node* display = Node::create();
        display->setContentSize(Size(40, 40));
        EXPECT_TRUE(hand_->getBone(bone)->addDisplay(display, 0));
        // Adding a display does not rely on it being shown: index 0 is selected explicitly, so the
        // bone has a current display for the helper to find.
        hand_->getBone(bone)->changeDisplayWithIndex(0, true);
        return display;
    }

    fs::path root_;
    RefPtr<Armature> hand_;
};

TEST_F(NodeHelperArmatureTest, BoneEventProxyCoversTheScaledDisplay) {
    giveDisplay("nail");
    std::vector<std::string> touched;
    helper()->addBoneEvent(scene_.get(), hand_.get(), "nail", [&touched](NodeHelper::_EventParams e) {
        // Began alone is recorded, so one tap gives one name and the list counts the taps that
        // landed.
        if (e.isTouchBegan()) {
            touched.push_back(e.getRef<Node>()->getName());
        }
    });
    // The touch area is a separate node added to the given parent and named after the bone, which
    // is how it can be looked up here.
    Node* proxy = scene_->getChildByName("nail");
    ASSERT_NE(proxy, nullptr);
    // palm (200, 300) + nail (50, 0) + the display's centre (20, 20) at the bone's scale 2.
    EXPECT_NEAR(proxy->getPositionX(), 290, 1e-3);
    EXPECT_NEAR(proxy->getPositionY(), 340, 1e-3);
    EXPECT_EQ(proxy->getContentSize(), Size(40, 40));
    tap({325, 340}); // inside only because of the scale
    // At scale 2 the 40-wide proxy reaches from 290 - 40 = 250 to 290 + 40 = 330, so 325 hits and
    // 335 misses. Unscaled, it would end at 310 and both taps would miss.
    tap({335, 340});
    EXPECT_EQ(touched, (std::vector<std::string>{"nail"}));
}

// An unknown bone name and a null armature are both survivable: the helper logs and adds no proxy
// to the scene.
TEST_F(NodeHelperArmatureTest, BoneEventForAMissingBoneLogsAndAddsNothing) {
    LogCapture capture;
    const std::size_t before = scene_->getChildrenCount();
    helper()->addBoneEvent(scene_.get(), hand_.get(), "thumb", nullptr);
    helper()->addBoneEvent(scene_.get(), nullptr, "thumb", nullptr);
    EXPECT_TRUE(capture.contains("The Bone is nullptr"));
    EXPECT_EQ(scene_->getChildrenCount(), before);
}

TEST_F(NodeHelperArmatureTest, ChangeSkinWithScaleShiftsTheNodeByTheBonesRestPosition) {
    Node* skin = Node::create();
    helper()->changeSkinWithScale(hand_.get(), "palm", skin, 0.25f);
    EXPECT_EQ(hand_->getBone("palm")->getDisplayRenderNode(), skin);
    EXPECT_NEAR(skin->getPositionX(), 150, 1e-4);
    EXPECT_NEAR(skin->getPositionY(), 225, 1e-4);
}

// The logged size is the number of names still waiting: 1 while "a" plays with "b" to come, 0 once
// "b" is the last. "c" stands after the end marker and must not be played or logged.
TEST_F(NodeHelperArmatureTest, SequencePlaysNamesInTurnUpToTheEndMarker) {
    LogCapture capture;
    // The names are a variable argument list, so kSequenceEnd is what tells the helper where to
    // stop reading.
    helper()->sequenceAniamtions(hand_.get(), "a", "b", NodeHelper::kSequenceEnd, "c");
    // Half a second, enough for both short movements to finish one after the other.
    frames(30);
    EXPECT_EQ(hand_->getAnimation()->getCurrentMovementID(), "b");
    EXPECT_TRUE(capture.contains("a = a, t = 0, size = 1"));
    EXPECT_TRUE(capture.contains("a = a, t = 1, size = 1"));
    EXPECT_TRUE(capture.contains("b = b, t = 1, size = 0"));
    EXPECT_FALSE(capture.contains("c = "));
    // Done: the callback removed itself, so a later play logs nothing.
    capture.clear();
    hand_->getAnimation()->play("c");
    frames(10);
    EXPECT_FALSE(capture.contains(" = "));
}

// --- Widget hooks ----------------------------------------------------------------------------

class NodeHelperWidgetTest : public NodeHelperStageTest {
protected:
    void SetUp() override {
        NodeHelperStageTest::SetUp();
        // A raw pointer is enough here: the scene owns the widget from addChild on, and the base
        // fixture keeps the scene.
        root_ = Widget::create();
        root_->setName("root");
        scene_->addChild(root_);
    }
    // The size is set by hand since these widgets are created without a picture to take it from,
    // and the name is what lookups and the recorder go by.
    template <class T> T* add(Node* parent, const std::string& name, Vec2 position) {
        T* widget = T::create();
        widget->setName(name);
        widget->setContentSize(Size(60, 60));
        widget->setPosition(position);
        parent->addChild(widget);
        return widget;
    }
    // Taps every widget and gives, in order, the names whose callback saw the tap end.
    std::vector<std::string> tapAll(const std::vector<Widget*>& widgets) {
        // Starts a new round, so a test that taps several times gets the result of the latest taps
        // alone.
        ended_.clear();
        for (Widget* widget : widgets) {
            tap(centreOf(widget));
        }
        return ended_;
    }
    // Notes the sender's name on ENDED and ignores the other event types, so one completed tap
    // gives one entry. The callback refers to the fixture and must not outlive it.
    Widget::TouchCallback recorder() {
        return [this](Ref* sender, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) {
                ended_.push_back(static_cast<Node*>(sender)->getName());
            }
        };
    }

    Widget* root_ = nullptr;
    std::vector<std::string> ended_;
};

// Children are searched to the bottom before the next sibling, so "play" inside the panel wins
// over the one directly under the root. Both buttons are tapped and a single entry comes back,
// which proves that just one was hooked. The root itself can be the match, and an empty name finds
// nothing.
TEST_F(NodeHelperWidgetTest, FindViewByNameHooksTheFirstMatchDepthFirst) {
    Widget* panel = add<Widget>(root_, "panel", {100, 100});
    Button* deep = add<Button>(panel, "play", {30, 30});
    Button* later = add<Button>(root_, "play", {400, 400});
    EXPECT_EQ(helper()->findViewByName(root_, "play", recorder()), deep);
    EXPECT_EQ(tapAll({deep, later}), (std::vector<std::string>{"play"}));
    EXPECT_EQ(helper()->findViewByName(root_, "root"), root_);
    EXPECT_EQ(helper()->findViewByName(root_, "absent", recorder()), nullptr);
    EXPECT_EQ(helper()->findViewByName(root_, ""), nullptr);
}

// A null callback turns the call into a plain lookup. It must not clear a callback that was
// installed earlier.
TEST_F(NodeHelperWidgetTest, EmptyCallbackKeepsTheInstalledOne) {
    Button* button = add<Button>(root_, "ok", {100, 100});
    helper()->findViewByName(root_, "ok", recorder());
    EXPECT_EQ(helper()->findViewByName(root_, "ok", nullptr), button);
    EXPECT_EQ(tapAll({button}), (std::vector<std::string>{"ok"}));
}

// The typed form finds by name first and casts afterwards. Asking for a Button called "box" gives
// null because it is a CheckBox, yet the callback has been installed on it by then, so a null
// result does not mean nothing was changed.
TEST_F(NodeHelperWidgetTest, TypedLookupCastsAndStillHooks) {
    Button* button = add<Button>(root_, "btn", {100, 100});
    CheckBox* box = add<CheckBox>(root_, "box", {300, 100});
    ScrollView* scroll = add<ScrollView>(root_, "scroll", {300, 500});
    EXPECT_EQ(helper()->findViewByName<Button>(root_, "btn"), button);
    EXPECT_EQ(helper()->findViewByName<CheckBox>(root_, "box"), box);
    EXPECT_EQ(helper()->findViewByName<ScrollView>(root_, "scroll"), scroll);
    EXPECT_EQ(helper()->findViewByName<Button>(root_, "box", recorder()), nullptr);
    EXPECT_EQ(helper()->findViewByName<CheckBox>(root_, "absent"), nullptr);
    // The callback went onto the check box found by name all the same.
    EXPECT_EQ(tapAll({box}), (std::vector<std::string>{"box"}));
}

// This form returns nothing, so the log line with the missing name is the caller's one sign that
// no widget was hooked.
TEST_F(NodeHelperWidgetTest, AddWidgetEventHooksByNameAndLogsAMissingOne) {
    Button* button = add<Button>(root_, "home", {100, 100});
    helper()->addWidgetEvent(root_, "home", recorder());
    EXPECT_EQ(tapAll({button}), (std::vector<std::string>{"home"}));
    LogCapture capture;
    helper()->addWidgetEvent(root_, "absent", recorder());
    EXPECT_TRUE(capture.contains("absent"));
}

// setButtonsEvent walks the tree, passing through plain nodes and panels, and hooks the buttons it
// meets. It stops at a button, so "insideButton" stays unhooked, and it skips the check box.
// setWidgetsEvent then reaches the check box too.
TEST_F(NodeHelperWidgetTest, ButtonsAndWidgetsEventsReachTheRightDescendants) {
    Button* top = add<Button>(root_, "top", {60, 60});
    Button* insideButton = add<Button>(top, "insideButton", {100, 100});
    Widget* panel = add<Widget>(root_, "panel", {300, 300});
    Button* nested = add<Button>(panel, "nested", {30, 30});
    CheckBox* box = add<CheckBox>(root_, "box", {500, 60});
    Node* plain = Node::create();
    root_->addChild(plain);
    Button* underPlain = add<Button>(plain, "underPlain", {500, 500});

    helper()->setButtonsEvent(root_, recorder());
    EXPECT_EQ(tapAll({top, nested, box, underPlain}),
              (std::vector<std::string>{"top", "nested", "underPlain"}));
    // A button's own children were not searched.
    const std::vector<std::string> inside = tapAll({insideButton});
    // Counts this one name instead of expecting an empty list, so the check does not depend on
    // whether the tap also reaches another widget.
    EXPECT_EQ(std::count(inside.begin(), inside.end(), "insideButton"), 0);

    helper()->setWidgetsEvent(root_, recorder());
    EXPECT_EQ(tapAll({box}), (std::vector<std::string>{"box"}));
    // A null root has to be accepted quietly. There is nothing to compare here: the test passes if
    // both calls return.
    helper()->setButtonsEvent(nullptr, recorder());
    helper()->setWidgetsEvent(nullptr, recorder());
}

// --- Screen lock -----------------------------------------------------------------------------

TEST_F(NodeHelperStageTest, LockSwallowsEveryTouchUntilUnlocked) {
    // Three touch receivers are set up against the lock: the floor at the bottom, a target raised
    // by its global order, and a button with a high local order.
    std::vector<int> floorPhases;
    addFloor(&floorPhases);
    Node* node = addTarget();
    // Global order is compared before the order in the tree, so a lock relying on its local order
    // alone would let this node through.
    node->setGlobalZOrder(100.0f);
    std::vector<int> phases;
    helper()->addNodeEvent(node, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
    Button* button = Button::create();
    button->setContentSize(Size(80, 80));
    button->setPosition(Vec2(320, 800));
    scene_->addChild(button, 1000);
    int buttonTouches = 0;
    button->addTouchEventListener([&buttonTouches](Ref*, Widget::TouchEventType) { ++buttonTouches; });

    helper()->lockScreen();
    // Locking twice must not stack a second layer, because a single unlock is expected to free the
    // screen.
    helper()->lockScreen();
    int locks = 0;
    for (Node* child : scene_->getChildren()) {
        locks += child->getTag() == NodeHelper::kScreenLockTag ? 1 : 0;
    }
    EXPECT_EQ(locks, 1);
    // The lock is an ordinary child of the running scene, found by its tag. It is a fully
    // transparent layer over the whole 640 x 960 window, so players see no change.
    auto* lock = dynamic_cast<LayerColor*>(scene_->getChildByTag(NodeHelper::kScreenLockTag));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getLocalZOrder(), 65534);
    EXPECT_FLOAT_EQ(lock->getGlobalZOrder(), 65534.0f);
    EXPECT_EQ(lock->getBoundingBox(), Rect(0, 0, 640, 960));
    EXPECT_EQ(lock->getOpacity(), 0);

    // In turn the target, the button and a corner where nothing but the floor lies.
    for (Vec2 point : {Vec2(350, 300), Vec2(320, 800), Vec2(10, 950)}) {
        tap(point);
    }
    EXPECT_TRUE(phases.empty());
    EXPECT_TRUE(floorPhases.empty());
    EXPECT_EQ(buttonTouches, 0);

    helper()->unlockScreen();
    EXPECT_EQ(scene_->getChildByTag(NodeHelper::kScreenLockTag), nullptr);
    tap({350, 300});
    tap({320, 800});
    tap({10, 950});
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    // One tap gives the button two events, for its beginning and its end. The floor sees the third
    // tap alone, since the target and the button swallow theirs.
    EXPECT_EQ(buttonTouches, 2);
    EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));

    // Unlocking an unlocked screen must leave the scene's other children alone.
    const std::size_t children = scene_->getChildrenCount();
    helper()->unlockScreen();
    EXPECT_EQ(scene_->getChildrenCount(), children);
}

// The lock belongs to the scene that was running when it was made, so changing scenes drops it
// without an unlock. Code that needs the screen locked across a change has to lock again.
TEST_F(NodeHelperStageTest, ANewSceneStartsUnlocked) {
    helper()->lockScreen();
    RefPtr<Scene> next(Scene::create());
    std::vector<int> phases;
    Node* node = Node::create();
    node->setContentSize(Size(640, 960));
    next->addChild(node);
    helper()->addNodeEvent(node, [&phases](NodeHelper::_EventParams e) { phases.push_back(e.phase); });
    director->replaceScene(next.get());
    // The replacement takes effect with the next frame. Until then the locked scene is still the
    // running one.
    frames(1);
    ASSERT_EQ(director->getRunningScene(), next.get());
    EXPECT_EQ(next->getChildByTag(NodeHelper::kScreenLockTag), nullptr);
    tap({320, 480});
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

// Between runWithScene and the first frame there is no running scene. Both calls must cope with
// that, and the request to lock is dropped, not kept for the scene that is about to appear.
TEST_F(NodeHelperStageTest, LockBeforeTheFirstSceneIsOnStageLocksNothing) {
    director->reset();
    RefPtr<Scene> first(Scene::create());
    director->runWithScene(first.get());
    ASSERT_EQ(director->getRunningScene(), nullptr);
    helper()->lockScreen();
    helper()->unlockScreen();
    frames(1);
    ASSERT_EQ(director->getRunningScene(), first.get());
    EXPECT_EQ(first->getChildByTag(NodeHelper::kScreenLockTag), nullptr);
}

// --- Delayed calls ---------------------------------------------------------------------------

TEST_F(NodeHelperStageTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    // The returned key is what identifies the call later. It is registered in the scheduler under
    // this key with the helper as its target, so both are needed to look it up.
    const std::string key = helper()->delayInvoked(0.5f, [&calls] { ++calls; });
    EXPECT_EQ(key.size(), 36u);
    EXPECT_TRUE(director->getScheduler()->isScheduled(key, helper()));
    // 25 frames are about 0.42 s, just short of the delay. The 10 after them bring the total to
    // about 0.58 s, just past it.
    frames(25);
    EXPECT_EQ(calls, 0);
    frames(10);
    EXPECT_EQ(calls, 1);
    // Two more seconds, four times the delay, would show a call that repeats. The key must be gone
    // from the scheduler as well.
    frames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(director->getScheduler()->isScheduled(key, helper()));
}

// There are two ways to cancel: directly through the scheduler with the helper as the target, or
// through the helper with the key alone.
TEST_F(NodeHelperStageTest, DelayedCallIsCancelledByItsKey) {
    int first = 0;
    int second = 0;
    const std::string a = helper()->delayInvoked(0.5f, [&first] { ++first; });
    const std::string b = helper()->delayInvoked(0.5f, [&second] { ++second; });
    ASSERT_NE(a, b);
    director->getScheduler()->unschedule(a, helper());
    helper()->cancelDelayInvoked(b);
    frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

// Keys are drawn from the seeded generator, so seeding with the same number twice yields the same
// key. The second call then takes the first one's place, along with its shorter delay.
TEST_F(NodeHelperStageTest, ANewerDelayedCallWithTheSameKeyReplacesTheOlder) {
    int older = 0;
    int newer = 0;
    srand48(99);
    const std::string a = helper()->delayInvoked(1.0f, [&older] { ++older; });
    srand48(99);
    const std::string b = helper()->delayInvoked(0.5f, [&newer] { ++newer; });
    ASSERT_EQ(a, b);
    frames(35);
    EXPECT_EQ(newer, 1);
    // 155 frames in total are about 2.6 s, well beyond the older call's 1.0 s, so it would have
    // run by now had it survived.
    frames(120);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(newer, 1);
}

// Time spent paused does not count towards the delay. The 60 paused frames are twice the delay and
// nothing runs, and after resuming the full 0.5 s still has to pass.
TEST_F(NodeHelperStageTest, DelayedCallWaitsOutAPausedDirectorAndStillRuns) {
    int calls = 0;
    director->pause();
    helper()->delayInvoked(0.5f, [&calls] { ++calls; });
    frames(60);
    EXPECT_EQ(calls, 0);
    director->resume();
    frames(35);
    EXPECT_EQ(calls, 1);
    // A later call is not held up by the earlier pause either.
    helper()->delayInvoked(0.5f, [&calls] { ++calls; });
    frames(35);
    EXPECT_EQ(calls, 2);
}

// Given a node, the call is tied to that node's life and is dropped when the node is cleaned up.
// This suits callbacks that use the node.
TEST_F(NodeHelperStageTest, DelayedCallOnANodeEndsWithTheNode) {
    int kept = 0;
    int dropped = 0;
    Node* stays = Node::create();
    Node* goes = Node::create();
    scene_->addChild(stays);
    scene_->addChild(goes);
    helper()->delayInvoked(
        0.5f, [&kept] { ++kept; }, stays);
    // No scheduler entry: the node's own actions carry the call.
    const std::string key = helper()->delayInvoked(
        0.5f, [&dropped] { ++dropped; }, goes);
    EXPECT_FALSE(director->getScheduler()->isScheduled(key, helper()));
    // About 0.17 s, so the removal below comes while the call is still pending.
    frames(10);
    goes->removeFromParentAndCleanup(true);
    frames(60);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

// --- Random numbers --------------------------------------------------------------------------

TEST(NodeHelperRandomTest, WholeNumbersCoverTheClosedRange) {
    srand48(1);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{3, 3}, Case{1, 6}, Case{-2, 2}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int value = helper()->randomI(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        // With both ends included there are max - min + 1 values, for example 2 - (-2) + 1 = 5.
        // 500 draws over at most 6 values leave practically no chance of missing one, and the
        // fixed seed keeps the outcome the same on each run.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1);
    }
}

TEST(NodeHelperRandomTest, FractionsStepByThePrecisionAndReachBothEnds) {
    srand48(2);
    struct Case {
        float min, max;
        int precision;
        // How many different results are possible: (max - min) * 10^precision + 1, so 5 to 8 with
        // two decimals gives 3 * 100 + 1 = 301.
        int values;
    };
    for (const Case c :
         {Case{5, 8, 2, 301}, Case{0.02f, 0.08f, 2, 7}, Case{1, 2, 0, 2}, Case{0.5f, 0.5f, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " p" << c.precision);
        const float step = std::pow(10.0f, -static_cast<float>(c.precision));
        std::set<long> seen;
        for (int i = 0; i < 5000; ++i) {
            const float value = helper()->randomF(c.min, c.max, c.precision);
            ASSERT_GE(value, c.min);
            // Compared without a tolerance: rounding to the step must not push a result past
            // either bound.
            ASSERT_LE(value, c.max);
            const float steps = value / step;
            ASSERT_NEAR(steps, std::round(steps), 1e-3) << value;
            // Collected as whole numbers of steps, because equal fractions could differ in their
            // last float digits and be counted twice.
            seen.insert(std::lround(steps));
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.values);
    }
}

// Whole numbers, fractions and keys share one generator, so the sequence also depends on the order
// of the draws. An extra draw anywhere shifts all that follow it.
TEST(NodeHelperRandomTest, DrawsRepeatUnderTheSameSeed) {
    auto draw = [] {
        std::vector<std::string> out;
        out.push_back(std::to_string(helper()->randomI(0, 1000000)));
        out.push_back(std::to_string(helper()->randomF(0, 100, 3)));
        out.push_back(helper()->randomUUID(true));
        return out;
    };
    srand48(77);
    const auto first = draw();
    srand48(77);
    EXPECT_EQ(draw(), first);
}

// Swapped bounds are not put right. The first argument comes back, even though it is the larger
// one, and each call logs a line containing the method's name.
TEST(NodeHelperRandomTest, MinAboveMaxLogsAndReturnsTheMinimum) {
    LogCapture capture;
    EXPECT_EQ(helper()->randomI(5, 1), 5);
    EXPECT_FLOAT_EQ(helper()->randomF(2.5f, 1.0f, 2), 2.5f);
    EXPECT_EQ(capture.count("最小值大于最大值错误"), 2);
    EXPECT_TRUE(capture.contains("randomI"));
    EXPECT_TRUE(capture.contains("randomF"));
}

// The key has the familiar 8-4-4-4-12 grouping, 32 characters and 4 dashes, but it consists of
// letters alone, without digits. The flag picks lower or upper case for the whole key.
TEST(NodeHelperRandomTest, UUIDHasDashesAtFixedPlacesAndLettersOfTheAskedCase) {
    srand48(3);
    for (bool lowercase : {true, false}) {
        for (int i = 0; i < 50; ++i) {
            const std::string key = helper()->randomUUID(lowercase);
            ASSERT_EQ(key.size(), 36u);
            for (std::size_t at = 0; at < key.size(); ++at) {
                if (at == 8 || at == 13 || at == 18 || at == 23) {
                    ASSERT_EQ(key[at], '-') << key;
                } else {
                    ASSERT_TRUE(lowercase ? (key[at] >= 'a' && key[at] <= 'z')
                                          : (key[at] >= 'A' && key[at] <= 'Z'))
                        << key;
                }
            }
        }
    }
}

// The argument is a fraction from 0 to 1 and not a number up to 100. Both ends are exact, so the
// comparison with the random draw must not let 0 succeed or 1 fail.
TEST(NodeHelperRandomTest, PercentAtTheEndsIsCertain) {
    srand48(4);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(helper()->percentToDo(0.0f));
        EXPECT_TRUE(helper()->percentToDo(1.0f));
        hits += helper()->percentToDo(0.5f) ? 1 : 0;
    }
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 200);
}

// --- Time and dates --------------------------------------------------------------------------

struct DateCase {
    int64_t millis;
    // Hours added to UTC before the date is worked out. They may be negative.
    int hours;
    NodeHelper::kDate date;
};

// The cases cover a leap day in 2000, a day's last millisecond, an offset that crosses the new
// year, a moment before 1970, which has to round down to 23:59:59 of the day before, and 2100,
// which has no leap day, so one hour before March 1 is February 28.
TEST(NodeHelperDateTest, MillisecondsBecomeGregorianDates) {
    const DateCase cases[] = {
        {0, 8, {1970, 1, 1, 8, 0, 0, 0}},
        {0, 0, {1970, 1, 1, 0, 0, 0, 0}},
        {951782400000, 0, {2000, 2, 29, 0, 0, 0, 951782400000}},
        {951782400000 + 86399999, 0, {2000, 2, 29, 23, 59, 59, 951782400000 + 86399999}},
        {1609459199000, 8, {2021, 1, 1, 7, 59, 59, 1609459199000}},
        {-1000, 0, {1969, 12, 31, 23, 59, 59, -1000}},
        {4107542400000, -1, {2100, 2, 28, 23, 0, 0, 4107542400000}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.millis);
        const NodeHelper::kDate d = helper()->convertToDate(c.millis, c.hours);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
        EXPECT_EQ(d.hour, c.date.hour);
        EXPECT_EQ(d.minute, c.date.minute);
        EXPECT_EQ(d.second, c.date.second);
        // The millis field returns the input unchanged: the hour offset affects the calendar
        // fields but not this one.
        EXPECT_EQ(d.millis, c.date.millis);
    }
}

// Day 0 is January 1 of year 1, so March 1 of that year is 31 + 28 = 59. For March 1, 2000 it is
// 1999 * 365 days, plus 484 leap days, plus 31 + 29 = 730179.
TEST(NodeHelperDateTest, AbsDayCountsFromTheFirstDayOfTheEra) {
    struct Case {
        NodeHelper::kDate date;
        int days;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1, 3, 1, 0, 0, 0, 0}, 59},
        {{2000, 3, 1, 0, 0, 0, 0}, 730179},
        {{2021, 1, 1, 0, 0, 0, 0}, 737790},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper()->absDay(c.date), c.days) << c.date.year << "-" << c.date.month;
    }
}

// Needs the engine and its manually driven clock, but no scene.
class NodeHelperClockTest : public test::EngineFixture {};

TEST_F(NodeHelperClockTest, CurrentTimeComesFromTheEngineClock) {
    // Read before any frame has run, so the helper's time must equal the clock's starting point
    // exactly.
    const int64_t start = ManualClock::MANUAL_EPOCH_SECONDS * 1000;
    EXPECT_EQ(helper()->currentTimeMillis(), start);
    EXPECT_EQ(helper()->currentTimeMillisString(), std::to_string(start));
    frames(90);
    // 90 frames make 1.5 s. The tolerance of one millisecond absorbs the rounding of the frame
    // steps.
    EXPECT_NEAR(static_cast<double>(helper()->currentTimeMillis() - start), 1500.0, 1.0);
    const NodeHelper::kDate now = helper()->currentTimeDate();
    // The current date uses an offset of 8 hours without being asked for it, so midnight UTC reads
    // as 8 o'clock. The half second is cut off, which leaves second 1.
    EXPECT_EQ(now.hour, 8);
    EXPECT_EQ(now.second, 1);
    EXPECT_EQ(helper()->getCurrentTimeFormat("%d-%02d-%02d %02d:%02d:%02d"), "2021-01-01 08:00:01");
}

// Year, month, day, hour, minute and second are handed to the format in that order, and padding is
// up to the format. Longer results are cut without an error: 80 characters come back as 63.
TEST(NodeHelperDateTest, FormattedDatesAreCutAtSixtyThreeCharacters) {
    const NodeHelper::kDate date = helper()->convertToDate(0, 0);
    EXPECT_EQ(helper()->convertToDateFormat(date, "%d/%d/%d %d:%d:%d"), "1970/1/1 0:0:0");
    const std::string longFormat(80, 'x');
    EXPECT_EQ(helper()->convertToDateFormat(date, longFormat), std::string(63, 'x'));
}

// --- Strings ---------------------------------------------------------------------------------

TEST(NodeHelperStringTest, SplitGivesEveryPieceBetweenSeparators) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}}, {"a,", ",", {"a", ""}}, {"abc", ",", {"abc"}}, {"", ",", {""}},
        {"a::b", "::", {"a", "b"}},    {",x", ",", {"", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper()->split(c.text, c.separator), c.pieces) << c.text;
    }
}

// Finds the last left mark and then the first right mark after it, which takes the bare name out
// of a path. If either is missing the result is empty: "a.b/c" has its dot before the last slash,
// so it does not count.
TEST(NodeHelperStringTest, SplitEdgesTakesTheTextBetweenTheLastLeftAndTheNextRight) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"a/b/c.png", "c"},
        {"studio/animation/map/x.ExportJson", "x"},
        {"studio/animation/reception/mini cake.ExportJson", "mini cake"},
        {"abc.png", ""},
        {"a/b", ""},
        {"a.b/c", ""},
        {"a/.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper()->splitEdges(c.text, "/", "."), c.result) << c.text;
    }
}

TEST(NodeHelperStringTest, PlatformIsAndroid) {
    EXPECT_TRUE(helper()->isAndroidSystem());
    EXPECT_FALSE(helper()->isiPhoneSystem());
    // Repeated calls must hand out the same object, since its settings are shared.
    EXPECT_EQ(NodeHelper::getInstance(), helper());
}

// --- Nodes, layers and widget margins --------------------------------------------------------

TEST_F(NodeHelperStageTest, LayerColorCentredOnScreenCoversTheVisibleArea) {
    LayerColor* layer = LayerColor::create(Color4B::RED, 10, 10);
    // The layer's own 10 x 10 size is replaced by that of the visible area. Its position is (320,
    // 480) while its box starts at (0, 0), so the position refers to its middle.
    helper()->setLayerColorCenterOfScreen(layer);
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 640, 960));
    EXPECT_EQ(layer->getPosition(), Vec2(320, 480));
    Node* node = Node::create();
    node->setPosition(5, 6);
    // Adds to the current position: 5 + 10 = 15 and 6 - 20 = -14.
    helper()->setPositionBy(node, 10, -20);
    EXPECT_EQ(node->getPosition(), Vec2(15, -14));
}

// Places a widget with four different margins, 10, 20, 30 and 40 for left, top, right and bottom,
// so that a mix-up of two sides would show.
class NodeHelperMarginTest : public NodeHelperStageTest {
protected:
    void SetUp() override {
        NodeHelperStageTest::SetUp();
        widget_ = Widget::create();
        widget_->setLayoutParameter(LayoutParameter::create(Margin(10, 20, 30, 40), RelativeAlign::NONE));
        widget_->setPosition(100, 100);
        scene_->addChild(widget_);
    }
    Margin margin() const { return widget_->getLayoutParameter()->getMargin(); }

    Widget* widget_ = nullptr;
};

// kMarginKeep leaves a side untouched in both calls. An ordinary 0 is a real amount, which is why
// the last shift can pass it for the bottom side. Each step starts from the margins left by the
// one before it.
TEST_F(NodeHelperMarginTest, MarginsSetOrShiftedExceptTheKeepValue) {
    const float keep = NodeHelper::kMarginKeep;
    helper()->widgetMarginTo(widget_, keep, keep, keep, keep);
    EXPECT_EQ(margin(), Margin(10, 20, 30, 40));
    helper()->widgetMarginTo(widget_, 1, keep, 3, keep);
    EXPECT_EQ(margin(), Margin(1, 20, 3, 40));
    helper()->widgetMarginBy(widget_, 10, keep, keep, keep);
    EXPECT_EQ(margin(), Margin(11, 20, 3, 40));
    helper()->widgetMarginBy(widget_, -1, 5, -3, 0);
    EXPECT_EQ(margin(), Margin(10, 25, 0, 40));
}

// Margins are measured inwards, so moving by (60, -30) raises the left one and lowers the right
// one by 60, and raises the top one and lowers the bottom one by 30: 10 + 60 = 70, 30 - 60 = -30,
// 20 + 30 = 50 and 40 - 30 = 10.
TEST_F(NodeHelperMarginTest, MoveByMovesThenFixesTheShiftedMargins) {
    FiniteTimeAction* move = helper()->widgetMoveBy(widget_, 0.5f, Vec2(60, -30));
    ASSERT_NE(move, nullptr);
    // Not run yet: nothing changed.
    EXPECT_EQ(widget_->getPosition(), Vec2(100, 100));
    EXPECT_EQ(margin(), Margin(10, 20, 30, 40));
    widget_->runAction(move);
    // 0.75 s, past the end of the half-second move, so the step that adjusts the margins has run
    // too.
    frames(45);
    EXPECT_NEAR(widget_->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(widget_->getPositionY(), 70, 1e-3);
    EXPECT_EQ(margin(), Margin(70, 50, -30, 10));
}

// With no duration the position and the margins change during the call itself. An action is still
// returned, so callers can run it as usual, and running it must not apply the shift a second time.
TEST_F(NodeHelperMarginTest, MoveByInNoTimeMovesAtOnceAndNoFurther) {
    FiniteTimeAction* move = helper()->widgetMoveBy(widget_, 0.0f, Vec2(60, -30));
    EXPECT_EQ(widget_->getPosition(), Vec2(160, 70));
    EXPECT_EQ(margin(), Margin(70, 50, -30, 10));
    widget_->runAction(move);
    frames(10);
    EXPECT_EQ(widget_->getPosition(), Vec2(160, 70));
    EXPECT_EQ(margin(), Margin(70, 50, -30, 10));
}

// --- Debug mode ------------------------------------------------------------------------------

TEST_F(NodeHelperStageTest, DebugPositionDragsAndLogsOnlyInDebugMode) {
    std::vector<int> floorPhases;
    addFloor(&floorPhases);
    Node* node = addTarget();
    helper()->debugPosition(node, Vec2(50, 0));
    tap({350, 300});
    // Outside debug mode the call installs nothing, so the tap falls through to the floor.
    EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));

    helper()->setDebugModel(true);
    helper()->debugPosition(node, Vec2(50, 0));
    LogCapture capture;
    touch(TouchPhase::Began, {350, 300});
    touch(TouchPhase::Moved, {360.5f, 290});
    touch(TouchPhase::Ended, {360.5f, 290});
    // The finger moved by (10.5, -10), which takes the node from (250, 300) to (260.5, 290). The
    // logged vector is that position less the offset (50, 0) given above.
    EXPECT_EQ(node->getPosition(), Vec2(260.5f, 290));
    EXPECT_TRUE(capture.contains("Vec2(210.50f, 290.00f)"));
    // Unchanged since the first tap: in debug mode the node swallows the drag.
    EXPECT_EQ(floorPhases, (std::vector<int>{0, 2}));
}

TEST_F(NodeHelperStageTest, DebugRectScaleAndEnterAnswerTaps) {
    helper()->debugRect(Rect(10, 20, 100, 50));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    helper()->setDebugModel(true);
    helper()->debugRect(Rect(10, 20, 100, 50));
    ASSERT_EQ(scene_->getChildrenCount(), 1u);
    // The box is drawn above ordinary content, so it can be seen and dragged there.
    EXPECT_EQ(scene_->getChildren()[0]->getLocalZOrder(), 65534);
    LogCapture capture;
    touch(TouchPhase::Began, {20, 30});
    touch(TouchPhase::Moved, {25, 35});
    touch(TouchPhase::Ended, {25, 35});
    // The origin moves with the finger by (5, 5), from (10, 20) to (15, 25), and the size stays.
    // The line is logged as code that can be pasted.
    EXPECT_TRUE(capture.contains("Rect(15.0, 25.0, 100.0, 50.0);"));

    Node* model = Node::create();
    model->setContentSize(Size(200, 100));
    model->setPosition(300, 600);
    scene_->addChild(model);
    helper()->debugScale(model, 0.25f);
    // A tap right of the model's middle enlarges it by the step, and one to the left shrinks it.
    // The point is converted anew for each tap because the previous one changed the scale and so
    // the place on screen.
    tap(model->convertToWorldSpace(Vec2(135, 50)));
    EXPECT_FLOAT_EQ(model->getScaleX(), 1.25f);
    EXPECT_TRUE(capture.contains("scaleX:1.250000, scaleY:1.250000"));
    tap(model->convertToWorldSpace(Vec2(65, 50)));
    tap(model->convertToWorldSpace(Vec2(65, 50)));
    // Starting from 1.25, two steps of 0.25 down give 0.75.
    EXPECT_FLOAT_EQ(model->getScaleX(), 0.75f);

    int entered = 0;
    Node* door = Node::create();
    scene_->addChild(door);
    helper()->debugEnter(Vec2(500, 100), door, [&entered] { ++entered; });
    tap({540, 140});
    // The first tap is 40 to the right and 40 up from the given point and enters. This one is 60
    // to the right and lies beyond the touch area.
    tap({560, 100});
    EXPECT_EQ(entered, 1);
}

// --- Bones and capture, drawn ----------------------------------------------------------------

class NodeHelperDrawingTest : public testing_support::RenderingTest {
protected:
    void SetUp() override {
        RenderingTest::SetUp();
        FileUtils::getInstance()->reset();
        // Set before the armature is loaded below, so that its relative picture paths are looked
        // up in the test's own folder.
        FileUtils::getInstance()->setAssetRoot(folder_.string());
        ArmatureDataManager::getInstance()->reset();
        solid("red.png", Color4B::RED);
        solid("green.png", Color4B::GREEN);
        solid("blue.png", Color4B::BLUE);
        // Top half red, bottom half blue.
        testing_support::writePicture(folder_ / "split.png", 40, 40,
                                      [](int, int y) { return y < 20 ? Color4B::RED : Color4B::BLUE; });
        std::ofstream(folder_ / "doll.ExportJson") << R"({"armatures":[{"name":"doll","bones":[
            {"name":"hat","x":200,"y":300,"displays":[{"type":"image","path":"red.png"}]},
            {"name":"bare","x":400,"y":300}]}]})";
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("doll.ExportJson"));
        doll_ = Armature::create("doll");
        ASSERT_TRUE(doll_);
        scene()->addChild(doll_.get());
    }
    void TearDown() override {
        doll_ = nullptr;
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        RenderingTest::TearDown();
    }
    void solid(const char* name, Color4B color) {
        testing_support::writePicture(folder_ / name, 40, 40, [color](int, int) { return color; });
    }
    // Draws a new frame for each question, so a change made just before is already in the picture.
    Color4B shownAt(float x, float y) { return at(*drawFrame(), x, y); }

    RefPtr<Armature> doll_;
};

TEST_F(NodeHelperDrawingTest, ChangeBoneSkinReplacesOrAddsThePicture) {
    EXPECT_TRUE(testing_support::colorNear(shownAt(200, 300), Color4B::RED));
    // The skin is given as a file name here and as a finished sprite further down. "hat" already
    // shows a picture that gets replaced, while "bare" starts without any display.
    helper()->changeBoneSkin(doll_.get(), "hat", "green.png");
    EXPECT_TRUE(testing_support::colorNear(shownAt(200, 300), Color4B::GREEN));
    // A bone without a skin gets the sprite as its display.
    helper()->changeBoneSkin(doll_.get(), "bare", Sprite::create("blue.png"));
    EXPECT_TRUE(testing_support::colorNear(shownAt(400, 300), Color4B::BLUE));
}

// Covers a missing picture, a null sprite, an unknown bone and a null armature. None of them may
// alter what is drawn, and "bare" must not be left with an empty display.
TEST_F(NodeHelperDrawingTest, FailedSkinChangesLeaveTheBoneAsItWas) {
    LogCapture capture;
    helper()->changeBoneSkin(doll_.get(), "hat", "absent.png");
    EXPECT_TRUE(capture.contains("absent.png"));
    // The cast picks the overload that takes a sprite, since a bare null could also stand for the
    // file name.
    helper()->changeBoneSkin(doll_.get(), "hat", static_cast<Sprite*>(nullptr));
    helper()->changeBoneSkin(doll_.get(), "bare", static_cast<Sprite*>(nullptr));
    helper()->changeBoneSkin(doll_.get(), "nose", "green.png");
    helper()->changeBoneSkin(nullptr, "hat", "green.png");
    EXPECT_TRUE(capture.contains("The Armature is nullptr"));
    EXPECT_TRUE(testing_support::colorNear(shownAt(200, 300), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(shownAt(400, 300), Color4B::BLACK));
    EXPECT_EQ(doll_->getBone("bare")->getDisplayManager()->getDisplayCount(), 0);
}

// Showing a bone has to bring back full opacity and not merely undo the hide, because the display
// or the bone may have been faded to 0 beforehand.
TEST_F(NodeHelperDrawingTest, HiddenBonesShowAgainAtFullOpacity) {
    struct Case {
        const char* name;
        std::function<void(Bone*)> fadeOut;
    };
    const Case cases[] = {
        {"plain hide", [](Bone*) {}},
        {"display faded to 0 first", [](Bone* bone) { bone->getDisplayRenderNode()->setOpacity(0); }},
        {"bone faded to 0 first", [](Bone* bone) { bone->setOpacity(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bone* hat = doll_->getBone("hat");
        c.fadeOut(hat);
        helper()->hideBone(doll_.get(), "hat");
        EXPECT_TRUE(testing_support::colorNear(shownAt(200, 300), Color4B::BLACK));
        helper()->showBone(doll_.get(), "hat");
        EXPECT_TRUE(testing_support::colorNear(shownAt(200, 300), Color4B::RED));
    }
    LogCapture capture;
    helper()->hideBone(nullptr, "hat");
    helper()->showBone(nullptr, "hat");
    // An unknown bone and a bone without a display are passed over without the armature message,
    // so the count below stays at the two null armature calls.
    helper()->hideBone(doll_.get(), "nose");
    helper()->showBone(doll_.get(), "bare");
    EXPECT_EQ(capture.count("Armature can not be nullptr!"), 2);
}

TEST_F(NodeHelperDrawingTest, BonesBlendPremultiplied) {
    // Starts from another blend mode, so the check can't pass just because the wanted one was
    // already set.
    doll_->setBonesBlendFunc(BlendFunc::ADDITIVE);
    helper()->setBonesBlendFuncAlpha(doll_.get());
    for (const auto& bone : doll_->getBoneList()) {
        EXPECT_EQ(bone->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED) << bone->getName();
    }
    EXPECT_EQ(static_cast<Sprite*>(doll_->getBone("hat")->getDisplayRenderNode())->getBlendFunc(),
              BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(NodeHelperDrawingTest, CaptureDrawsTheNodesCentredAndScaledThenPutsThemBack) {
    LayerColor* backdrop = LayerColor::create(Color4B::BLUE);
    scene()->addChild(backdrop, -1);
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(100, 100);
    sprite->setScale(1.5f, 2.0f);
    scene()->addChild(sprite);
    // Remembered before the capture, which works by temporarily changing anchor, position and
    // scale on the real nodes.
    const Vec2 backdropAnchor = backdrop->getAnchorPoint();

    RefPtr<RenderTexture> picture(helper()->captureScreen({backdrop, sprite}, Size(320, 480)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixelsWide(), 320);
    EXPECT_EQ(picture->getPixelsHigh(), 480);
    RefPtr<Image> image = picture->newImage();
    ASSERT_TRUE(image);
    // Scale max(320 / 640, 480 / 960) = 0.5: the sprite is 20 x 20 in the middle, over the backdrop.
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(160, 240), Color4B::RED));
    // 15 pixels from the middle is outside the 20 x 20 sprite. Had the sprite's own vertical scale
    // of 2 been used, it would reach 20 pixels and this point would be red.
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(160, 225), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(5, 5), Color4B::BLUE));

    EXPECT_EQ(sprite->getPosition(), Vec2(100, 100));
    EXPECT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_EQ(sprite->getScaleY(), 2.0f);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(sprite->isIgnoreAnchorPointForPosition());
    // A layer ignores its anchor when it is placed. If this flag were not put back, the backdrop
    // would shift on the next frame even with its position and anchor restored.
    EXPECT_TRUE(backdrop->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(backdrop->getAnchorPoint(), backdropAnchor);
    EXPECT_EQ(backdrop->getPosition(), Vec2::ZERO);
    // And the scene still draws them where they were.
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 100, 100), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 480), Color4B::BLUE));
}

// A square picture of a tall screen: the scale is the larger ratio, max(300 / 640, 300 / 960),
// every node is drawn centred on its middle whatever its anchor, and each gets back its own anchor,
// position, scale and anchor rule.
TEST_F(NodeHelperDrawingTest, CaptureOfAnotherAspectScalesByTheLargerRatioAndRestoresOffCentreAnchors) {
    LayerColor* backdrop = LayerColor::create(Color4B::BLUE, 640, 960);
    backdrop->setAnchorPoint(Vec2(0.2f, 0.7f));
    backdrop->setPosition(5, 6);
    scene()->addChild(backdrop, -1);
    Sprite* corner = Sprite::create("red.png");
    corner->setAnchorPoint(Vec2::ZERO);
    corner->setPosition(10, 20);
    scene()->addChild(corner);
    Sprite* topRight = Sprite::create("green.png");
    topRight->setAnchorPoint(Vec2(1.0f, 1.0f));
    topRight->setPosition(600, 900);
    topRight->setScale(3.0f);
    // Last in the list, the sprite would cover the middle in green if it were drawn. The red
    // centre checked below shows that a hidden node stays out of the picture.
    topRight->setVisible(false);
    scene()->addChild(topRight);

    RefPtr<RenderTexture> picture(helper()->captureScreen({backdrop, corner, topRight}, Size(300, 300)));
    ASSERT_TRUE(picture);
    RefPtr<Image> image = picture->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 300);
    EXPECT_EQ(image->getHeight(), 300);
    // The 40-point sprite is 18.75 pixels wide around the middle; the 640 x 960 backdrop, 300 x 450
    // around the middle, fills the whole picture.
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(150, 150), Color4B::RED));
    // Half the sprite's width is about 9.4 pixels, so 8 away from the middle is still red and 11
    // away is already backdrop.
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(150 - 8, 150 + 8), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(150 + 11, 150), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(150, 150 - 11), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(1, 1), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(298, 298), Color4B::BLUE));

    EXPECT_EQ(backdrop->getAnchorPoint(), Vec2(0.2f, 0.7f));
    EXPECT_EQ(backdrop->getPosition(), Vec2(5, 6));
    EXPECT_TRUE(backdrop->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(backdrop->getScaleX(), 1.0f);
    EXPECT_EQ(corner->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(corner->getPosition(), Vec2(10, 20));
    EXPECT_EQ(corner->getScaleY(), 1.0f);
    EXPECT_EQ(topRight->getAnchorPoint(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(topRight->getPosition(), Vec2(600, 900));
    EXPECT_EQ(topRight->getScaleX(), 3.0f);
    // The scene still draws them where they were.
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 30, 40), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 60, 70), Color4B::BLUE));
}

// At the screen's own size the scale is 1, so the sprite sits in the middle and the corner is
// untouched. The tolerance of 0 makes sure that it is fully transparent and not almost black.
TEST_F(NodeHelperDrawingTest, CaptureLeavesEmptyAreasTransparent) {
    Sprite* sprite = Sprite::create("green.png");
    scene()->addChild(sprite);
    RefPtr<RenderTexture> picture(helper()->captureScreen({sprite}, Size(640, 960)));
    ASSERT_TRUE(picture);
    RefPtr<Image> image = picture->newImage();
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(320, 480), Color4B::GREEN));
    EXPECT_TRUE(testing_support::colorNear(image->getPixel(10, 10), Color4B(0, 0, 0, 0), 0));
}

TEST_F(NodeHelperDrawingTest, OneNodeCapturedAtItsOwnSizeIsDrawnAtScaleOne) {
    // A 200 x 100 panel: red on its left half, blue on its right half, with a frame position and
    // scale of its own that the capture must not use.
    LayerColor* panel = LayerColor::create(Color4B::RED, 100, 100);
    LayerColor* right = LayerColor::create(Color4B::BLUE, 100, 100);
    right->setPosition(100, 0);
    panel->addChild(right);
    NodeHelper::keepOwnColourAndOpacity(panel);
    // Makes the panel's size equal to the picture asked for below, which is the condition for
    // drawing it at scale 1.
    panel->setContentSize(Size(200, 100));
    panel->setPosition(300, 700);
    panel->setScale(0.75f);
    scene()->addChild(panel);

    // Fitted to the screen, the panel would be scaled by max(200 / 640, 100 / 960) = 0.3125 and
    // come out just 62.5 pixels wide, with wide margins.
    RefPtr<RenderTexture> picture(helper()->captureScreen({panel}, Size(200, 100)));
    ASSERT_TRUE(picture);
    RefPtr<Image> image = picture->newImage();
    ASSERT_TRUE(image);
    // The whole picture is the panel, edge to edge: no margins.
    for (const auto& [x, y, colour] : std::vector<std::tuple<int, int, Color4B>>{{2, 2, Color4B::RED},
                                                                                 {97, 97, Color4B::RED},
                                                                                 {103, 2, Color4B::BLUE},
                                                                                 {197, 97, Color4B::BLUE}}) {
        EXPECT_TRUE(testing_support::colorNear(image->getPixel(x, y), colour)) << x << ", " << y;
    }
    EXPECT_EQ(panel->getScaleX(), 0.75f);
    EXPECT_EQ(panel->getPosition(), Vec2(300, 700));

    // Any other size keeps the screen's fit: 100 x 50 is a sixth of the screen's width ratio.
    RefPtr<RenderTexture> smaller(helper()->captureScreen({panel}, Size(100, 50)));
    ASSERT_TRUE(smaller);
    RefPtr<Image> shrunk = smaller->newImage();
    // The fit is max(100 / 640, 50 / 960), about 0.16, so the panel is some 31 pixels wide in the
    // middle and the corner stays clear.
    EXPECT_TRUE(testing_support::colorNear(shrunk->getPixel(2, 2), Color4B(0, 0, 0, 0), 0));
}

// The result is a new sprite whose real size is the scaled one, 40 * 0.5 = 20, and not a large
// sprite with a scale set. It holds a rendered picture that is upside down until it is flipped.
TEST_F(NodeHelperDrawingTest, ScaleSpriteHoldsTheScaledPictureUnflipped) {
    Sprite* original = Sprite::create("split.png");
    original->setPosition(50, 60);
    scene()->addChild(original);
    Sprite* scaled = helper()->getScaleSprite(original, 0.5f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->getContentSize(), Size(20, 20));
    EXPECT_FALSE(scaled->isFlippedY());
    EXPECT_EQ(original->getPosition(), Vec2(50, 60));
    EXPECT_EQ(original->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Position and anchor are put back after the drawing, but the original keeps the new scale. A
    // caller that goes on using it has to reset that.
    EXPECT_EQ(original->getScaleX(), 0.5f);

    // Its caller flips it to show it upright: red above blue, 20 points tall.
    scaled->setFlippedY(true);
    scaled->setPosition(320, 480);
    scene()->addChild(scaled);
    RefPtr<Image> frame = drawFrame();
    // The sprite covers heights 470 to 490, so 486 is in its upper half, 474 in its lower half and
    // 498 above it.
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 486), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 474), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 498), Color4B::BLACK));

    LogCapture capture;
    // A null sprite gives null back and logs the method's name, so callers have to check the
    // result before adding it to a scene.
    EXPECT_EQ(helper()->getScaleSprite(nullptr, 2.0f), nullptr);
    EXPECT_TRUE(capture.contains("getScaleSprite"));
}

} // namespace
