#include "ToolStage.h"

#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

class ToolTest : public ToolStage {
protected:
    // A plain tool at (200, 400): normal 100 x 100 around it, select 80 x 60 and use 40 x 120
    // centred on it, the use sprite anchored by its corner (drag point (0, 0)).
    Tool* plainTool() {
        Tool* tool = Tool::create(kNormal, kSelect, kUse);
        tool->setPosition(200, 400);
        content->addChild(tool);
        return tool;
    }
    // A hit-test child of 20 x 20 at the tool's point (x, y), at that z.
    engine::Sprite* selfChild(Tool* tool, Vec2 at, int z) {
        engine::Sprite* child = engine::Sprite::create(kSelect);
        child->setScale(0.25f);
        child->setContentSize(engine::Size(20, 20));
        child->setAnchorPoint(Vec2::ZERO);
        child->setPosition(at);
        child->setLocalZOrder(z);
        tool->addSlefChild(child, true);
        return child;
    }
    engine::Touch* touchAt(Vec2 point) {
        engine::Touch* touch = director->getEventDispatcher()->getTouch(7);
        touch->begin(point);
        return touch;
    }
};

TEST_F(ToolTest, CreationLaysOutTheThreeSprites) {
    engine::LogCapture log;
    EXPECT_EQ(Tool::create("", kSelect, kUse), nullptr);
    EXPECT_TRUE(log.contains("normal image shold not be nullptr!"));

    Tool* tool = plainTool();
    EXPECT_EQ(tool->getContentSize(), engine::Size(100, 100));
    EXPECT_EQ(tool->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    for (engine::Sprite* sprite : {tool->getNormalSprite(), tool->getSelectSprite(), tool->getUseSprite()}) {
        EXPECT_EQ(sprite->getPosition(), Vec2(50, 50));
    }
    EXPECT_EQ(tool->getNormalSprite()->getLocalZOrder(), 10);
    EXPECT_EQ(tool->getSelectSprite()->getLocalZOrder(), 20);
    EXPECT_EQ(tool->getUseSprite()->getLocalZOrder(), 30);
    EXPECT_TRUE(tool->getNormalSprite()->isVisible());
    EXPECT_FALSE(tool->getSelectSprite()->isVisible());
    EXPECT_FALSE(tool->getUseSprite()->isVisible());
    EXPECT_EQ(tool->getUseSprite()->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(tool->getResponsePoint(), Vec2(0.5f, 0.5f));

    tool->setToolTag("");
    EXPECT_EQ(tool->getToolTag(), "tag");
    tool->setDragPoint(Vec2(0.5f, 1.0f));
    EXPECT_EQ(tool->getUseSprite()->getAnchorPoint(), Vec2(0.5f, 1.0f));

    // Without a logic the record is only copied.
    ToolBean bean;
    bean.boneName = "{a,b}";
    tool->setLogicData(bean);
    EXPECT_EQ(tool->getToolBean()->boneName, "{a,b}");
    EXPECT_EQ(tool->getLogic(), nullptr);
}

TEST_F(ToolTest, HitTestTriesTheBandsFromTheBottomUp) {
    struct Band {
        const char* name;
        int childZ;
        bool showSelect;
        bool showUse;
        Vec2 point;
        const char* expected; // "child", "normal", "select", "use" or "none"
    };
    // World point (200, 400) is the tool's centre: inside normal, select and the use sprite's
    // corner; the child sits on it too.
    const Vec2 centre(205, 405);
    const std::vector<Band> bands = {
        {"child below normal wins", 5, true, true, centre, "child"},
        {"normal wins over a child between normal and select", 15, true, true, centre, "normal"},
        {"hidden normal lets the child through", 15, true, true, centre, "child+hide-normal"},
        {"select beneath a child above it", 25, true, true, centre, "select+hide-normal"},
        {"use sprite when the others are hidden", 35, false, true, centre, "use+hide-normal"},
        {"a child above the use sprite last", 35, false, false, centre, "child+hide-normal"},
        {"a child at z 1000 never counts", 1000, false, false, centre, "none+hide-normal"},
        {"outside everything", 5, true, true, Vec2(600, 900), "none"},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        Tool* tool = plainTool();
        engine::Sprite* child = selfChild(tool, Vec2(52, 52), band.childZ);
        const std::string expected = band.expected;
        tool->getNormalSprite()->setVisible(expected.find("hide-normal") == std::string::npos);
        tool->getSelectSprite()->setVisible(band.showSelect);
        tool->getUseSprite()->setVisible(band.showUse);
        const bool hit = tool->isTouchTool(touchAt(band.point));
        engine::Node* part = tool->getTouchedPart();
        const std::string what = expected.substr(0, expected.find('+'));
        if (what == "none") {
            EXPECT_FALSE(hit);
            EXPECT_EQ(part, nullptr);
        } else {
            EXPECT_TRUE(hit);
            engine::Node* wanted = what == "child"    ? static_cast<engine::Node*>(child)
                                   : what == "normal" ? tool->getNormalSprite()
                                   : what == "select" ? tool->getSelectSprite()
                                                      : tool->getUseSprite();
            EXPECT_EQ(part, wanted);
        }
        tool->removeFromParent();
    }
}

TEST_F(ToolTest, ScaleRotationParkingAndHiddenAncestorsInTheHitTest) {
    Tool* tool = plainTool();
    // Scaled and turned, the normal sprite is hit by an upright rectangle of its unscaled size
    // from its corner: scaled by 0.2 about its centre and turned 45 degrees, the corner lands at
    // about (185.9, 400).
    tool->getNormalSprite()->setScale(0.2f);
    tool->getNormalSprite()->setRotation(45.0f);
    EXPECT_TRUE(tool->isTouchTool(touchAt(Vec2(280, 490))));
    EXPECT_FALSE(tool->isTouchTool(touchAt(Vec2(190, 395))));
    EXPECT_FALSE(tool->isTouchTool(touchAt(Vec2(180, 450))));

    // The parked tool's use sprite does not count.
    tool->getNormalSprite()->setVisible(false);
    tool->getUseSprite()->setVisible(true);
    const Vec2 onUse(215, 500);
    EXPECT_TRUE(tool->isTouchTool(touchAt(onUse)));
    manager()->enterActive(tool);
    EXPECT_FALSE(tool->isTouchTool(touchAt(onUse)));
    manager()->exitActive();

    // A hidden page refuses the touch even with the sprites shown.
    EXPECT_TRUE(tool->toolTouchBegin(touchAt(onUse), nullptr));
    content->setVisible(false);
    EXPECT_FALSE(tool->toolTouchBegin(touchAt(onUse), nullptr));
    content->setVisible(true);
    tool->setActionLock(true);
    EXPECT_FALSE(tool->toolTouchBegin(touchAt(onUse), nullptr));
    tool->setActionLock(false);
    EXPECT_FALSE(tool->toolTouchBegin(touchAt(Vec2(600, 900)), nullptr));
    EXPECT_EQ(tool->getCurrentTouch(), nullptr);
}

TEST_F(ToolTest, UseSpriteGoesToTheTouchOnlyWithOne) {
    Tool* tool = plainTool();
    tool->moveUseToTouchPos(false);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), Vec2(50, 50));
    tool->setCurrentTouch(touchAt(Vec2(260, 420)));
    tool->moveUseToTouchPos(true);
    seconds(0.1);
    EXPECT_NE(tool->getUseSprite()->getPosition(), Vec2(110, 70));
    seconds(0.3);
    EXPECT_EQ(tool->getUseSprite()->getPosition(), Vec2(110, 70));
    EXPECT_EQ(tool->getActionPos(), Vec2(260, 420)); // action point (0, 0): the sprite's corner
}

} // namespace
