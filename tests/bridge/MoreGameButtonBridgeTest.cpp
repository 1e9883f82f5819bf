#include "Classes/platform/android/MoreGamesJNI.h"
#include "Classes/platform/android/TVKMoreGameButton.h"
#include "Classes/platform/android/TVKMoreGameManager.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "tests/bridge/JavaStageTest.h"
#include "tests/support/CraftedPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Layer;
using engine::RefPtr;
using engine::Scene;
using engine::TouchPhase;
using engine::Vec2;

// These paths are relative to the asset root; the fixture writes a picture of a known size at each
// of them.
constexpr const char* kButtonPicture = "moregames/button.png";
constexpr const char* kSmallPicture = "moregames/button_small.png";
// Icon widths tell the icons apart.
constexpr const char* kIcon40 = "moregames/icon/1.png";
constexpr const char* kIcon80 = "moregames/icon/2.png";
constexpr const char* kIcon320 = "moregames/icon/3.png";

// Without a density from Java the margin's height is 0: the large button sits at
// (640 - 18 - 103 / 2, 142 / 2) of its parent.
const Vec2 kCornerPosition(570.5f, 71.0f);

// The more-games button and manager on a running scene, with their pictures and the panel on the
// real Java stand-in.
class MoreGameButtonBridgeTest : public JavaStageTest {
protected:
    bool drawsPictures() const override { return true; }

    // The base fixture has to run first: it creates the empty asset root the pictures are written
    // to and the GL frame they are drawn with. The scene is made running before a test places a
    // button, because the button's timing depends on frames of a running scene.
    void SetUp() override {
        JavaStageTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        picture(kButtonPicture, 206, 284);
        picture(kSmallPicture, 45, 48);
        picture(TVKMoreGameButton::kMaskPicture, 160, 160);
        picture(kIcon40, 40, 40);
        picture(kIcon80, 80, 80);
        picture(kIcon320, 320, 320);
        // The index is static and moves on as icons change, so an earlier test could leave it
        // elsewhere. Index 1 is the second entry of Java's icon list.
        TVKMoreGameButton::setIconIndex(1);
        scene_ = Scene::create();
        layer_ = Layer::create();
        scene_->addChild(layer_.get());
        director->runWithScene(scene_.get());
        frames(1);
        // Running one frame is what makes the scene the director's current one; tests would
        // otherwise place the button on a scene that is not updated.
        ASSERT_EQ(director->getRunningScene(), scene_.get());
    }
    void TearDown() override {
        // The manager is a singleton, and a test may have given it a callback that captures that
        // test's locals by reference. Clearing it keeps a later notice from writing to a dead
        // vector.
        TVKMoreGameManager::getInstance()->m_downloadFinished = nullptr;
        // The references are dropped before the base fixture resets the director and releases the
        // GL frame, so the nodes and their textures do not outlive the context they were made in.
        button_ = nullptr;
        layer_ = nullptr;
        scene_ = nullptr;
        TVKMoreGameButton::setIconIndex(1);
        JavaStageTest::TearDown();
    }

    // Writes a PNG of the given size under the asset root, creating its folders. Each of the width
    // * height * 4 bytes is 200, since the tests compare sizes and not colours.
    void picture(const std::string& path, int width, int height) {
        const std::filesystem::path full = root / path;
        std::filesystem::create_directories(full.parent_path());
        engine::Image image;
        image.initWithRawData(std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 200), width,
                              height);
        ASSERT_TRUE(image.saveToPng(full.string())) << full;
    }
    // What the Java panel answers for the large button's pictures.
    static void answerLargePictures(const std::string& button, const std::string& firstIcon) {
        StandInScript::answer("MoreGamesJni.getButtonImagePath", button);
        StandInScript::answer("MoreGamesJni.getFirstAppIconPath", firstIcon);
    }

    // Keeps a reference in button_, so the button can still be inspected after the layer has let
    // go of it. It is shown without the extra margin; the margin test calls showButton itself for
    // that reason.
    TVKMoreGameButton* placeButton(bool small) {
        button_ = TVKMoreGameButton::create(small);
        EXPECT_TRUE(button_);
        button_->showButton(layer_.get(), false);
        return button_.get();
    }
    // The button as the home scene has it: a click opens the Java panel.
    void openPanelOnClick() {
        // The null map arrives in Java as an empty one, which the recorded call shows as {}.
        button_->setClickCall([](TVKMoreGameButton*) {
            TVKMoreGameManager::getInstance()->show(TVKMoreGameManager::kGameAnimationType, nullptr);
        });
    }
    // Width of the icon's picture before scaling, which tells which file is showing: 40, 80 or
    // 320. It is 0 when there is no button or no icon, so a missing icon fails a comparison
    // instead of crashing the test.
    float iconWidth() const {
        engine::Sprite* icon = button_ ? button_->getIcon() : nullptr;
        return icon ? icon->getContentSize().width : 0.0f;
    }
    // Sends both phases straight to the dispatcher with the same touch id, so a click has been
    // handled by the time this returns and no frame is needed in between.
    void tap(Vec2 point) {
        director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 0, point);
        director->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 0, point);
    }
    // Lists the show calls recorded since the last reset or clearCalls, in readable form, so one
    // comparison covers the count, the signature and the arguments.
    static std::vector<std::string> panelCalls() {
        std::vector<std::string> calls;
        for (const JavaCallRecord& call : StandInScript::callsTo("MoreGamesJni", "show")) {
            calls.push_back(describe(call));
        }
        return calls;
    }

    RefPtr<Scene> scene_;
    RefPtr<Layer> layer_;
    RefPtr<TVKMoreGameButton> button_;
};

TEST_F(MoreGameButtonBridgeTest, TheLargeButtonShowsThePicturesJavaAnswers) {
    answerLargePictures(kButtonPicture, kIcon40);
    placeButton(false);
    EXPECT_EQ(StandInScript::callsTo("MoreGamesJni", "init").size(), 1u) << "the panel data is prepared";
    // The button is hidden right after it is placed and has to appear within the 30 frames that
    // follow.
    EXPECT_FALSE(button_->isVisible());
    seconds(0.5);
    EXPECT_TRUE(button_->isVisible());
    EXPECT_NEAR(button_->getPositionX(), kCornerPosition.x, 0.01f);
    EXPECT_NEAR(button_->getPositionY(), kCornerPosition.y, 0.01f);
    // The 206 x 284 picture shown 103 x 142.
    EXPECT_FLOAT_EQ(button_->getContentSize().width, 206.0f);
    EXPECT_FLOAT_EQ(button_->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(button_->getScaleY(), 0.5f);
    ASSERT_NE(button_->getClippingNode(), nullptr);
    EXPECT_EQ(button_->getIcon()->getParent(), button_->getClippingNode());
    EXPECT_FLOAT_EQ(iconWidth(), 40.0f);
    // The 40-pixel icon is scaled by 4 to reach 160, the width of the mask picture; the scale has
    // to follow the size of the icon file.
    EXPECT_NEAR(iconWidth() * button_->getIcon()->getScaleX(), 160.0f, 0.01f);
    for (const char* method : {"getButtonImagePath", "getFirstAppIconPath"}) {
        SCOPED_TRACE(method);
        const auto calls = StandInScript::callsTo("MoreGamesJni", method);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().signature, "()Ljava/lang/String;");
    }
}

TEST_F(MoreGameButtonBridgeTest, TheSmallButtonShowsItsOwnPictureFromJava) {
    // Only the small picture is scripted, so the button cannot depend on the large picture or on
    // an app icon.
    StandInScript::answer("MoreGamesJni.getSmallButtonImagePath", kSmallPicture);
    placeButton(true);
    seconds(1.0);
    EXPECT_TRUE(button_->isVisible());
    EXPECT_FLOAT_EQ(button_->getContentSize().width, 45.0f);
    // 90 x 96 on screen.
    EXPECT_FLOAT_EQ(button_->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button_->getScaleY(), 2.0f);
    EXPECT_EQ(button_->getIcon(), nullptr);
}

// One set of Java answers with the result expected from it. The flag shown covers both the
// visibility and whether a tap opens the panel.
struct PicturesCase {
    const char* name;
    bool small;
    // Java's answers; nullptr for null.
    const char* button;
    const char* firstIcon;
    const char* smallButton;
    bool shown;
};

TEST_F(MoreGameButtonBridgeTest, WithoutPicturesFromJavaTheButtonStaysHiddenAndATapOpensNothing) {
    // The large button needs both its own picture and the first app icon, while the small one
    // needs only its own picture. An empty path has to count the same as null.
    const std::vector<PicturesCase> rows = {
        {"all pictures", false, kButtonPicture, kIcon40, kSmallPicture, true},
        {"no pictures at all", false, nullptr, nullptr, nullptr, false},
        {"no button picture", false, nullptr, kIcon40, kSmallPicture, false},
        {"no app icon", false, kButtonPicture, nullptr, kSmallPicture, false},
        {"empty paths", false, "", "", "", false},
        {"small with its picture", true, nullptr, nullptr, kSmallPicture, true},
        {"small without its picture", true, kButtonPicture, kIcon40, nullptr, false},
    };
    for (const PicturesCase& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the previous row's answers and recorded calls, so the count of panel calls below
        // belongs to this row alone.
        ASSERT_TRUE(StandInScript::reset());
        const std::vector<std::pair<const char*, const char*>> answers = {
            {"MoreGamesJni.getButtonImagePath", row.button},
            {"MoreGamesJni.getFirstAppIconPath", row.firstIcon},
            {"MoreGamesJni.getSmallButtonImagePath", row.smallButton},
        };
        for (const auto& [key, value] : answers) {
            if (value) {
                StandInScript::answer(key, value);
            } else {
                StandInScript::answerNull(key);
            }
        }
        placeButton(row.small);
        openPanelOnClick();
        // Twice the half second in which the button appears in other tests, so a button that
        // should stay hidden has had its chance to show.
        seconds(1.0);
        EXPECT_EQ(button_->isVisible(), row.shown);
        // The small button is placed where the large one would be; tap its middle either way.
        tap(button_->getPosition());
        EXPECT_EQ(panelCalls().size(), row.shown ? 1u : 0u);
        // The old button has to leave the layer, or it would lie under the next row's tap and
        // could open the panel in its place.
        layer_->removeChild(button_.get(), true);
        button_ = nullptr;
        frames(1);
    }
}

TEST_F(MoreGameButtonBridgeTest, AnIconFromJavaAskingForTooManyPixelsCountsAsAMissingOne) {
    const std::filesystem::path hostile = root / "moregames" / "hostile.png";
    // A picture asking for 100000 x 100000 pixels would need 40 GB at 4 bytes a pixel, so it has
    // to be refused by its stated size before such a buffer is requested.
    const std::vector<uint8_t> bytes = engine::test::pngAsking(100000, 100000);
    std::ofstream(hostile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The missing file is the yardstick: the refused picture must lead to the same hidden button
    // and the same message, with the line about the limit as the only difference.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused icon" : "missing icon");
        ASSERT_TRUE(StandInScript::reset());
        answerLargePictures(kButtonPicture,
                            refused ? hostile.string() : (root / "moregames/none.png").string());
        // The capture starts before the button is placed, so it also sees what is logged while the
        // pictures are first loaded.
        engine::LogCapture capture;
        placeButton(false);
        openPanelOnClick();
        seconds(1.0);
        EXPECT_EQ(capture.count("hostile.png': 100000 x 100000 is beyond the limit"), refused ? 1 : 0);
        // Exactly one message after 60 frames also shows that the failed icon is not reported
        // again on each frame.
        EXPECT_EQ(capture.count("Can not find the first app icon"), 1);
        EXPECT_FALSE(button_->isVisible());
        EXPECT_EQ(button_->getIcon(), nullptr);
        layer_->removeChild(button_.get(), true);
        button_ = nullptr;
        frames(1);
    }
}

TEST_F(MoreGameButtonBridgeTest, AClickOpensTheJavaPanelWithItsArguments) {
    answerLargePictures(kButtonPicture, kIcon40);
    placeButton(false);
    openPanelOnClick();
    seconds(0.5);
    // The button is 103 x 142 on screen around (570.5, 71), which covers x from 519 to 622 and y
    // from 0 to 142, so (100, 600) is well outside it.
    tap(Vec2(100, 600));
    EXPECT_TRUE(panelCalls().empty()) << "a tap elsewhere is not the button's";
    tap(kCornerPosition);
    // The 2 is the animation type passed on by the click handler, and {} stands for its null map.
    EXPECT_EQ(panelCalls(), std::vector<std::string>{"MoreGamesJni.show (ILjava/util/HashMap;)V [2, {}]"});

    // A caller's entries reach the panel as a Java map.
    StandInScript::clearCalls();
    const std::map<std::string, std::string> values{{"from", "home"}, {"slot", "corner"}};
    // This goes to the manager directly, without a tap. The record was cleared just before, so
    // exactly one call is expected.
    TVKMoreGameManager::getInstance()->show(TVKMoreGameManager::kGameAnimationType, &values);
    EXPECT_EQ(panelCalls(), std::vector<std::string>{
                                "MoreGamesJni.show (ILjava/util/HashMap;)V [2, {from=home, slot=corner}]"});
}

TEST_F(MoreGameButtonBridgeTest, TheDownloadNoticeFromJavaBuildsTheButtonAtTheNextFrames) {
    TVKMoreGameManager* manager = TVKMoreGameManager::getInstance();
    // The manager ties itself to the bridge's notice once, at its first use; a test elsewhere in
    // this process that takes the bridge's slot and lets it go leaves it deaf.
    ASSERT_TRUE(MoreGamesJNI::getInstance()->onDownloadImagesFinished)
        << "the more-games manager no longer hears the bridge's download notice";
    // Thread ids are recorded instead of a count, so the test can show both how often the notice
    // was heard and on which thread.
    std::vector<std::thread::id> heard;
    manager->m_downloadFinished = [&heard] { heard.push_back(std::this_thread::get_id()); };
    placeButton(false);
    seconds(0.5);
    EXPECT_FALSE(button_->isVisible()) << "Java has no pictures yet";

    answerLargePictures(kButtonPicture, kIcon80);
    // The notice comes from a Java worker thread, where the scene must not be touched; it has to
    // wait until the main thread runs a frame. The empty vector and the hidden button below check
    // that.
    StandInScript::fire("MoreGamesJni.nativeMoreGamesIconDownloaded", {}, StandInScript::EventThread::Worker);
    EXPECT_TRUE(heard.empty()) << "the notice was handled before the main thread's next frame";
    EXPECT_FALSE(button_->isVisible());
    frames(2);
    EXPECT_EQ(heard, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(button_->isVisible());
    // The pointer is kept to show further down that a second notice changes this sprite's picture
    // instead of building a new sprite.
    engine::Sprite* icon = button_->getIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(iconWidth(), 80.0f);

    // A later notice shows Java's new first icon in the same sprite.
    StandInScript::answer("MoreGamesJni.getFirstAppIconPath", kIcon320);
    StandInScript::fire("MoreGamesJni.nativeMoreGamesIconDownloaded", {}, StandInScript::EventThread::Worker);
    frames(2);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(button_->getIcon(), icon);
    EXPECT_FLOAT_EQ(iconWidth(), 320.0f);
}

TEST_F(MoreGameButtonBridgeTest, TheIconChangesEverySevenSecondsThroughJavasIconList) {
    answerLargePictures(kButtonPicture, kIcon40);
    StandInScript::answerStrings("MoreGamesJni.getIconsPath", {kIcon40, kIcon80, kIcon320});
    placeButton(false);
    // The checks fall half a second to either side of a change. At 6.5 s the first icon is still
    // there; the loop looks at 7.5, 14.5, 21.5 and 28.5 s, just after the changes at 7, 14, 21 and
    // 28 s.
    seconds(0.5);
    seconds(6.0);
    EXPECT_FLOAT_EQ(iconWidth(), 40.0f);
    // The shared index starts at the second icon and wraps round.
    for (float width : {80.0f, 320.0f, 40.0f, 80.0f}) {
        seconds(1.0);
        EXPECT_FLOAT_EQ(iconWidth(), width);
        // The scale is worked out anew for each picture: 80 is doubled, 320 is halved and 40 is
        // taken four times, so the icon keeps its width of 160.
        EXPECT_NEAR(iconWidth() * button_->getIcon()->getScaleX(), 160.0f, 0.01f);
        seconds(6.0);
    }
    const auto lists = StandInScript::callsTo("MoreGamesJni", "getIconsPath");
    // The list is asked for once at each change. The loop ends at 34.5 s, before a fifth change at
    // 35 s, which leaves four calls.
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists.front().signature, "()Ljava/util/ArrayList;");
}

// One set of system answers with the height expected for the button's centre. The flag extraMargin
// is what the caller passes to showButton.
struct MarginCase {
    const char* name;
    // Java's answers; nullptr for none.
    const char* density;
    const char* tablet;
    bool extraMargin;
    float y;
};

TEST_F(MoreGameButtonBridgeTest, TheCornerMarginUsesJavasDensityAndTabletAnswers) {
    // The margin is 10 device-independent pixels, 60 with the extra margin on a phone, 100 on a
    // tablet; on this 960-pixel-high frame a pixel is one design unit.
    const std::vector<MarginCase> rows = {
        {"no density", nullptr, nullptr, false, 71.0f},
        {"density 2", "2", nullptr, false, 71.0f + 20.0f},
        {"density 1.5", "1.5", nullptr, false, 71.0f + 15.0f},
        {"extra margin on a phone", "2", "false", true, 71.0f + 120.0f},
        {"extra margin on a tablet", "2", "true", true, 71.0f + 200.0f},
    };
    // The expected height is 71, half of the button's 142, plus margin times density: 10 x 1.5 =
    // 15, 60 x 2 = 120 and 100 x 2 = 200. Without a density the product is 0.
    for (const MarginCase& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(StandInScript::reset());
        if (row.density) {
            StandInScript::answer("SystemFunction.densityScale", row.density);
        }
        if (row.tablet) {
            StandInScript::answer("SystemFunction.isTablet", row.tablet);
        }
        RefPtr<TVKMoreGameButton> button(TVKMoreGameButton::create(false));
        ASSERT_TRUE(button);
        button->showButton(layer_.get(), row.extraMargin);
        // No frame has run yet, so this also shows that showButton sets the position at once.
        EXPECT_NEAR(button->getPositionX(), kCornerPosition.x, 0.01f);
        EXPECT_NEAR(button->getPositionY(), row.y, 0.01f);
        // Java is asked whether this is a tablet only when the extra margin is wanted, because the
        // plain margin is the same on both.
        EXPECT_EQ(StandInScript::callsTo("SystemFunction", "isTablet").size(), row.extraMargin ? 1u : 0u);
        layer_->removeChild(button.get(), true);
    }
}

// The panel as the player has it: it serves the pictures found under the asset root.
class MoreGameButtonPhoneTest : public MoreGameButtonBridgeTest {
protected:
    void TearDown() override {
        ASSERT_TRUE(StandInScript::reset());
        MoreGameButtonBridgeTest::TearDown();
    }
};

TEST_F(MoreGameButtonPhoneTest, ThePhoneServesThePicturesUnderTheAssetRoot) {
    ASSERT_TRUE(StandInScript::usePhone((root / "storage").string(), root.string(), 20));
    placeButton(false);
    seconds(0.5);
    EXPECT_TRUE(button_->isVisible());
    EXPECT_FLOAT_EQ(button_->getContentSize().width, 206.0f);
    // The first of moregames/icon/ by name.
    EXPECT_FLOAT_EQ(iconWidth(), 40.0f);
    const std::string served = MoreGamesJNI::getInstance()->getButtonImagePath();
    // Compares the files themselves, since Java may spell the path to the same file differently.
    EXPECT_TRUE(std::filesystem::equivalent(served, root / kButtonPicture)) << served;
}

} // namespace
