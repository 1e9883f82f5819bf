/*
 * Drives one EditControl with simulated touches and reads the result from its state, from drawn
 * pixels and from the recorded sound calls. SetUp writes flat-coloured pictures, builds the
 * control from them and places a second touch listener behind it, which counts the touches the
 * control lets through. The tests then press, move and release in that order, or let frames pass,
 * since the control's touch mode and the fading of its tips depend on where a touch began and how
 * long ago it ended.
 */
#include "Classes/components/EditControl.h"

#include "WidgetStageFixture.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Layer.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/RecordingAudioBackend.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

const Color4B kFrame(120, 120, 120, 255);
const Color4B kClearFrame(30, 30, 90, 255);
const Color4B kContent(40, 200, 60, 255);

// A 200 x 200 control centred at (320, 480): its own space starts at (220, 380). The handle sits
// on its lower-right corner (420, 380), the close button on its upper-left corner (220, 580).
class EditControlTest : public WidgetStageFixture {
protected:
    void SetUp() override {
        WidgetStageFixture::SetUp();
        AudioEngine::getInstance()->reset();
        // Each picture has its own flat colour, so one pixel of a drawn frame tells which of them
        // is showing there. They are written before create(), which already looks for its content
        // picture.
        picture("content/editControl/controlTip_bg.png", 200, 200, kFrame);
        picture("content/editControl/controlTip_bg_Clear.png", 200, 200, kClearFrame);
        picture("content/editControl/controlTip_close.png", 40, 40, Color4B(230, 30, 30, 255));
        picture("content/editControl/controlTip_magnify.png", 40, 40, Color4B(40, 60, 220, 255));
        picture("stickers/heart.png", 120, 120, kContent);
        FileUtils::getInstance()->addSearchPath("content/");
        board = Layer::create();
        scene()->addChild(board);
        control = EditControl::create("stickers/heart.png");
        ASSERT_NE(control, nullptr);
        control->setPosition(320, 480);
        board->addChild(control);
        // This listener hears a touch only when the control has not taken it, so belowBegan stays
        // 0 for a grabbed touch.
        below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(below.get(), 10);
    }

    void TearDown() override {
        // The callback writes to this fixture, so it must leave the dispatcher before the fixture
        // goes.
        director->getEventDispatcher()->removeEventListener(below.get());
        WidgetStageFixture::TearDown();
    }

    void tap(Vec2 point) {
        down(point);
        up(point);
    }

    Layer* board = nullptr;
    EditControl* control = nullptr;
    RefPtr<EventListenerTouchOneByOne> below;
    int belowBegan = 0;
};

TEST_F(EditControlTest, IsBuiltFromItsPictures) {
    // A missing picture still yields a control, only without content; a null control would crash
    // here.
    EXPECT_EQ(EditControl::create("stickers/missing.png")->getContent(), nullptr);
    ASSERT_NE(control->getContent(), nullptr);
    EXPECT_EQ(control->getContent()->getPosition(), Vec2(100, 100));
    EXPECT_EQ(control->getCloseButton()->getPosition(), Vec2(0, 200));
    EXPECT_EQ(control->getMagnifyHandle()->getPosition(), Vec2(200, 0));
    EXPECT_EQ(control->getMoveRect(), Rect(0, 0, 640, 960));
    EXPECT_FLOAT_EQ(control->getMinScale(), 0.5f);
    auto frame = drawFrame();
    // The 120-point content covers x 260 to 380 around the centre, so (320, 480) shows it, while x
    // 250 lies just left of it and shows the frame.
    EXPECT_TRUE(near(at(*frame, 320, 480), kContent));
    EXPECT_TRUE(near(at(*frame, 250, 480), kFrame));
}

TEST_F(EditControlTest, GrabsTouchesUpToTwentySevenPointsOutsideItsFrame) {
    struct Case {
        Vec2 point;
        bool grabbed;
    };
    // The frame spans x 220 to 420 and y 380 to 580; the distances of 20 and 30 points lie on
    // either side of the 27-point margin.
    const Case cases[] = {
        {{200, 480}, true},  // 20 points left of the frame
        {{320, 600}, true},  // 20 points above
        {{190, 480}, false}, // 30 points left
        {{320, 350}, false}, // 30 points below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        belowBegan = 0;
        const Vec2 start = control->getPosition();
        down(c.point);
        move(c.point + Vec2(10, 10));
        up(c.point + Vec2(10, 10));
        EXPECT_EQ(belowBegan, c.grabbed ? 0 : 1);
        EXPECT_EQ(control->getPosition(), c.grabbed ? start + Vec2(10, 10) : start);
        // A grabbed case has moved the control by (10, 10); it goes back so that the next
        // distances hold.
        control->setPosition(320, 480);
    }
}

TEST_F(EditControlTest, HandleScalesWithinItsLimitsAndTurnsTheControl) {
    down({420, 380});
    // A press on the handle leaves the mode open until the first move gives a direction, unlike a
    // press on the body, which sets the move mode at once.
    EXPECT_EQ(control->getTouchMode(), EditControl::kModeNone);
    EXPECT_EQ(control->getLocalZOrder(), EditControl::kRaisedZ);
    struct Case {
        Vec2 point;
        float scale;
        float rotation;
    };
    // Scale and angle are measured about the centre (320, 480) from where the touch began, not
    // from the previous case. The start offset (100, -100) is 141.42 long at -45 degrees. (620,
    // 180) gives a ratio of 3, cut to 1.5; (330, 470) gives 0.1, raised to 0.5. (461.42, 480)
    // keeps the length and lies at 0 degrees, 45 anticlockwise from the start, which is -45
    // because rotation counts clockwise.
    const Case cases[] = {
        {{620, 180}, 1.5f, 0.0f},          // three times the start distance
        {{330, 470}, 0.5f, 0.0f},          // almost on the pivot
        {{461.42136f, 480}, 1.0f, -45.0f}, // an eighth of a turn anticlockwise
        {{320, 621.42136f}, 1.0f, -135.0f},
    };
    for (const Case& c : cases) {
        move(c.point);
        EXPECT_NEAR(control->getScaleX(), c.scale, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(control->getRotation(), c.rotation, 1e-2) << c.point.x << "," << c.point.y;
    }
    // The first move went down and to the right, at -45 degrees.
    EXPECT_EQ(control->getTouchMode(), EditControl::kModeScaleDiagonal);
    // A new lower limit counts from the next move of a touch already under way: the same ratio of
    // 0.1 now stops at 0.8.
    control->setMinScale(0.8f);
    move({330, 470});
    EXPECT_NEAR(control->getScaleX(), 0.8f, 1e-3);
    up({330, 470});
    EXPECT_EQ(control->getLocalZOrder(), 0);
    EXPECT_EQ(control->getTouchMode(), EditControl::kModeNone);
}

TEST_F(EditControlTest, MovesOnlyWithinItsMoveRect) {
    control->setMoveRect(Rect(0, 0, 400, 960));
    down({320, 480});
    EXPECT_EQ(control->getTouchMode(), EditControl::kModeMove);
    move({370, 480});
    EXPECT_EQ(control->getPosition(), Vec2(370, 480));
    // The whole step is refused, not shortened to the edge. The finger still counts as being at
    // 420, so the next move to (400, 500) is a step of (-20, 20) and takes the control from (370,
    // 480) to (350, 500), 50 points left of the finger.
    move({420, 480}); // would put it at x 420, beyond 400
    EXPECT_EQ(control->getPosition(), Vec2(370, 480));
    move({400, 500});
    EXPECT_EQ(control->getPosition(), Vec2(350, 500)); // back inside: taken
    up({400, 500});
}

TEST_F(EditControlTest, TipsFadeASecondAfterTheLastTouchAndComeBackWithTheNext) {
    // At 60 frames a second, 59 and 61 frames fall just before and just after the fade.
    frames(59);
    EXPECT_TRUE(control->isTipsShown());
    frames(2);
    EXPECT_FALSE(control->isTipsShown());
    EXPECT_FALSE(control->getCloseButton()->isVisible());
    EXPECT_FALSE(control->getMagnifyHandle()->isVisible());
    auto frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 250, 480), kClearFrame));

    down({320, 480});
    EXPECT_TRUE(control->isTipsShown());
    EXPECT_TRUE(control->getMagnifyHandle()->isVisible());
    frames(120); // held: nothing fades
    EXPECT_TRUE(control->isTipsShown());
    frame = drawFrame();
    EXPECT_TRUE(near(at(*frame, 250, 480), kFrame));
    up({320, 480});
    // The second runs from the release, not from the press 120 frames earlier.
    frames(58);
    EXPECT_TRUE(control->isTipsShown());
    frames(3);
    EXPECT_FALSE(control->isTipsShown());
}

TEST_F(EditControlTest, CloseButtonRemovesTheControlWithASound) {
    // Removal from the board drops the board's reference; this one keeps the control alive for the
    // getParent() check.
    RefPtr<EditControl> keep(control);
    down({220, 580});
    // The press alone removes it, before the finger lifts.
    EXPECT_EQ(control->getParent(), nullptr);
    up({220, 580});
    const auto effects = AudioEngine::getInstance()->getRecordingBackend()->callsOfKind(
        RecordingAudioBackend::CallKind::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "delete.mp3");
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(EditControlTest, ANonClosableControlKeepsItsCloseButtonAway) {
    control->setClosable(false);
    EXPECT_FALSE(control->getCloseButton()->isVisible());
    // The tips must have faded first, so that the tap really brings them back.
    frames(61);
    tap({320, 480}); // the tips come back without the close button
    EXPECT_FALSE(control->getCloseButton()->isVisible());
    // The hidden button's corner is still tapped, to show that it no longer removes the control.
    tap({220, 580});
    EXPECT_NE(control->getParent(), nullptr);
    control->setClosable(true);
    EXPECT_TRUE(control->getCloseButton()->isVisible());
}

TEST_F(EditControlTest, ChangingThePictureShowsItInTheContent) {
    picture("stickers/star.png", 60, 60, kContent);
    control->changeResourceName("stickers/star.png");
    // The content takes the size of the new picture, 60 instead of 120, and is not stretched to
    // the old one.
    EXPECT_EQ(control->getContent()->getContentSize(), Size(60, 60));
}

} // namespace
