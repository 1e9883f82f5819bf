/*
 * Scripted touches drive the tool manager, and the order in which effects, logic and callbacks
 * fire is compared with a list. The fixture's callbacks and cancel listener write to the same
 * journal as the recording effects and logic, so one list shows how their calls interleave. A test
 * presses, moves or waits, then takes the journal, which also empties it for the next check. The
 * 0.35 s waits lie just past the 0.3 s after which a held touch becomes a use, and moves are set
 * against a threshold of 10 points.
 */
#include "ToolStage.h"

#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

// One scripted input: a touch phase at a point, or a wait.
struct Step {
    // Wait reads only seconds, ExitUse reads neither field, and the four touch kinds read only
    // point.
    enum Kind { Press, Move, Release, Cancel, Wait, ExitUse } kind;
    Vec2 point{};
    double seconds = 0.0;
};

// The journal is compared whole, so an extra entry or a changed order fails the row just as a
// missing entry does.
struct TouchLifeCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> journal;
};

const Vec2 kCentre(200.0f, 400.0f);

class ToolManagerTest : public ToolStage {
protected:
    void SetUp() override {
        // The base set-up comes first because it destroys the previous manager instance and
        // registers a new one. Callbacks set before it would go to the instance about to be
        // destroyed.
        ToolStage::SetUp();
        manager()->setToolBeginCallback([](Tool*) { tooltest::journal().push_back("begin cb"); });
        manager()->setToolMoveCallback([](Tool*) { tooltest::journal().push_back("move cb"); });
        manager()->setToolEndCallback([](Tool*) { tooltest::journal().push_back("end cb"); });
        manager()->setToolClickCallback([](Tool*) { tooltest::journal().push_back("click cb"); });
        // The handler captures this fixture, so the listener is kept for TearDown to remove; left
        // in the dispatcher, it could call into a dead fixture.
        cancelListener_ = director->getEventDispatcher()->addCustomEventListener(
            ToolManager::kCancelEvent, [this](engine::EventCustom* event) {
                cancelled.push_back(static_cast<Tool*>(event->getUserData()));
                tooltest::journal().push_back("cancel event");
            });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(cancelListener_);
        ToolStage::TearDown();
    }

    // Replays the steps with finger 0, the default id of the touch helpers, so a row cannot
    // describe two fingers.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Press:
                press(step.point);
                break;
            case Step::Move:
                moveTo(step.point);
                break;
            case Step::Release:
                release(step.point);
                break;
            case Step::Cancel:
                cancel(step.point);
                break;
            case Step::Wait:
                seconds(step.seconds);
                break;
            case Step::ExitUse:
                manager()->toolExitUse();
                break;
            }
        }
    }

    // Tools named by cancel events, oldest first. Taking the journal does not empty this list.
    std::vector<Tool*> cancelled;

private:
    engine::EventListenerCustom* cancelListener_ = nullptr;
};

TEST_F(ToolManagerTest, TouchLifeRunsEffectsLogicAndCallbacksInOrder) {
    const Vec2 c = kCentre;
    // The two ways into a use differ in order: by time the effect runs before the begin callback
    // ("using", "begin cb"), by distance after it. In the distance row the move to 10 does
    // nothing, the one to 10.5 starts the use, and the one to 30 gives the single "logic move", so
    // the crossing itself is not reported as a move.
    const std::vector<TouchLifeCase> cases = {
        {"tap", {{Step::Press, c}, {Step::Release, c}}, {"before", "logic click", "click cb", "click"}},
        {"small move is still a tap",
         {{Step::Press, c}, {Step::Move, c + Vec2(6, 0)}, {Step::Release, c + Vec2(6, 0)}},
         {"before", "logic click", "click cb", "click"}},
        {"held 0.3 s enters use by time",
         {{Step::Press, c}, {Step::Wait, {}, 0.35}, {Step::Release, c}},
         {"before", "logic down", "using", "begin cb", "logic up", "after", "end cb"}},
        {"exactly 10 points does not start the use",
         {{Step::Press, c}, {Step::Move, c + Vec2(10, 0)}},
         {"before"}},
        {"past 10 points starts the use: callback before effect, then moves reach the logic",
         {{Step::Press, c},
          {Step::Move, c + Vec2(10, 0)},
          {Step::Move, c + Vec2(10.5f, 0)},
          {Step::Move, c + Vec2(30, 0)},
          {Step::Release, c + Vec2(30, 0)}},
         {"before", "logic down", "begin cb", "using", "logic move", "move cb", "logic up", "after",
          "end cb"}},
        {"a cancel before the use still ends it",
         {{Step::Press, c}, {Step::Cancel, c}},
         {"before", "logic up", "after", "end cb"}},
        {"a cancel during the use",
         {{Step::Press, c}, {Step::Wait, {}, 0.35}, {Step::Cancel, c}},
         {"before", "logic down", "using", "begin cb", "logic up", "after", "end cb"}},
        {"a new touch finds the tool left by toolExitUse",
         {{Step::Press, c}, {Step::ExitUse}, {Step::Release, c}, {Step::Press, c}},
         {"before", "after", "cancel event", "after", "before"}},
        {"a touch off every tool is not claimed", {{Step::Press, c + Vec2(200, 0)}}, {}},
    };
    // One tool serves all the rows, so whatever a row leaves behind on it must be undone at the
    // end of the loop body.
    Tool* tool = recordingTool(kCentre);
    for (const TouchLifeCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Drops what creating the tool or resetting after the previous row wrote, so the row sees
        // its own entries alone.
        takeJournal();
        run(row.steps);
        EXPECT_EQ(takeJournal(), row.journal);
        // Each case starts idle.
        release(kCentre + Vec2(400, 400));
        // Passing false keeps the registered tools: the next row picks this tool again without
        // another registerTool call.
        manager()->clear(false);
        manager()->registerManager(content, 50);
        tool->stopToolAction();
    }
}

TEST_F(ToolManagerTest, RegistrationOrderPicksAndTheToolIsLiftedWhileHeld) {
    Tool* first = recordingTool(kCentre);
    Tool* second = recordingTool(kCentre + Vec2(30, 0));
    // The second is drawn above the first; registration order still decides.
    second->setLocalZOrder(7);
    // The second tool already stands at z 7, yet the maximum is still 0: raising a tool after its
    // registration does not change it by itself.
    EXPECT_EQ(manager()->getMaxZ(), 0);
    first->setLocalZOrder(3);
    // The point is 20 right of the first tool's position and 10 left of the second's, within reach
    // of both 100-point-wide pictures and nearer to the second, so neither distance nor drawing
    // order explains the pick.
    press(kCentre + Vec2(20, 0));
    EXPECT_EQ(manager()->getCurrentTool(), first);
    // The maximum is read again after the press, since the lift is measured from the manager's
    // present value and not from the 0 seen above.
    EXPECT_EQ(first->getLocalZOrder(), manager()->getMaxZ() + 1);
    release(kCentre + Vec2(20, 0));
    // The z to restore is the 3 set after registration, so the tool's height has to be remembered
    // at the press.
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
}

TEST_F(ToolManagerTest, UseSpriteFollowsFromTheMoveAfterTheCrossingAndTheLogicGetsResponsePoints) {
    Tool* tool = recordingTool(kCentre);
    press(kCentre);
    moveTo(kCentre + Vec2(12, 0)); // the crossing: the sprite stays
    const Vec2 before = tool->getUseSprite()->getPosition();
    moveTo(kCentre + Vec2(40, 10));
    // The sprite's position is in the tool's own space, so the touch point is converted before
    // comparing.
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->convertToNodeSpace(kCentre + Vec2(40, 10)));
    EXPECT_NE(tool->getUseSprite()->getPosition(), before);
    // Two moves were sent and one arrived, because the first was spent on starting the use. This
    // asserts, as the next lines index the list.
    ASSERT_EQ(tooltest::RecordLogic::moves.size(), 1u);
    // The use sprite's anchor is (0, 0) and the response point its centre (20, 60 of 40 x 120).
    const Vec2 prev = tooltest::RecordLogic::moves[0].prev;
    const Vec2 cur = tooltest::RecordLogic::moves[0].cur;
    // The previous point comes from the crossing, not from the press: x is 200 + 12 + 20 = 232 and
    // y is 400 + 60 = 460. The current point is (260, 470).
    EXPECT_NEAR(prev.x, kCentre.x + 12 + 20, 0.01);
    EXPECT_NEAR(prev.y, kCentre.y + 60, 0.01);
    EXPECT_NEAR(cur.x, kCentre.x + 40 + 20, 0.01);
    EXPECT_NEAR(cur.y, kCentre.y + 10 + 60, 0.01);
}

TEST_F(ToolManagerTest, ParkedActiveToolTakesTouchesOnEmptySpace) {
    Tool* parked = recordingTool(kCentre);
    Tool* other = recordingTool(kCentre + Vec2(200, 0));
    // Makes the tool active without a touch, which is what lets it answer a press far from its
    // picture.
    manager()->enterActive(parked);
    takeJournal();
    tooltest::touchActiveSeen().clear();

    const Vec2 empty(500, 100);
    press(empty);
    EXPECT_EQ(manager()->getCurrentTool(), parked);
    EXPECT_TRUE(manager()->touchActive());
    seconds(0.35);
    release(empty);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"before", "logic down", "using", "begin cb",
                                                       "logic up", "after", "end cb"}));
    // The journal above holds three effect entries, "before", "using" and "after", and each of
    // those effects recorded one flag.
    for (bool flag : tooltest::touchActiveSeen()) {
        EXPECT_TRUE(flag);
    }
    // Ending a use does not end the active state; the tool stays parked for the next touch.
    EXPECT_TRUE(manager()->isActive(parked));

    // Picking another tool ends the parked one first.
    tooltest::touchActiveSeen().clear();
    press(kCentre + Vec2(200, 0));
    // The parked tool gets its logic end and after effect but no end callback and no cancel event,
    // and this happens before the new tool's "before".
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logic up", "after", "before"}));
    EXPECT_FALSE(manager()->isActive(parked));
    EXPECT_EQ(manager()->getCurrentTool(), other);
    // The press landed on the tool itself, so the touch no longer counts as one taken by the
    // active tool.
    EXPECT_FALSE(manager()->touchActive());
}

TEST_F(ToolManagerTest, LockedHiddenAndRefusedTools) {
    Tool* tool = recordingTool(kCentre);
    takeJournal();
    tool->setActionLock(true);
    press(kCentre);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    release(kCentre);
    tool->setActionLock(false);

    // The parent layer is hidden while the tool's own visible flag stays set, so a touch must not
    // go by that flag alone.
    content->setVisible(false);
    press(kCentre);
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    release(kCentre);
    content->setVisible(true);
    // Covers both the locked and the hidden press: neither runs an effect, in contrast to the
    // refusal below.
    EXPECT_TRUE(takeJournal().empty());

    std::vector<Tool*> refused;
    // Returning false turns down a tool that was hit. It is then reported through the not-use
    // callback and gets its after effect, though no "before" ran.
    manager()->setTouchToolCallback([](Tool*) { return false; });
    manager()->setToolNotUseCallback([&refused](Tool* t) { refused.push_back(t); });
    press(kCentre);
    EXPECT_EQ(refused, std::vector<Tool*>{tool});
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"after"});
    EXPECT_FALSE(manager()->isInUse());
}

TEST_F(ToolManagerTest, ASecondFingerNeverDrivesOrEndsTheFirstFingersTool) {
    Tool* first = recordingTool(kCentre);
    Tool* second = recordingTool(kCentre + Vec2(200, 0));
    press(kCentre, 0);
    // Carries the first finger into its use, so the second press interrupts a running use and not
    // a pending tap.
    seconds(0.35);
    takeJournal();

    press(kCentre + Vec2(200, 0), 1);
    // The first tool's use is cut short, its logic hears the end, then the second is picked.
    EXPECT_EQ(cancelled, std::vector<Tool*>{first});
    // A use that is cut short sends the cancel event in place of the end callback.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"cancel event", "logic up", "after", "before"}));
    EXPECT_EQ(manager()->getCurrentTool(), second);

    const Vec2 useBefore = second->getUseSprite()->getPosition();
    // These moves go far past 10 points, so they would start a use of the second tool if the
    // finger id were ignored.
    moveTo(kCentre + Vec2(40, 40), 0);
    moveTo(kCentre + Vec2(80, 80), 0);
    release(kCentre + Vec2(80, 80), 0);
    cancel(kCentre + Vec2(80, 80), 0);
    EXPECT_TRUE(takeJournal().empty());
    EXPECT_EQ(second->getUseSprite()->getPosition(), useBefore);
    EXPECT_EQ(manager()->getCurrentTool(), second);

    // Finger 1 has neither moved nor waited, so its touch still ends as a tap despite the other
    // finger's events.
    release(kCentre + Vec2(200, 0), 1);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logic click", "click cb", "click"}));
}

TEST_F(ToolManagerTest, ClearStopsTheUseTimerAndResetsTheTouchFlags) {
    recordingTool(kCentre);
    // Set by hand so that the check after clear can see it being reset.
    manager()->setToolInScroll(true);
    press(kCentre);
    manager()->enterActive(manager()->getCurrentTool());
    manager()->clear(true);
    EXPECT_EQ(manager()->getParent(), nullptr);
    EXPECT_TRUE(manager()->getTools().empty());
    EXPECT_EQ(manager()->getActiveTool(), nullptr);
    EXPECT_FALSE(manager()->isToolInScroll());
    EXPECT_FALSE(manager()->touchActive());
    EXPECT_FALSE(manager()->isExecuteMove());
    // True here with no tools left, while a refused touch leaves it false, so the flag cannot be
    // read as "a tool is held".
    EXPECT_TRUE(manager()->isInUse());

    // The next scene's manager hears no timer of the last one.
    takeJournal();
    // The manager goes back into the layer before the wait; 0.5 s then outlasts the 0.3 s that a
    // surviving timer would need.
    manager()->registerManager(content, 50);
    seconds(0.5);
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(ToolManagerTest, ACutShortUseStopsTheLoopSound) {
    file("sound/loop.mp3", "");
    // Uses the plain logic instead of the recording one; this test looks at the audio backend and
    // not at the journal.
    Tool* tool = recordingTool(kCentre, "OperateLogic");
    ToolBean bean;
    bean.soundLoop = "sound/loop.mp3";
    tool->setLogicData(bean);
    auto* audio = engine::AudioEngine::getInstance()->getRecordingBackend();
    using State = engine::RecordingAudioBackend::EffectState;

    press(kCentre, 0);
    seconds(0.35);
    ASSERT_EQ(audio->effectsIn(State::Playing).size(), 1u);
    // A second finger anywhere cuts the first finger's use short.
    press(Vec2(600, 50), 1);
    EXPECT_TRUE(audio->effectsIn(State::Playing).empty());
    // An id of 0 means that no loop sound is held, so a later stop has nothing stale to act on.
    EXPECT_EQ(tool->getLogic()->getLoopSoundId(), 0u);

    // So does leaving the scene with the finger down.
    release(Vec2(600, 50), 1);
    press(kCentre, 2);
    seconds(0.35);
    ASSERT_EQ(audio->effectsIn(State::Playing).size(), 1u);
    manager()->clear(true);
    EXPECT_TRUE(audio->effectsIn(State::Playing).empty());
}

TEST_F(ToolManagerTest, BadEffectsAndLogicsAreLoggedAndSkipped) {
    engine::LogCapture log;
    // Built by hand, since recordingTool would give it working effects and a logic.
    Tool* tool = Tool::create(kNormal, kSelect, kUse);
    content->addChild(tool);
    tool->setDefaultState(manager()->addDefaultEffect("none"));
    tool->setLogicCode(manager()->addLogic("NoSuchLogic"));
    manager()->registerTool(tool);
    EXPECT_TRUE(log.contains("无效果"));
    EXPECT_EQ(tool->getLogic(), nullptr);

    manager()->executeEffect(tool, 99, manager()->getAfterNames(), false);
    EXPECT_TRUE(log.contains("无效的效果下标:99"));
    // A name without a registered class still gets an index, so a typing error shows up as a
    // missing effect and not as an invalid index.
    const int32_t misspelt = manager()->addAfterEffect("After_l");
    manager()->executeEffect(tool, misspelt, manager()->getAfterNames(), false);
    EXPECT_TRUE(log.contains("没有找到名为After_l的效果"));
    // A logic name in an effect column is no effect.
    const int32_t logicAsEffect = manager()->addAfterEffect("OperateLogic");
    manager()->executeEffect(tool, logicAsEffect, manager()->getAfterNames(), false);
    EXPECT_TRUE(log.contains("没有找到名为OperateLogic的效果"));
    // An index below zero is answered with null and a log line, so callers have to expect null.
    EXPECT_EQ(manager()->getLogic(-1), nullptr);
    EXPECT_TRUE(log.contains("无效的逻辑处理下标:-1"));

    // The same name keeps its index across scenes.
    manager()->clear(true);
    // The name table outlives clear(true), so indices already stored in tools stay valid after a
    // scene change.
    EXPECT_EQ(manager()->addAfterEffect("After_l"), misspelt);

    Tool* orphan = Tool::create(kNormal, "", "");
    // Follows the clear above on purpose: without a registered manager the tool is logged and not
    // added to the list.
    manager()->registerTool(orphan);
    EXPECT_TRUE(log.contains("ToolManager 未注册..."));
    EXPECT_TRUE(manager()->getTools().empty());
}

} // namespace
