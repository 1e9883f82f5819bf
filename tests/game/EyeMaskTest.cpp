/*
 * Checks how eye masks are chosen on a tool, laid on the left or right eye and taken back by a
 * tap. LogicEyeMask_1 holds the eyes and the tools whose masks they wear in static state, which
 * all mask logics share and which lasts until a reset or until the manager is cleared. The tests
 * therefore build a logic first, then drag or tap, and read the outcome from sprite opacity, tool
 * names and the queued events.
 */
#include "LogicStage.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicEyeMask_1.h"

#include <gtest/gtest.h>

using engine::Vec2;
using tooltest::LogicStage;

namespace {

// The eyes are "spot_b" (left, centred at (200, 300)) and "body" (right, at (400, 300)).
class EyeMaskTest : public LogicStage {
protected:
    // The eye state is static and would leak from one test into the next, so it is reset on both
    // sides. Opacity 0 marks an eye that wears no mask.
    void SetUp() override {
        LogicStage::SetUp();
        LogicEyeMask_1::resetEyeState();
        display("spot_b")->setOpacity(0);
        display("body")->setOpacity(0);
    }
    void TearDown() override {
        LogicEyeMask_1::resetEyeState();
        LogicStage::TearDown();
    }
    static void runEffect(const std::string& name, Tool* tool) {
        // The reference keeps the effect alive while it runs. An unknown name fails the test here
        // instead of crashing in execute().
        engine::RefPtr<Effect> effect = RuntimeFactory::getInstance()->getEffectByName(name);
        ASSERT_NE(effect, nullptr) << name;
        effect->execute(tool, false);
    }
};

TEST_F(EyeMaskTest, MaskLaidOnAnEyeComesBackWithATapAndTheStateEndsWithTheVisit) {
    makeLogic("LogicEyeMask_1", bean("{spot_b,body}"));
    runEffect("DefaultEyeMask_1", tool);
    EXPECT_EQ(LogicEyeMask_1::leftBoneName(), "spot_b");
    // A 40 x 40 display centred at (200, 300) has its lower-left corner at (180, 280).
    EXPECT_EQ(LogicEyeMask_1::leftBoundingBox(), engine::Rect(180, 280, 40, 40));
    ASSERT_NE(LogicEyeMask_1::eyeNode(true), nullptr);
    EXPECT_EQ(LogicEyeMask_1::eyeNode(true)->getParent(), manager());

    // The player took the left mask and drags it onto the right eye.
    tool->setName("LeftEyeMask");
    tool->getUseSprite()->setOpacity(255);
    // Laying the mask hands its look over: the eye's display takes the tool's name and becomes
    // opaque, while the tool's own sprite is hidden.
    logic->touchMove({400, 300}, {401, 300});
    EXPECT_EQ(display("body")->getName(), "LeftEyeMask");
    EXPECT_EQ(display("body")->getOpacity(), 255);
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 0);
    EXPECT_EQ(LogicEyeMask_1::rightTool(), tool);
    // The same move again adds no second event, so the queue still holds just the one from the
    // first.
    logic->touchMove({400, 300}, {401, 300});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done body"}))
        << "a worn eye takes no second mask";

    // A tap on the right eye gives the left mask back.
    tool->setName("");
    tap({400, 300});
    EXPECT_EQ(display("body")->getOpacity(), 0);
    EXPECT_EQ(tool->getName(), "LeftEyeMask");
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 255);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done body"}));
    tap({400, 300});
    tap({200, 300});
    EXPECT_TRUE(takeEvents().empty()) << "nothing lies there now";

    // The visit ends: the eye nodes leave the manager and the eyes are forgotten.
    engine::RefPtr<engine::Node> node(LogicEyeMask_1::eyeNode(true));
    LogicEyeMask_1::resetEyeState();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(LogicEyeMask_1::leftBoneName().empty());
    EXPECT_EQ(LogicEyeMask_1::rightTool(), nullptr);
}

TEST_F(EyeMaskTest, ClearingTheManagerEndsTheVisitAndANewLayerStartsAnother) {
    makeLogic("LogicEyeMask_1", bean("{spot_b,body}"));
    engine::RefPtr<engine::Node> old(LogicEyeMask_1::eyeNode(false));
    tool->getUseSprite()->setOpacity(255);
    logic->touchMove({400, 300}, {401, 300});
    ASSERT_EQ(LogicEyeMask_1::rightTool(), tool);
    // No explicit reset is made here: clearing the manager alone has to end the visit, and a point
    // on the former right eye then lies in no rectangle.
    manager()->clear(true);
    EXPECT_TRUE(LogicEyeMask_1::leftBoneName().empty()) << "forgotten as the nodes leave the stage";
    EXPECT_EQ(LogicEyeMask_1::rightTool(), nullptr);
    EXPECT_EQ(LogicEyeMask_1::isInRect({400, 300}), "no_rect");
    engine::Layer* next = engine::Layer::create();
    scene()->addChild(next);
    // The manager needs a layer again before a new logic can hang its eye nodes on it.
    manager()->registerManager(next, 50);
    makeLogic("LogicEyeMask_1", bean("{spot_a,face}"));
    EXPECT_EQ(LogicEyeMask_1::leftBoneName(), "spot_a");
    EXPECT_EQ(old->getParent(), nullptr) << "the old eye nodes left the manager";
    EXPECT_EQ(LogicEyeMask_1::eyeNode(true)->getParent(), manager());
}

TEST_F(EyeMaskTest, TwoMaskToolsShareTheEyesAndEachTakesBackOnlyItsOwnMask) {
    makeLogic("LogicEyeMask_1", bean("{spot_b,body}"));
    Tool* first = tool;
    engine::RefPtr<OperateLogic> firstLogic = logic;
    engine::Node* leftNode = LogicEyeMask_1::eyeNode(true);
    // With the field emptied, makeLogic gives a second tool instead of using the first again.
    tool = nullptr;
    // The second tool lists other bones: the eyes of the first stay.
    makeLogic("LogicEyeMask_1", bean("{spot_a,face}"));
    Tool* second = tool;
    ASSERT_NE(first, second);
    EXPECT_EQ(LogicEyeMask_1::eyeNode(true), leftNode);
    EXPECT_EQ(LogicEyeMask_1::leftBoneName(), "spot_b");
    // A second pair of eye nodes would make this 4.
    int eyeNodes = 0;
    for (engine::Node* child : manager()->getChildren()) {
        eyeNodes += child->getLocalZOrder() == LogicEyeMask_1::kEyeNodeZOrder ? 1 : 0;
    }
    EXPECT_EQ(eyeNodes, 2);

    // A right mask may lie on the left eye: the name tells which mask it is, not which eye wears
    // it.
    second->setName("RightEyeMask");
    second->getUseSprite()->setOpacity(255);
    logic->touchMove({200, 300}, {201, 300});
    EXPECT_EQ(LogicEyeMask_1::leftTool(), second);
    EXPECT_EQ(display("spot_b")->getName(), "RightEyeMask");
    // The event of laying the mask is dropped, so that only those of the tap are compared.
    takeEvents();
    eventTools.clear();
    // The tap is heard by both logics; only the second one's tool takes its mask back.
    first->getUseSprite()->setOpacity(0);
    tap({200, 300});
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done spot_b"}));
    EXPECT_EQ(eventTools, (std::vector<Tool*>{second}));
    EXPECT_EQ(second->getUseSprite()->getOpacity(), 255);
    EXPECT_EQ(first->getUseSprite()->getOpacity(), 0);
}

TEST_F(EyeMaskTest, MaskSideIsChosenInTheToolsOwnSpace) {
    tool = Tool::create(kNormal, kSelect, kUse);
    tool->setPosition(300, 100);
    tool->setScale(2.0f);
    content->addChild(tool);
    runEffect("DefaultEyeMask_1", tool);
    engine::Touch* touch = director->getEventDispatcher()->getTouch(3);
    struct Case {
        float x; // in the tool's space; W is 100
        const char* side;
    };
    // The middle of the 100-point width divides the sides, and 50 itself counts as right. At scale
    // 2, a local x of 49.9 is 99.8 world points from the tool's left edge, so a comparison in
    // world points would choose the wrong side.
    for (const Case& c : {Case{10, "LeftEyeMask"}, Case{49.9f, "LeftEyeMask"}, Case{50, "RightEyeMask"}}) {
        touch->begin(tool->convertToWorldSpace({c.x, 50}));
        tool->setCurrentTouch(touch);
        runEffect("UsingEyeMask_1", tool);
        EXPECT_EQ(tool->getName(), c.side) << c.x;
    }
    // The last case took the right mask, so its picture on the tool is hidden.
    EXPECT_EQ(tool->getChildByName("RightEyeMask")->getOpacity(), 0);
    // The taken right mask no longer hops.
    runEffect("ClickEyeMask_1", tool);
    EXPECT_EQ(tool->getChildByName("RightEyeMask")->getNumberOfRunningActions(), 0u);

    tool->setCurrentTouch(nullptr);
    runEffect("UsingLipGross", tool);
    // Both turns are read after 0.3 s, when sprite and tool have each reached their own angle.
    seconds(0.3);
    EXPECT_FLOAT_EQ(tool->getUseSprite()->getRotation(), -135.0f);
    EXPECT_FLOAT_EQ(tool->getRotation(), -45.0f);
}

} // namespace
