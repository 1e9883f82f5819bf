/*
 * Puts nail decorations on a plain layer and plays fingers on them to check dragging, pinching,
 * picking up and dropping. One finger drags and two scale and turn, while the static flag
 * isHasDecoSelect, shared by all decorations, lets a single one be held at a time. Lifting the
 * last finger ends the hold, hides the highlight and then reports a decoration that lies outside
 * its active area through dropOutsideCallback. Touches that no decoration takes reach a listener
 * placed behind them, whose counter shows what was let through.
 */
#include "Classes/components/NailDecoSprite.h"

#include "WidgetStageFixture.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Layer.h"

using namespace engine;

namespace {

const Color4B kDeco(40, 200, 60, 255);

// Decorations 100 x 100 on a plain layer; the active area is x 120..520, y 280..680. A listener
// after every node's counts the touches nobody swallowed.
class NailDecoSpriteTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        WidgetStageFixture::SetUp();
        // The flag is static, so a hold left by an earlier test would keep decorations here from
        // being picked up.
        NailDecoSprite::isHasDecoSelect = false;
        picture("deco/star.png", 100, 100, kDeco);
        board = Layer::create();
        scene()->addChild(board);
        below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(below.get(), 10);
    }

    void TearDown() override {
        // The listener's callback captures this fixture, so it must leave the dispatcher before
        // the fixture is destroyed.
        director->getEventDispatcher()->removeEventListener(below.get());
        NailDecoSprite::isHasDecoSelect = false;
        WidgetStageFixture::TearDown();
    }

    NailDecoSprite* addDeco(Vec2 position, bool touch = true) {
        NailDecoSprite* deco = NailDecoSprite::create("deco/star.png");
        EXPECT_NE(deco, nullptr);
        deco->setPosition(position);
        deco->setactiveRect(Rect(120, 280, 400, 400));
        deco->dropOutsideCallback = [this](NailDecoSprite* dropped) {
            drops.push_back(dropped);
            // The hold is over and the highlight gone before the owner hears of it.
            EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
            EXPECT_FALSE(dropped->getHighlight()->isVisible());
        };
        if (touch) {
            deco->setTouchEnable(true);
        }
        board->addChild(deco);
        return deco;
    }

    // Only the origin is converted and the size is kept as it is, so the box is right as long as
    // the parent is neither scaled nor rotated.
    static Rect worldBox(NailDecoSprite* deco) {
        Rect box = deco->getBoundingBox();
        box.origin = deco->getParent()->convertToWorldSpace(box.origin);
        return box;
    }

    Layer* board = nullptr;
    // Held by a reference so that the same listener is still there to be removed in TearDown.
    RefPtr<EventListenerTouchOneByOne> below;
    int belowBegan = 0;
    std::vector<NailDecoSprite*> drops;
};

TEST_F(NailDecoSpriteTest, OneFingerDragsItWithTheHighlightShowing) {
    NailDecoSprite* deco = addDeco({320, 480});
    EXPECT_EQ(deco->imagePath, "deco/star.png");
    EXPECT_FALSE(deco->getHighlight()->isVisible());
    EXPECT_EQ(deco->getHighlight()->getOpacity(), NailDecoSprite::kHighlightOpacity);
    EXPECT_FLOAT_EQ(deco->getHighlight()->getGlobalZOrder(), 1.0f);

    // The picture spans 270 to 370 across and 430 to 530 up, so a finger at (340, 500) is 70 of
    // 100 points in on both axes, which gives the anchor 0.7. The position has to change with it,
    // or the picture would jump.
    down({340, 500});
    EXPECT_TRUE(NailDecoSprite::isHasDecoSelect);
    EXPECT_TRUE(deco->getHighlight()->isVisible());
    // The pivot moves under the finger; the picture stays where it was.
    EXPECT_TRUE(deco->getAnchorPoint().fuzzyEquals(Vec2(0.7f, 0.7f), 1e-5f));
    EXPECT_TRUE(worldBox(deco).origin.fuzzyEquals(Vec2(270, 430), 1e-3f));
    dragSteps({340, 500}, {400, 560}, 3);
    // The finger moved by (60, 60), which takes the corner from (270, 430) to (330, 490).
    EXPECT_TRUE(worldBox(deco).origin.fuzzyEquals(Vec2(330, 490), 1e-3f));
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 380, 540), kDeco, 12));
    // This point was covered before the drag and has to be empty now.
    EXPECT_TRUE(near(at(*frame, 290, 450), Color4B::BLACK));
    up({400, 560});
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
    EXPECT_FALSE(deco->getHighlight()->isVisible());
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(NailDecoSpriteTest, TwoFingersScaleWithinBoundsAndTurnWithTheFingers) {
    NailDecoSprite* deco = addDeco({320, 480});
    deco->setMinScale(0.3f);
    deco->setMaxScale(1.2f);
    down({320, 480}, 0);
    down({420, 480}, 1); // off the decoration: still its pinch partner
    EXPECT_EQ(deco->getHeldTouches().size(), 2u);
    EXPECT_EQ(belowBegan, 0);
    struct Case {
        Vec2 second;
        float scale;
        float rotation;
    };
    // The fingers start 100 points apart at scale 1, so the scale is the new distance divided by
    // 100: the second finger at x 470 is 150 away, giving 1.5. Every move is measured from the
    // start of the pinch, not from the last move, so a clamped value does not affect the next
    // case. Positive rotation is clockwise, hence -90 for a finger straight above.
    const Case cases[] = {
        {{470, 480}, 1.2f, 0.0f},   // 1.5 clamped to the maximum
        {{370, 480}, 0.5f, 0.0f},   //
        {{340, 480}, 0.3f, 0.0f},   // 0.2 clamped to the minimum
        {{320, 580}, 1.0f, -90.0f}, // a quarter turn anticlockwise
        {{270, 480}, 0.5f, -180.0f},
    };
    for (const Case& c : cases) {
        move(c.second, 1);
        EXPECT_NEAR(deco->getScaleX(), c.scale, 1e-4) << c.second.x << "," << c.second.y;
        // The remainder makes angles a full turn apart equal, so 180 passes for -180.
        EXPECT_NEAR(std::remainder(deco->getRotation() - c.rotation, 360.0f), 0.0f, 1e-3)
            << c.second.x << "," << c.second.y;
    }
    // One finger lifts: the other drags on from where the pinch left it.
    up({270, 480}, 1);
    EXPECT_TRUE(NailDecoSprite::isHasDecoSelect);
    const Vec2 before = deco->getPosition();
    // The remaining finger goes from (320, 480) to (330, 470), and the decoration must shift by
    // just that (10, -10) without jumping to the finger.
    move({330, 470}, 0);
    EXPECT_TRUE(deco->getPosition().fuzzyEquals(before + Vec2(10, -10), 1e-3f));
    up({330, 470}, 0);
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
    // Bounds limit pinches only.
    deco->setScale(2.0f);
    deco->setMaxScale(1.5f);
    EXPECT_FLOAT_EQ(deco->getScaleX(), 2.0f);
}

TEST_F(NailDecoSpriteTest, AThirdFingerIsRefusedButRestartsThePinch) {
    NailDecoSprite* deco = addDeco({320, 480});
    deco->setMaxScale(4.0f);
    down({320, 480}, 0);
    down({420, 480}, 1);
    move({520, 480}, 1);
    EXPECT_FLOAT_EQ(deco->getScaleX(), 2.0f);
    // This finger is off the decoration and two are already held, so it goes on to the listener
    // behind.
    down({100, 100}, 2);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(deco->getHeldTouches().size(), 2u);
    // The pinch now starts from 200 points apart at scale 2.
    move({420, 480}, 1);
    EXPECT_FLOAT_EQ(deco->getScaleX(), 1.0f);
    // Finger 2 was never held, so its lift changes nothing; the hold ends when fingers 1 and 0
    // have gone.
    for (int id : {2, 1, 0}) {
        up({420, 480}, id);
    }
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
}

TEST_F(NailDecoSpriteTest, OnlyOneDecorationIsHeldAtATime) {
    NailDecoSprite* held = addDeco({200, 480});
    NailDecoSprite* other = addDeco({440, 480}); // on top, asked first
    down({200, 480}, 0);
    // The touch lies on the other decoration, yet it must join the held one as its second finger,
    // because the shared hold keeps the other from taking it.
    down({440, 480}, 1);
    EXPECT_TRUE(other->getHeldTouches().empty());
    EXPECT_FALSE(other->getHighlight()->isVisible());
    EXPECT_EQ(held->getHeldTouches().size(), 2u); // the finger went to the held one
    up({440, 480}, 1);
    up({200, 480}, 0);
    // Free again: the other one can be picked up, and comes to the front.
    down({440, 480}, 0);
    EXPECT_EQ(other->getHeldTouches().size(), 1u);
    up({440, 480}, 0);
}

TEST_F(NailDecoSpriteTest, PickingUpBringsItInFrontOfItsEqualSiblings) {
    NailDecoSprite* under = addDeco({320, 480});
    NailDecoSprite* over = addDeco({360, 480});
    // The lower picture spans 270 to 370 and the upper one 310 to 410, so x 290 meets the lower
    // one alone.
    down({290, 480}); // only the lower one is here
    up({290, 480});
    const auto& order = board->getSortedChildren();
    // Children later in the sorted order are drawn on top, so the last one is in front.
    EXPECT_EQ(order.back(), under);
    EXPECT_EQ(order.front(), over);
}

TEST_F(NailDecoSpriteTest, HiddenAncestorsKeepItFromBeingPickedUp) {
    Layer* holder = Layer::create();
    board->addChild(holder);
    NailDecoSprite* deco = NailDecoSprite::create("deco/star.png");
    deco->setPosition(320, 480);
    deco->setTouchEnable(true);
    holder->addChild(deco);
    // The parent and the grandparent are hidden in turn, which shows that the check climbs past
    // the direct parent.
    for (Node* hidden : {static_cast<Node*>(holder), static_cast<Node*>(board)}) {
        hidden->setVisible(false);
        down({320, 480});
        up({320, 480});
        hidden->setVisible(true);
    }
    EXPECT_EQ(belowBegan, 2);
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
    // Its own visibility is the owner's business.
    deco->setVisible(false);
    down({320, 480});
    EXPECT_EQ(deco->getHeldTouches().size(), 1u);
    up({320, 480});
}

TEST_F(NailDecoSpriteTest, ReleasedFullyOutsideItsAreaItIsDropped) {
    struct Case {
        float centreX;
        bool dropped;
    };
    const Case cases[] = {
        {500, false}, // overlaps the area
        {570, false}, // its left edge touches the area's right edge at 520
        {575, true},  // fully outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centreX);
        drops.clear();
        NailDecoSprite* deco = addDeco({320, 480});
        // Taking hold at the centre keeps the anchor in the middle, so the finger's x is also the
        // picture's centre. With a half width of 50, a centre at 570 puts the left edge on 520 and
        // one at 575 puts it on 525.
        down({320, 480});
        dragSteps({320, 480}, {c.centreX, 480}, 5);
        up({c.centreX, 480});
        EXPECT_EQ(drops.size(), c.dropped ? 1u : 0u);
        if (c.dropped) {
            EXPECT_EQ(drops[0], deco);
        }
        deco->removeFromParent();
    }
}

TEST_F(NailDecoSpriteTest, CancelEndsTheHoldWithoutADrop) {
    NailDecoSprite* deco = addDeco({320, 480});
    down({320, 480});
    // At x 600 the picture spans 550 to 650, outside the area that ends at 520, so a normal lift
    // here would have dropped it.
    dragSteps({320, 480}, {600, 480}, 5);
    cancel({600, 480});
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
    EXPECT_TRUE(drops.empty());
    // A cancel ends the hold but, unlike a lift, leaves the highlight showing.
    EXPECT_TRUE(deco->getHighlight()->isVisible());
}

TEST_F(NailDecoSpriteTest, WithoutTouchSwitchedOnItIgnoresTouches) {
    NailDecoSprite* deco = addDeco({320, 480}, false);
    EXPECT_FALSE(deco->isTouchEnabled());
    down({320, 480});
    move({400, 480});
    up({400, 480});
    EXPECT_EQ(deco->getPosition(), Vec2(320, 480));
    EXPECT_EQ(belowBegan, 1);
    EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
}

TEST_F(NailDecoSpriteTest, AHeldDecorationLeavingTheStageFreesTheHold) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "removed");
        NailDecoSprite* gone = addDeco({200, 480});
        // In the removed round this reference keeps the node alive off the stage. In the destroyed
        // round it is empty, so leaving the parent ends the node, and both ways have to free the
        // hold.
        RefPtr<NailDecoSprite> keep(destroyed ? nullptr : gone);
        down({200, 480}, 0);
        ASSERT_TRUE(NailDecoSprite::isHasDecoSelect);
        gone->removeFromParent();
        frames(1);
        EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
        // Another decoration can be picked up while the first finger is still down.
        NailDecoSprite* next = addDeco({440, 480});
        down({440, 480}, 1);
        EXPECT_EQ(next->getHeldTouches().size(), 1u);
        // The first finger's late lift disturbs nothing.
        up({200, 480}, 0);
        // The flag now belongs to the second decoration, so the late lift of a finger that held
        // the first must not clear it.
        EXPECT_TRUE(NailDecoSprite::isHasDecoSelect);
        up({440, 480}, 1);
        EXPECT_FALSE(NailDecoSprite::isHasDecoSelect);
        EXPECT_TRUE(drops.empty());
        next->removeFromParent();
    }
}

TEST_F(NailDecoSpriteTest, ViewRectCoversTheDecorationInTheWorld) {
    NailDecoSprite* deco = addDeco({320, 480});
    // Doubled about y 480, the span 430 to 530 becomes 380 to 580. Mirrored about x 320, 270 to
    // 370 maps onto itself, and the width must still come out as a positive 100.
    board->setScale(-1.0f, 2.0f); // mirrored and stretched about the screen's centre
    const Rect rect = deco->getViewRect();
    EXPECT_NEAR(rect.getMinX(), 270, 1e-3);
    EXPECT_NEAR(rect.getMinY(), 380, 1e-3);
    EXPECT_NEAR(rect.size.width, 100, 1e-3);
    EXPECT_NEAR(rect.size.height, 200, 1e-3);
}

} // namespace
