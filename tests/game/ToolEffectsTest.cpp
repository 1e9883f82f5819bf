/*
 * Runs the tool effects by name and checks where they leave a tool's three sprites, whether they
 * lock the tool meanwhile and whether it ends as the manager's active tool. Most effects are
 * covered by a table: a tool is put in a used state, the effect runs, and the result is read at
 * 0.1 s and 1.0 s. Further tests cover the starting layouts that become the saved origins, the
 * timing of repeating motions, and whole sequences driven by touches. Origins must be saved before
 * the sprites are moved, because the returning effects bring them back there.
 */
#include "ToolStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

// Real opacities run from 0 to 255, so -1 cannot be mistaken for an expected one.
constexpr int kAny = -1;
const Vec2 kOrigin(50, 50);
// Where the tool's sprites stand before the effect: as a drag leaves them.
const Vec2 kNormalAt(40, 40);
const Vec2 kSelectAt(30, 80);
const Vec2 kUseAt(80, 30);
// The touch, in the tool's space (world (260, 420)); the screen centre in the tool's space.
const Vec2 kTouch(110, 70);
// Tool space starts at world (150, 350), since (110, 70) is world (260, 420). The centre is
// therefore world (320, 480).
const Vec2 kScreenCentre(170, 130);
// A value between the extremes shows whether an effect left the opacity alone, faded it out or
// restored it to 255.
constexpr uint8_t kStartOpacity = 120;

class ToolEffectsTest : public ToolStage {
protected:
    // A tool at (200, 400) whose origins are all (50, 50), then put in a used state: the three
    // sprites shown at opacity 120 away from their origins, the select turned 15 and the use 30,
    // the current touch at kTouch.
    Tool* usedTool(bool withTouch = true) {
        Tool* tool = Tool::create(kNormal, kSelect, kUse);
        tool->setPosition(200, 400);
        content->addChild(tool);
        // The origins are saved while the sprites still stand at (50, 50). Saved after the placing
        // below, they would be the dragged positions, and a return could not be told from no
        // movement.
        tool->saveOriginPos();
        auto place = [](engine::Sprite* sprite, Vec2 at, float rotation) {
            sprite->setVisible(true);
            sprite->setOpacity(kStartOpacity);
            sprite->setPosition(at);
            sprite->setRotation(rotation);
        };
        place(tool->getNormalSprite(), kNormalAt, 0);
        place(tool->getSelectSprite(), kSelectAt, 15);
        place(tool->getUseSprite(), kUseAt, 30);
        if (withTouch) {
            // The touch belongs to the dispatcher. It begins at a world position, so the tool
            // space point is converted first.
            engine::Touch* touch = director->getEventDispatcher()->getTouch(3);
            touch->begin(tool->convertToWorldSpace(kTouch));
            tool->setCurrentTouch(touch);
        }
        return tool;
    }
    // Looks the effect up in the factory and executes it once; movements then play out as the
    // stage's time advances. The assertion leaves only this helper, so after an unknown name the
    // caller goes on with an unchanged tool.
    static void run(const std::string& name, Tool* tool, bool touchActive) {
        engine::RefPtr<Effect> effect = RuntimeFactory::getInstance()->getEffectByName(name);
        ASSERT_NE(effect, nullptr) << name;
        effect->execute(tool, touchActive);
    }
};

struct SpriteEnd {
    bool visible;
    int opacity; // kAny: not checked (a blink)
};

// One run of an effect: the first fields set up the tool, the rest say how it must end. The
// defaults describe the used tool untouched, so a row names just what its effect changes, and a
// row with no changes states that the effect does nothing.
struct EffectCase {
    const char* name;
    bool parked = false;      // the tool is the manager's active tool before the run
    bool touchActive = false; // the flag the effect is given
    bool withTouch = true;
    bool hideUse = false;
    SpriteEnd n{true, kStartOpacity};
    SpriteEnd s{true, kStartOpacity};
    SpriteEnd u{true, kStartOpacity};
    Vec2 normalPos = kNormalAt;
    Vec2 selectPos = kSelectAt;
    Vec2 usePos = kUseAt;
    float useRotation = 30.0f;
    // NAN works as a marker because it equals no number, itself included; the check has to use
    // std::isnan.
    float selectRotation = 15.0f; // NAN: a wobble, not checked
    // The lock is expected at 0.1 s for effects that are still moving a sprite, and must be gone
    // by 1.0 s.
    bool lockedAt0_1 = false;
    bool lockedAt1_0 = false;
    bool activeAfter = false;
};

EffectCase row(const char* name) {
    EffectCase c;
    c.name = name;
    return c;
}

// Builds the table in order. The variable c is reused, and assigning row() resets its fields, so
// without it a row would inherit the settings of the one before. add takes a copy, so later
// changes to c do not reach stored rows.
std::vector<EffectCase> stageCases() {
    // Hidden means switched off with its opacity untouched, while faded means still visible at
    // opacity 0. The two look alike on screen but need different steps to undo.
    const SpriteEnd hidden{false, kStartOpacity};
    const SpriteEnd full{true, 255};
    const SpriteEnd faded{true, 0};
    // This is 20 above the origin, where the select sprite stops before it wobbles.
    const Vec2 raised(50, 70);
    std::vector<EffectCase> cases;
    auto add = [&cases](EffectCase c) { cases.push_back(c); };
    EffectCase c;

    // Before family.
    add(row("BeforeEffect_None"));
    for (const char* name : {"Before_1", "Before_2"}) {
        c = row(name), c.n = hidden, c.selectPos = raised, c.selectRotation = NAN, c.usePos = kTouch;
        add(c);
    }
    c = row("BeforeEffect_3"), c.n = hidden;
    add(c);
    c = row("Before_3"), c.n = {true, 150};
    add(c);
    // With the touch flag set the same effect changes nothing; without it, the normal sprite goes
    // to opacity 150.
    c = row("Before_3"), c.touchActive = true;
    add(c);
    c = row("BeforeNext"), c.n = hidden, c.s = {true, 160};
    add(c);

    // Using family.
    c = row("Using_1"), c.n = hidden, c.s = hidden, c.usePos = kTouch;
    add(c);
    c = row("Using_2"), c.n = full, c.s = hidden, c.usePos = kTouch;
    add(c);
    c = row("Using_3"), c.n = hidden, c.selectPos = raised, c.selectRotation = NAN, c.usePos = kTouch;
    c.activeAfter = true;
    add(c);
    c = row("Using_3"), c.parked = true, c.touchActive = true, c.activeAfter = true; // stays parked
    add(c);
    c = row("Using_4"), c.n = full, c.usePos = kTouch, c.useRotation = -90;
    add(c);
    // Without a current touch there is no point to move to, so the use sprite stays at its
    // starting place and still takes its new angle.
    c = row("Using_4"), c.n = full, c.withTouch = false, c.useRotation = -90; // only turns
    add(c);
    c = row("Using_5"), c.n = full, c.usePos = kTouch, c.useRotation = -45;
    add(c);
    c = row("Using_6"), c.n = hidden, c.s = hidden, c.usePos = kTouch, c.useRotation = -45;
    add(c);
    c = row("UsingShadow_3"), c.s = faded, c.usePos = kTouch, c.useRotation = -45;
    add(c);
    c = row("UsingShadow_4"), c.n = faded, c.s = hidden, c.u = full, c.usePos = kTouch;
    add(c);
    c = row("UsingShadow_4"), c.n = faded, c.s = hidden, c.u = full, c.withTouch = false;
    add(c);
    c = row("UsingShadow_5"), c.s = faded, c.u = full, c.usePos = kTouch;
    add(c);
    c = row("UsingShadow_6"), c.s = faded, c.usePos = kTouch, c.useRotation = 45;
    add(c);
    c = row("UsingShadow_7"), c.n = faded, c.s = hidden, c.usePos = kTouch, c.useRotation = -45;
    add(c);
    c = row("UsingShadow_8"), c.n = faded, c.s = hidden, c.usePos = kTouch, c.useRotation = 45;
    add(c);
    c = row("UsingShadow_9"), c.n = faded, c.s = hidden, c.usePos = kTouch, c.useRotation = -120;
    add(c);
    // The use sprite goes to the middle of the screen instead of to the touch, and the tool
    // becomes active.
    c = row("UsingShadow_10"), c.n = faded, c.normalPos = Vec2(50, 45), c.selectPos = Vec2(50, 90);
    c.selectRotation = NAN, c.usePos = kScreenCentre, c.activeAfter = true;
    add(c);
    c = row("UsingShadow_11"), c.s = faded, c.usePos = kTouch, c.useRotation = -90;
    add(c);

    // Click family.
    for (const char* name : {"Click_1", "Click_4"}) {
        c = row(name), c.n = full, c.usePos = kOrigin, c.lockedAt0_1 = true;
        add(c);
        // The hop belongs to the use sprite. When that is hidden it is not moved to its origin
        // either, so its expected position stays the starting one.
        c = row(name), c.n = full, c.hideUse = true, c.u = hidden; // nothing hops, no lock
        add(c);
    }
    c = row("Click_2"), c.n = full, c.s = hidden, c.selectPos = kOrigin, c.lockedAt0_1 = true;
    add(c);
    c = row("Click_3"), c.n = full;
    add(c);
    c = row("ClickShadow_1"), c.n = full, c.normalPos = kOrigin, c.selectPos = kOrigin, c.lockedAt0_1 = true;
    add(c);
    c = row("ClickShadow_2"), c.n = full, c.usePos = kOrigin, c.selectPos = kOrigin, c.lockedAt0_1 = true;
    add(c);
    c = row("ClickShadow_2"), c.n = full, c.hideUse = true, c.u = hidden;
    add(c);
    c = row("ClickShadow_3"), c.n = full, c.selectPos = kOrigin, c.lockedAt0_1 = true;
    add(c);

    // After family.
    c = row("After_4"), c.s = hidden, c.u = hidden, c.selectPos = kOrigin, c.selectRotation = 0,
    c.usePos = kOrigin;
    add(c);
    c = row("After_4"), c.parked = true, c.activeAfter = true; // a parked tool stays parked
    add(c);
    c = row("After_1"), c.s = hidden, c.u = hidden, c.selectPos = kOrigin, c.selectRotation = 0,
    c.usePos = kOrigin;
    c.lockedAt0_1 = true;
    add(c);
    c = row("After_2"), c.u = hidden, c.usePos = kOrigin, c.lockedAt0_1 = true;
    add(c);
    c = row("After_3"), c.n = full, c.usePos = kOrigin;
    add(c);
    c = row("After_5"), c.n = full, c.usePos = kOrigin, c.useRotation = 0, c.lockedAt0_1 = true;
    add(c);
    // This differs from After_5 in one respect: the use sprite is hidden once it is home.
    c = row("After_6"), c.n = full, c.u = hidden, c.usePos = kOrigin, c.useRotation = 0, c.lockedAt0_1 = true;
    add(c);
    c = row("AfterShadow_1"), c.n = full, c.s = full, c.u = hidden, c.usePos = kOrigin, c.useRotation = 0;
    c.lockedAt0_1 = true;
    add(c);
    c = row("AfterShadow_2"), c.n = full, c.u = hidden, c.normalPos = kOrigin, c.selectPos = kOrigin;
    c.selectRotation = 0, c.usePos = kOrigin;
    add(c);
    c = row("AfterShadow_2"), c.parked = true, c.activeAfter = true;
    add(c);
    c = row("AfterShadow_4"), c.n = full, c.s = full, c.usePos = kOrigin, c.useRotation = 0,
    c.lockedAt0_1 = true;
    add(c);
    // The normal sprite is left blinking, so its opacity depends on the moment. The select sprite
    // is hidden with its opacity restored to 255, ready to be shown again.
    c = row("AfterNext"), c.n = {true, kAny}, c.s = {false, 255};
    add(c);
    return cases;
}

void expectSprite(const char* which, engine::Sprite* sprite, const SpriteEnd& end, Vec2 position) {
    SCOPED_TRACE(which);
    EXPECT_EQ(sprite->isVisible(), end.visible);
    if (end.opacity != kAny) {
        EXPECT_EQ(sprite->getOpacity(), end.opacity);
    }
    EXPECT_NEAR(sprite->getPositionX(), position.x, 0.01);
    EXPECT_NEAR(sprite->getPositionY(), position.y, 0.01);
}

TEST_F(ToolEffectsTest, StageEffectsEndWhereTheirTablesSay) {
    for (const EffectCase& c : stageCases()) {
        SCOPED_TRACE(std::string(c.name) + (c.parked ? " parked" : "") +
                     (c.touchActive ? " touch-active" : "") + (c.withTouch ? "" : " no touch") +
                     (c.hideUse ? " use hidden" : ""));
        Tool* tool = usedTool(c.withTouch);
        // usedTool shows all three sprites, so the use sprite can be hidden only after it has
        // returned.
        tool->getUseSprite()->setVisible(!c.hideUse);
        if (c.parked) {
            // Parking comes before the run, because some effects choose what to do by whether the
            // tool is already active.
            manager()->enterActive(tool);
        }
        run(c.name, tool, c.touchActive);
        seconds(0.1);
        EXPECT_EQ(tool->isActionLock(), c.lockedAt0_1) << "at 0.1 s";
        seconds(0.9);
        EXPECT_EQ(tool->isActionLock(), c.lockedAt1_0) << "at 1.0 s";
        expectSprite("normal", tool->getNormalSprite(), c.n, c.normalPos);
        expectSprite("select", tool->getSelectSprite(), c.s, c.selectPos);
        expectSprite("use", tool->getUseSprite(), c.u, c.usePos);
        EXPECT_NEAR(tool->getUseSprite()->getRotation(), c.useRotation, 0.01);
        if (!std::isnan(c.selectRotation)) {
            EXPECT_NEAR(tool->getSelectSprite()->getRotation(), c.selectRotation, 0.01);
        }
        EXPECT_EQ(manager()->isActive(tool), c.activeAfter);
        // The manager must let go of the tool before it is removed, or the next row would start
        // with another tool still active. Stopping the actions ends the wobbles and blinks, which
        // do not finish by themselves.
        manager()->enterActive(nullptr);
        tool->stopToolAction();
        tool->removeFromParent();
    }
}

// No origins are saved by hand here: the effect has to place the sprites and then store those
// places itself. The use sprite is anchored at its corner, so Default_2's (100, 0) puts it against
// the right edge of the 100 wide normal sprite, and Default_3 leaves a gap of 5.
TEST_F(ToolEffectsTest, DefaultEffectsPlaceTheSpritesAndSaveThemAsOrigins) {
    struct DefaultCase {
        const char* name;
        bool n, s, u;
        Vec2 selectPos, usePos;
        Vec2 selectAnchor;
    };
    // Normal 100 x 100, select 80 x 60 (anchor centre), use 40 x 120 (anchor corner).
    const Vec2 mid = Vec2::ANCHOR_MIDDLE;
    const std::vector<DefaultCase> cases = {
        {"Default_1", true, false, false, kOrigin, kOrigin, mid},
        {"Default_2", true, false, true, kOrigin, Vec2(100, 0), mid},
        {"Default_3", true, false, true, kOrigin, Vec2(105, 0), mid},
        {"Default_4", true, false, true, kOrigin, Vec2(30, -10), mid},
        {"DefaultShadow_1", true, true, false, kOrigin, kOrigin, mid},
        {"DefaultShadow_3", true, true, true, kOrigin, Vec2(30, -10), mid},
        {"DefaultShadow_4", true, true, false, kOrigin, kOrigin, mid},
        {"DefaultShadow_6", true, true, true, Vec2(30, -20), Vec2(30, -20), Vec2::ZERO},
        {"DefaultShadow_7", true, true, true, Vec2(50, 70), Vec2(30, 0), mid},
        {"DefaultNext", true, false, false, kOrigin, kOrigin, mid},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tool* tool = Tool::create(kNormal, kSelect, kUse);
        content->addChild(tool);
        run(c.name, tool, false);
        EXPECT_EQ(tool->getNormalSprite()->isVisible(), c.n);
        EXPECT_EQ(tool->getSelectSprite()->isVisible(), c.s);
        EXPECT_EQ(tool->getUseSprite()->isVisible(), c.u);
        EXPECT_EQ(tool->getSelectSprite()->getPosition(), c.selectPos);
        EXPECT_EQ(tool->getUseSprite()->getPosition(), c.usePos);
        EXPECT_EQ(tool->getSelectSprite()->getAnchorPoint(), c.selectAnchor);
        EXPECT_EQ(tool->getUseSprite()->getAnchorPoint(), Vec2::ZERO) << "the use sprite keeps its anchor";
        EXPECT_EQ(tool->getOriginSelect(), c.selectPos);
        EXPECT_EQ(tool->getOriginUse(), c.usePos);
        EXPECT_EQ(tool->getOriginDefault(), kOrigin);
        tool->removeFromParent();
    }
}

TEST_F(ToolEffectsTest, BlinksWobblesAndHopsFollowTheirTimes) {
    Tool* tool = Tool::create(kNormal, kSelect, kUse);
    content->addChild(tool);
    run("DefaultNext", tool, false);
    // Wait 0.25, fade to 25 in 0.85, wait 0.25, fade in in 0.85: the waits hold each end.
    seconds(1.2);
    EXPECT_EQ(tool->getNormalSprite()->getOpacity(), 25);
    seconds(1.1);
    EXPECT_EQ(tool->getNormalSprite()->getOpacity(), 255);

    // Before_1: the select sprite rises for 0.5 s, then wobbles: 15 degrees one second later.
    run("Before_1", tool, false);
    seconds(0.5 + 1.0);
    EXPECT_NEAR(tool->getSelectSprite()->getRotation(), 15.0, 0.5);
    // The first swing goes from 0 to 15 in one second, and the swing across to -15 covers twice
    // the angle in two.
    seconds(2.0);
    EXPECT_NEAR(tool->getSelectSprite()->getRotation(), -15.0, 0.5);

    // A hop goes up and comes back in 0.5 s.
    tool->getUseSprite()->setVisible(true);
    run("Click_1", tool, false);
    // A quarter of the 0.5 s hop has passed, so the sprite is on its way up. After a further 0.4 s
    // the hop is over and the position must match the origin exactly.
    seconds(0.125);
    EXPECT_GT(tool->getUseSprite()->getPositionY(), tool->getOriginUse().y + 20.0f);
    seconds(0.4);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
}

// Runs a whole use through the manager: a press held for 0.35 s, a drag, and a release that starts
// the way back. The return is still under way 0.5 s after the release and is over by 0.85 s.
TEST_F(ToolEffectsTest, BeforeThenAfterReturnsTheToolAndRefusesTouchesMeanwhile) {
    Tool* tool = Tool::create(kNormal, kSelect, kUse);
    tool->setPosition(200, 400);
    content->addChild(tool);
    tool->setDefaultState(manager()->addDefaultEffect("Default_1"));
    tool->setBeforeState(manager()->addBeforeEffect("Before_1"));
    tool->setUsingState(manager()->addUsingEffect("Using_1"));
    tool->setAfterState(manager()->addAfterEffect("After_1"));
    tool->setClickState(manager()->addClickEffect("Click_1"));
    tool->setLogicCode(manager()->addLogic("OperateLogic"));
    // The tool is registered once its states and logic are set, so the first press finds them in
    // place.
    manager()->registerTool(tool);

    press(Vec2(200, 400));
    seconds(0.35);
    moveTo(Vec2(300, 300));
    release(Vec2(300, 300));
    seconds(0.5);
    press(Vec2(200, 400)); // still returning: refused
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    // The refused touch is ended as well, so the later press starts a fresh one. The refusal
    // neither restarts nor prolongs the return.
    release(Vec2(200, 400));
    seconds(0.35);
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_TRUE(tool->getNormalSprite()->isVisible());
    EXPECT_FALSE(tool->getSelectSprite()->isVisible());
    EXPECT_FALSE(tool->getUseSprite()->isVisible());
    for (engine::Sprite* sprite : {tool->getNormalSprite(), tool->getSelectSprite(), tool->getUseSprite()}) {
        EXPECT_EQ(sprite->getPosition(), kOrigin);
    }
    press(Vec2(200, 400));
    EXPECT_EQ(manager()->getCurrentTool(), tool);
}

TEST_F(ToolEffectsTest, TogglingEffectsParkAndReleaseTheTool) {
    Tool* tool = Tool::create(kNormal, kSelect, kUse);
    content->addChild(tool);
    // The second run below ends the active state by playing this effect, so the tool needs it
    // before then.
    tool->setAfterState(manager()->addAfterEffect("After_3"));
    tool->getUseSprite()->setVisible(true);
    run("UsingShadow_10", tool, false);
    EXPECT_TRUE(manager()->isActive(tool));
    // One second lets the move to the middle of the screen and the normal sprite's fade to 0
    // finish, so the checks below show a real return.
    seconds(1.0);
    // The player touches the parked tool itself: it leaves the active state with its after effect.
    run("UsingShadow_10", tool, false);
    EXPECT_FALSE(manager()->isActive(tool));
    seconds(0.6);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
    EXPECT_EQ(tool->getNormalSprite()->getOpacity(), 255);
}

} // namespace
