/*
 * Checks how the more-games button takes its pictures from the manager, places itself in the
 * corner, changes its icon and reacts to presses and download notices. A fake manager supplies
 * picture paths through plain fields and records calls, so a test sets the fields first and then
 * creates the button or raises a notice through MoreGamesJNI. Creating a button makes it the
 * manager's delegate, which is how the notice reaches it. Two tests drop the fake to reach the
 * real manager without a Java side. The icon index is static state, so the fixture resets it at
 * both ends.
 */
#include "Classes/platform/android/TVKMoreGameButton.h"

#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "ContentPackPaths.h"
#include "FakeMoreGameManager.h"
#include "GuiStage.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Layer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Without a JVM the margin's device-independent height is 0, so the large button sits at
// (640 - 18 - 103 / 2, 142 / 2) of its parent.
const Vec2 kCornerPosition(570.5f, 71.0f);

class TVKMoreGameButtonTest : public gui_test::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        picture("moregames/button.png", 206, 284);
        picture("moregames/button_small.png", 45, 48);
        picture(TVKMoreGameButton::kMaskPicture, 160, 160);
        // Icon widths tell the icons apart.
        picture("moregames/icon/1.png", 40, 40);
        picture("moregames/icon/2.png", 80, 80);
        picture("moregames/icon/3.png", 320, 320);
        picture("moregames/icon/other.png", 16, 16);
        // The index counts from 0, so 1 makes the first change go to the second icon. It is static
        // and moves on while a button runs, and a value left by another test would shift the
        // sequence.
        TVKMoreGameButton::setIconIndex(1);
        fake_ = std::make_unique<gui_test::FakeMoreGameManager>();
        fake_->button = "moregames/button.png";
        fake_->smallButton = "moregames/button_small.png";
        fake_->firstIcon = "moregames/icon/1.png";
        fake_->icons = {"moregames/icon/1.png", "moregames/icon/2.png", "moregames/icon/3.png"};
        layer_ = Layer::create();
        scene()->addChild(layer_.get());
    }
    void TearDown() override {
        // This drops just the fixture's references, as the scene can still hold the layer and its
        // button. A destroyed button clears itself from the manager's delegate, so the fake
        // manager is released after the stage.
        button_ = nullptr;
        layer_ = nullptr;
        GuiStage::TearDown();
        fake_.reset();
        TVKMoreGameButton::setIconIndex(1);
    }

    // Puts a large button on the layer and runs 30 frames, half a second, after which it is
    // visible. The button reads the fake's paths, so a test sets those fields before this call.
    TVKMoreGameButton* showLarge() {
        button_ = TVKMoreGameButton::create(false);
        EXPECT_TRUE(button_);
        button_->showButton(layer_.get(), false);
        frames(30);
        return button_.get();
    }
    // Gives the icon picture's unscaled width, which identifies the icon. Without a button or icon
    // it gives 0, which matches no registered picture, so a missing icon fails the comparison
    // instead of being dereferenced.
    float iconWidth() const {
        Sprite* icon = button_ ? button_->getIcon() : nullptr;
        return icon ? icon->getContentSize().width : 0.0f;
    }

    std::unique_ptr<gui_test::FakeMoreGameManager> fake_;
    RefPtr<Layer> layer_;
    RefPtr<TVKMoreGameButton> button_;
};

TEST_F(TVKMoreGameButtonTest, LargeButtonShowsThePictureWithAMaskedIconInTheCorner) {
    button_ = TVKMoreGameButton::create(false);
    // Creation alone registers the delegate and refreshes the manager once. The button is still
    // hidden here, although its pictures are available, and appears after showButton has given it
    // a parent.
    EXPECT_EQ(TVKMoreGameManager::getInstance()->getDelegate(), button_.get());
    EXPECT_EQ(fake_->refreshes, 1);
    EXPECT_FALSE(button_->isVisible());
    button_->showButton(layer_.get(), false);
    EXPECT_EQ(button_->getParent(), layer_.get());
    EXPECT_EQ(button_->getLocalZOrder(), 9999);
    frames(30);
    EXPECT_TRUE(button_->isVisible());
    EXPECT_NEAR(button_->getPositionX(), kCornerPosition.x, 0.01f);
    EXPECT_NEAR(button_->getPositionY(), kCornerPosition.y, 0.01f);
    // 103 x 142 on screen, scaled per axis.
    EXPECT_FLOAT_EQ(button_->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(button_->getScaleY(), 0.5f);
    ClippingNode* clip = button_->getClippingNode();
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.0f);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_NE(clip->getStencil(), nullptr);
    // This point is in the button's unscaled space: 103 is half of the 206 wide picture. At scale
    // 0.5 it lies 51.5 across and 88 up on screen.
    EXPECT_NEAR(clip->getPositionX(), 103.0f, 0.01f);
    EXPECT_NEAR(clip->getPositionY(), 176.0f, 0.01f);
    EXPECT_EQ(button_->getIcon()->getParent(), clip);
    // The icon grew to 160 points wide.
    EXPECT_FLOAT_EQ(iconWidth(), 40.0f);
    EXPECT_NEAR(button_->getIcon()->getScaleX(), 4.0f, 0.001f);
}

// The content pack's button picture is drawn at half size, so the icon, 160 points wide at 176
// points up in the picture, lies inside the 103 x 142 button on screen.
TEST_F(TVKMoreGameButtonTest, TheContentPacksIconFitsItsButton) {
    FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
    showLarge();
    frames(30);
    Sprite* icon = button_->getIcon();
    ASSERT_NE(icon, nullptr);
    const Size iconSize = icon->getContentSize();
    const Size buttonSize = button_->getContentSize();
    // World coordinates take in the scales of both the button and the icon. In picture units a 160
    // point icon centred at (103, 176) spans 23 to 183 across and 96 to 256 up, which is 11.5 to
    // 91.5 and 48 to 128 on screen.
    const Vec2 buttonLow = button_->convertToWorldSpace(Vec2::ZERO);
    const Vec2 buttonHigh = button_->convertToWorldSpace(Vec2(buttonSize.width, buttonSize.height));
    EXPECT_NEAR(buttonHigh.x - buttonLow.x, 103.0f, 0.01f);
    EXPECT_NEAR(buttonHigh.y - buttonLow.y, 142.0f, 0.01f);
    // Neither node is turned, so two opposite corners bound the whole icon.
    for (const Vec2 corner : {Vec2::ZERO, Vec2(iconSize.width, iconSize.height)}) {
        const Vec2 world = icon->convertToWorldSpace(corner);
        EXPECT_GE(world.x, buttonLow.x);
        EXPECT_LE(world.x, buttonHigh.x);
        EXPECT_GE(world.y, buttonLow.y);
        EXPECT_LE(world.y, buttonHigh.y);
    }
}

// The checks fall half a second after each change is due: 0.5 + 6 + 1 = 7.5 s, then 14.5, 21.5 and
// 28.5 s. The check at 6.5 s shows the first app icon, even when the list holds a different one.
TEST_F(TVKMoreGameButtonTest, IconChangesEverySevenSecondsStartingWithTheSecond) {
    struct Case {
        std::vector<std::string> icons;
        std::vector<float> widths; // after 7, 14, 21 and 28 s
    };
    const std::vector<Case> cases = {
        {{"moregames/icon/1.png", "moregames/icon/2.png", "moregames/icon/3.png"}, {80, 320, 40, 80}},
        {{"moregames/icon/other.png"}, {16, 16, 16, 16}},
        // No list: the first app icon each time.
        {{}, {40, 40, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons.size());
        // The previous case has moved the static index on, so each case puts it back before its
        // button is made.
        TVKMoreGameButton::setIconIndex(1);
        fake_->icons = c.icons;
        showLarge(); // 0.5 s on stage
        seconds(6.0);
        EXPECT_FLOAT_EQ(iconWidth(), 40.0f);
        for (float width : c.widths) {
            seconds(1.0);
            EXPECT_FLOAT_EQ(iconWidth(), width);
            // The scale follows the new picture: 80 is doubled, 320 is halved and 16 is enlarged
            // ten times, so the icon keeps filling the 160 point mask.
            EXPECT_NEAR(iconWidth() * button_->getIcon()->getScaleX(), 160.0f, 0.01f);
            EXPECT_TRUE(button_->getIcon()->isVisible());
            EXPECT_EQ(button_->getIcon()->getOpacity(), 255);
            seconds(6.0);
        }
        // The button must leave both the layer and the fixture before the next case, or two
        // buttons would take part in it.
        layer_->removeChild(button_.get(), true);
        button_ = nullptr;
        frames(1);
    }
}

TEST_F(TVKMoreGameButtonTest, ATapOnItCallsTheOwnerAndTheTintShowsThePress) {
    showLarge();
    std::vector<TVKMoreGameButton*> clicks;
    // Collecting the senders checks both how often the call is made and which button it names.
    button_->setClickCall([&clicks](TVKMoreGameButton* sender) { clicks.push_back(sender); });
    const Vec2 centre = kCornerPosition;
    touch(TouchPhase::Began, centre);
    EXPECT_EQ(button_->getColor(), (Color3B{166, 166, 166}));
    EXPECT_EQ(button_->getIcon()->getColor(), (Color3B{166, 166, 166}));
    touch(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, std::vector<TVKMoreGameButton*>{button_.get()});
    EXPECT_EQ(button_->getColor(), Color3B::WHITE);

    // Ending outside: no click, the tint goes back.
    touch(TouchPhase::Began, centre);
    // The button covers x 519 to 622 and y 0 to 142, so this point is well outside it.
    touch(TouchPhase::Moved, Vec2(100, 600));
    touch(TouchPhase::Ended, Vec2(100, 600));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(button_->getColor(), Color3B::WHITE);
    // Touches elsewhere are not the button's.
    touch(TouchPhase::Began, Vec2(100, 600));
    EXPECT_EQ(button_->getColor(), Color3B::WHITE);
    touch(TouchPhase::Ended, Vec2(100, 600));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(TVKMoreGameButtonTest, TheHomeScenesClickOpensTheJavaPanel) {
    showLarge();
    // The call goes through getInstance(), which yields the fake here, so the panel request is
    // recorded instead of reaching Java. The null second argument is what arrives as withMap being
    // false.
    button_->setClickCall([](TVKMoreGameButton*) {
        TVKMoreGameManager::getInstance()->show(TVKMoreGameManager::kGameAnimationType, nullptr);
    });
    tap(kCornerPosition);
    ASSERT_EQ(fake_->shows.size(), 1u);
    EXPECT_EQ(fake_->shows[0].type, 2);
    EXPECT_FALSE(fake_->shows[0].withMap);
}

TEST_F(TVKMoreGameButtonTest, TheRealManagerAsksTheMoreGamesBridge) {
    // With the fake gone, getInstance() gives the real manager, whose calls go to the Java bridge
    // and fail. A failed query yields an empty string or list, so callers need no separate error
    // path.
    fake_.reset();
    LogCapture log;
    TVKMoreGameManager* manager = TVKMoreGameManager::getInstance();
    manager->show(2, nullptr);
    EXPECT_EQ(log.count("MoreGamesJNI::show() failed!", "from jni"), 1);
    EXPECT_EQ(manager->getButtonImagePath(), "");
    EXPECT_EQ(log.count("get Method getButtonImagePath Failed!", "from jni"), 1);
    EXPECT_EQ(manager->getFirstAppIconPath(), "");
    EXPECT_TRUE(manager->getIconsPath().empty());
    EXPECT_EQ(log.count("MoreGamesJNI::getIconsPath() failed!", "from jni"), 1);
}

TEST_F(TVKMoreGameButtonTest, WithoutTheJavaSideItNeverShowsAndKeepsThePressTint) {
    fake_.reset();
    button_ = TVKMoreGameButton::create(false);
    button_->showButton(layer_.get(), false);
    int clicks = 0;
    button_->setClickCall([&clicks](TVKMoreGameButton*) { ++clicks; });
    // Eight seconds run past the first icon change at seven, so that change is also tried with no
    // icon to show.
    seconds(8.0);
    EXPECT_FALSE(button_->isVisible());
    EXPECT_EQ(button_->getIcon(), nullptr);
    // The empty button still takes a press at its place; without pictures the release does nothing.
    tap(kCornerPosition);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button_->getColor(), (Color3B{166, 166, 166}));
}

TEST_F(TVKMoreGameButtonTest, ADownloadNoticeRebuildsItOneFrameLaterKeepingTheIcon) {
    // An empty path stands for a picture that has not been downloaded yet; the button is on stage
    // but stays hidden.
    fake_->button = "";
    button_ = TVKMoreGameButton::create(false);
    button_->showButton(layer_.get(), false);
    frames(5);
    EXPECT_FALSE(button_->isVisible());

    fake_->button = "moregames/button.png";
    fake_->firstIcon = "moregames/icon/2.png";
    LogCapture log;
    MoreGamesJNI::getInstance()->handleIconsDownloaded();
    EXPECT_TRUE(log.contains("----------->MoreGamesJNI:delegate is not null", "from jni"));
    // The notice only schedules the rebuild, so nothing has changed by the time the call returns.
    EXPECT_FALSE(button_->isVisible());
    frames(2);
    EXPECT_TRUE(button_->isVisible());
    Sprite* icon = button_->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(iconWidth(), 80.0f);

    fake_->firstIcon = "moregames/icon/3.png";
    MoreGamesJNI::getInstance()->handleIconsDownloaded();
    frames(2);
    // The same sprite takes the new picture, so a pointer to the icon stays good across a rebuild.
    EXPECT_EQ(button_->getIcon(), icon);
    EXPECT_FLOAT_EQ(iconWidth(), 320.0f);
}

TEST_F(TVKMoreGameButtonTest, TheManagersFunctionHearsTheNoticeToo) {
    int heard = 0;
    // No button exists in this test, so the function is called without a delegate. It captures a
    // local by reference, so no notice may be raised after the test body ends.
    fake_->m_downloadFinished = [&heard] { ++heard; };
    LogCapture log;
    MoreGamesJNI::getInstance()->handleIconsDownloaded();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.contains("----------->MoreGamesJNI::downloadImagesFinished is not null"));
}

TEST_F(TVKMoreGameButtonTest, SmallButtonSpinsInAtItsOwnSize) {
    button_ = TVKMoreGameButton::create(true);
    button_->showButton(layer_.get(), false);
    frames(2);
    EXPECT_TRUE(button_->isVisible());
    // The spin starts at -180 degrees; the wide tolerance allows for what it has already turned in
    // two frames.
    EXPECT_NEAR(button_->getRotation(), -180.0f, 20.0f);
    seconds(0.7);
    EXPECT_NEAR(button_->getRotation(), 0.0f, 0.01f);
    // The 45 x 48 picture is drawn at 90 x 96, unlike the large button, which is fitted to 103 x
    // 142.
    EXPECT_FLOAT_EQ(button_->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button_->getScaleY(), 2.0f);
    EXPECT_EQ(button_->getIcon(), nullptr);
    // The small variant changes no icon.
    seconds(8.0);
    EXPECT_EQ(button_->getIcon(), nullptr);
}

TEST_F(TVKMoreGameButtonTest, ShowButtonNeedsAParentAndOnlyMovesAPlacedButton) {
    button_ = TVKMoreGameButton::create(false);
    // A null parent leaves the button unattached and its position unset, and a later call can
    // still place it.
    button_->showButton(nullptr, false);
    EXPECT_EQ(button_->getParent(), nullptr);
    EXPECT_EQ(button_->getPosition(), Vec2::ZERO);

    button_->showButton(layer_.get(), false);
    RefPtr<Layer> other = Layer::create();
    other->setContentSize(Size(400, 300));
    scene()->addChild(other.get());
    button_->showButton(other.get(), false);
    EXPECT_EQ(button_->getParent(), layer_.get());
    // The second call keeps the first parent but computes the place from the new one's width: 400
    // - 18 - 51.5 = 330.5.
    EXPECT_NEAR(button_->getPositionX(), 400 - 18 - 51.5f, 0.01f);
}

TEST_F(TVKMoreGameButtonTest, ADestroyedButtonIsNoLongerTheManagersDelegate) {
    button_ = TVKMoreGameButton::create(false);
    // The button was never added to a parent, so this gives up the test's reference and lets it be
    // destroyed. The manager must then forget it, or the next notice would call into a dead
    // object.
    button_ = nullptr;
    frames(1);
    EXPECT_EQ(TVKMoreGameManager::getInstance()->getDelegate(), nullptr);
    // A notice after it is gone reaches nobody.
    MoreGamesJNI::getInstance()->handleIconsDownloaded();
}

} // namespace
