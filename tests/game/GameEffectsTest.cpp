/*
 * Runs the tool effects by name on a real tool in a stage and checks where they leave its normal,
 * select and use sprites. A test makes a tool with or without a touch, runs an effect through the
 * factory, lets frames pass so its actions play out, and then compares positions, rotations,
 * opacities and the action lock. Effects build on what earlier ones left on the same tool, so the
 * order of runs within a test matters: a Using effect picks the sprite up and an After effect puts
 * it back.
 */
#include "ToolStage.h"

#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

// The touch, in the tool's space (the tool stands at (200, 400) and is 100 x 100).
const Vec2 kTouch(60, 20);

class GameEffectsTest : public ToolStage {
protected:
    // The touch point is converted while the tool is neither turned nor scaled, so it lies at
    // kTouch in the tool's space until an effect tilts the tool. Without a touch the tool has no
    // current touch set, which sends the effects down their other path.
    Tool* makeTool(bool withTouch = true) {
        Tool* tool = Tool::create(kNormal, kSelect, kUse);
        tool->setPosition(200, 400);
        content->addChild(tool);
        tool->saveOriginPos();
        if (withTouch) {
            engine::Touch* touch = director->getEventDispatcher()->getTouch(3);
            touch->begin(tool->convertToWorldSpace(kTouch));
            tool->setCurrentTouch(touch);
        }
        return tool;
    }
    static void run(const std::string& name, Tool* tool, bool touchActive = false) {
        engine::RefPtr<Effect> effect = RuntimeFactory::getInstance()->getEffectByName(name);
        // A fatal assertion leaves only this helper, so after an unknown name the test fails but
        // carries on with its next line.
        ASSERT_NE(effect, nullptr) << name;
        effect->execute(tool, touchActive);
    }
};

TEST_F(GameEffectsTest, HeldToolsTiltAndAimAndKeepTheTiltAfterwards) {
    struct Case {
        const char* name;
        bool withTouch;
        float useRotation;
        float useScale;
    };
    for (const Case& c :
         {Case{"UsingLipGross", true, 135, 1}, Case{"UsingLipGross", false, -135, 1},
          Case{"UsingShadow_6_Ext", true, 45, 1.3f}, Case{"UsingShadow_6_Ext", false, 45, 1}}) {
        SCOPED_TRACE(std::string(c.name) + (c.withTouch ? " with a touch" : " without"));
        Tool* tool = makeTool(c.withTouch);
        // Kept as a world point because the effect turns and scales the tool, after which kTouch
        // would name a different place on screen.
        const Vec2 finger = tool->convertToWorldSpace(kTouch);
        // Start values unlike the expected -45 and 1, so the checks show that the effect set them.
        tool->setRotation(10);
        tool->setScale(0.5f);
        run(c.name, tool);
        // The touch in the space of the tool as the effect turned it.
        const Vec2 touch = tool->convertToNodeSpace(finger);
        seconds(0.5);
        EXPECT_FLOAT_EQ(tool->getRotation(), -45.0f);
        EXPECT_FLOAT_EQ(tool->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(tool->getUseSprite()->getRotation(), c.useRotation);
        EXPECT_FLOAT_EQ(tool->getUseSprite()->getScale(), c.useScale);
        const Vec2 use = tool->getUseSprite()->getPosition();
        // With a touch the use sprite goes under the finger; without one it belongs at its saved
        // origin.
        const Vec2 expected = c.withTouch ? touch : tool->getOriginUse();
        EXPECT_NEAR(use.x, expected.x, 0.01f);
        EXPECT_NEAR(use.y, expected.y, 0.01f);
        EXPECT_EQ(tool->getSelectSprite()->getOpacity(), 0);
        EXPECT_TRUE(tool->getUseSprite()->isVisible());

        // Put back: only the use sprite turns upright; the tool keeps its tilt.
        run("AfterShadow_4_Ext", tool);
        EXPECT_TRUE(tool->isActionLock());
        seconds(0.1);
        // The lock must outlast the first 0.1 s and be gone by 0.4 s, so the tool stays locked
        // while its sprites are still on their way back.
        EXPECT_TRUE(tool->isActionLock());
        seconds(0.3);
        EXPECT_FALSE(tool->isActionLock());
        EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
        EXPECT_FLOAT_EQ(tool->getUseSprite()->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(tool->getUseSprite()->getScale(), 1.0f);
        EXPECT_EQ(tool->getSelectSprite()->getOpacity(), 255);
        EXPECT_FLOAT_EQ(tool->getRotation(), -45.0f);
    }
}

TEST_F(GameEffectsTest, DefaultsPlaceAndLayerTheSprites) {
    Tool* shadow = makeTool(false);
    shadow->getUseSprite()->setAnchorPoint({0.5f, 0.25f});
    run("DefaultShadow_2", shadow);
    // The anchor sits a quarter of the way up, so y 30 puts the bottom edge at 0 for a sprite 120
    // high.
    EXPECT_EQ(shadow->getUseSprite()->getPosition(), Vec2(100, 30)) << "its bottom on the tool's bottom";
    EXPECT_EQ(shadow->getSelectSprite()->getPosition(), Vec2(100, 30));
    EXPECT_EQ(shadow->getSelectSprite()->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(shadow->getOriginUse(), Vec2(100, 30));

    Tool* gloss = makeTool(false);
    gloss->getSelectSprite()->setAnchorPoint({0, 0});
    gloss->getUseSprite()->setAnchorPoint({0.5f, 0.5f});
    run("DefaultLipGross", gloss);
    // With the anchor in the corner, the position is the tool's centre (50, 50) less half the
    // sprite's size: (10, 20) fits a picture of 80 x 60.
    EXPECT_EQ(gloss->getSelectSprite()->getPosition(), Vec2(10, 20)) << "its centre on the tool's centre";
    EXPECT_EQ(gloss->getUseSprite()->getPosition(), Vec2(50, 50));
    EXPECT_EQ(gloss->getOriginSelect(), Vec2(10, 20));
    // Higher orders draw later, so the select sprite lies at the back, the use sprite in the
    // middle and the normal sprite in front.
    EXPECT_EQ(gloss->getSelectSprite()->getLocalZOrder(), 5);
    EXPECT_EQ(gloss->getUseSprite()->getLocalZOrder(), 10);
    EXPECT_EQ(gloss->getNormalSprite()->getLocalZOrder(), 15);

    Tool* next = makeTool(false);
    run("DefaultNext_Ext", next);
    EXPECT_FALSE(next->getSelectSprite()->isVisible());
    seconds(0.7);
    // The fade is sampled at a frame near its turning point, not exactly on it, hence the
    // tolerance of 8. The blink is dim after 0.7 s and full again at 1.45 s.
    EXPECT_NEAR(next->getNormalSprite()->getOpacity(), 125, 8) << "a softer blink";
    seconds(0.75);
    EXPECT_NEAR(next->getNormalSprite()->getOpacity(), 255, 8);
}

TEST_F(GameEffectsTest, ShadowTenExtParksBesideTheCentreAndLeavesOnASecondRun) {
    Tool* tool = makeTool();
    run("UsingShadow_10_Ext", tool);
    EXPECT_TRUE(manager()->isActive(tool));
    seconds(0.2);
    // (320, 480) is the middle of the 640 x 960 view. The 200 is added after the conversion, so it
    // is measured along the tool's own x axis.
    const Vec2 target = tool->convertToNodeSpace(Vec2(320, 480)) + Vec2(200, 0);
    EXPECT_NEAR(tool->getUseSprite()->getPositionX(), target.x, 0.5f);
    EXPECT_NEAR(tool->getUseSprite()->getPositionY(), target.y, 0.5f);
    seconds(1.3);
    EXPECT_NEAR(tool->getUseSprite()->getRotation(), 0.0f, 0.01f) << "two wiggles and upright again";
    // With the touch on empty space it stays parked; a touch on the tool leaves.
    run("UsingShadow_10_Ext", tool, true);
    EXPECT_TRUE(manager()->isActive(tool));
    run("UsingShadow_10_Ext", tool, false);
    EXPECT_FALSE(manager()->isActive(tool));
}

TEST_F(GameEffectsTest, EyeMaskToolKeepsTwoMasksAndDropsTheHeldCopy) {
    Tool* tool = makeTool(false);
    run("DefaultEyeMask_1", tool);
    auto* left = dynamic_cast<engine::Sprite*>(tool->getChildByName("LeftEyeMask"));
    auto* right = dynamic_cast<engine::Sprite*>(tool->getChildByName("RightEyeMask"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_EQ(left->getPosition(), Vec2(50, 50));
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 0);
    EXPECT_EQ(tool->getSelectSprite()->getOpacity(), 0);

    // Without a touch nothing is taken; the right mask hops while it is there.
    run("UsingEyeMask_1", tool);
    // The tool's name records which mask is held, so an empty name means none was taken.
    EXPECT_TRUE(tool->getName().empty());
    run("ClickEyeMask_1", tool);
    EXPECT_EQ(right->getNumberOfRunningActions(), 1u);
    seconds(0.6);
    EXPECT_EQ(right->getPosition(), Vec2(50, 50));

    // The left mask taken twice: the second run leaves the held copy where it is.
    engine::Touch* touch = director->getEventDispatcher()->getTouch(3);
    // x 20 is left of the tool's middle at 50, and it is the left mask that gets taken.
    touch->begin(tool->convertToWorldSpace({20, 50}));
    tool->setCurrentTouch(touch);
    run("UsingEyeMask_1", tool);
    EXPECT_EQ(tool->getName(), "LeftEyeMask");
    EXPECT_EQ(left->getOpacity(), 0);
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 255);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), Vec2(20, 50));
    // Moved away from the touch at (20, 50), so a second run that placed the copy again would
    // show.
    tool->getUseSprite()->setPosition(30, 70);
    run("UsingEyeMask_1", tool);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), Vec2(30, 70));

    // Dropped off an eye: it falls and fades while the tool's copy comes back.
    engine::LogCapture log;
    run("AfterEyeMask_1", tool);
    // The x logged is the 30 set by hand above, so the effect reports the place where the copy was
    // dropped.
    EXPECT_TRUE(log.contains("use sprite pos is 30.000000"));
    seconds(0.2);
    EXPECT_LT(tool->getUseSprite()->getPositionY(), 70.0f);
    seconds(0.3);
    EXPECT_EQ(left->getOpacity(), 255);
    EXPECT_EQ(tool->getUseSprite()->getOpacity(), 0);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
    EXPECT_FALSE(tool->isActionLock());

    // A mask the logic laid on an eye (the held copy transparent) does not come back.
    left->setOpacity(0);
    run("AfterEyeMask_1", tool);
    // The same half second in which the dropped mask came back, so an opacity still at 0 means it
    // was left out and is not merely late.
    seconds(0.5);
    EXPECT_EQ(left->getOpacity(), 0);
}

} // namespace
