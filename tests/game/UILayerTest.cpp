/*
 * Exercises the game's button bar on a staged scene: where the buttons stand, how they slide, what
 * a tap on them does and what remains once the bar is destroyed. The fixture supplies pictures of
 * known sizes, so each position can be worked out by hand, and barOnScreen and openColumn bring
 * the bar into a settled state. A tap passes the delegate, if one is set, before it leads to a
 * sound, an audio switch, a bridge call or a scene change. takeSounds empties the list it returns,
 * so tests drain it before the action they measure.
 */
#include "Classes/components/UILayer.h"

#include "Classes/components/PopDialog.h"
#include "FakeMoreGameManager.h"
#include "GuiStage.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Type = Widget::TouchEventType;

// The slack of 0.01 point takes up float rounding, and the node's name tells which button failed.
void expectAt(const Node* node, float x, float y) {
    EXPECT_NEAR(node->getPositionX(), x, 0.01f) << node->getName();
    EXPECT_NEAR(node->getPositionY(), y, 0.01f) << node->getName();
}

// Picture sizes chosen so that every offset in the bar's arithmetic is distinct.
class UILayerTest : public gui_test::GuiStage {
protected:
    // The pictures must exist before makeBar, because the bar's layout is worked out from their
    // sizes.
    void SetUp() override {
        GuiStage::SetUp();
        picture(UILayer::kFoldPicture, 80, 90);
        picture(UILayer::kUnfoldPicture, 80, 90);
        picture(UILayer::kColumnPicture, 100, 400);
        picture(UILayer::kHomePicture, 70, 60);
        picture(UILayer::kMusicOnPicture, 70, 50);
        picture(UILayer::kMusicOffPicture, 70, 50);
        picture(UILayer::kRatePicture, 70, 40);
        picture(UILayer::kMorePicture, 90, 80);
        picture(UILayer::kMapPicture, 100, 110);
        picture("ui/custom.png", 60, 70);
    }
    // The fixture's reference goes first, so that it is not the one that keeps the bar alive after
    // the stage is gone.
    void TearDown() override {
        bar_ = nullptr;
        GuiStage::TearDown();
    }

    // gtest's ASSERT macros need a function that returns void, hence EXPECT_TRUE here. A second
    // call only replaces bar_; the scene still holds the former bar, so tests that build several
    // remove each one before making the next.
    UILayer* makeBar(bool bannerAware = false) {
        bar_ = UILayer::create(bannerAware);
        EXPECT_TRUE(bar_);
        scene()->addChild(bar_.get());
        return bar_.get();
    }
    Widget* button(const std::string& name) const { return bar_->getButton(name); }
    // Null if the button is missing or is not a CheckBox.
    CheckBox* fold() const { return dynamic_cast<CheckBox*>(button("uiFold")); }
    // A bar on screen: entered, everything slid in.
    UILayer* barOnScreen() {
        makeBar();
        bar_->enterButton();
        // The slowest button, more, starts after 0.5 s, so all slides are over by now.
        seconds(1.5);
        takeSounds();
        return bar_.get();
    }
    void openColumn() {
        // The same tap would close an open column, so this is for a closed one. The second that
        // follows also outlasts the toggle's rest, after which it can be tapped again.
        tap(fold()->getPosition());
        seconds(1.0);
        takeSounds();
    }

    RefPtr<UILayer> bar_;
};

// Fold toggle at (80 / 2 + 16, 960 - (90 / 2 + 16)) = (56, 899); the column hangs below it.
constexpr float kFoldX = 56.0f;
constexpr float kFoldY = 899.0f;
// Half the toggle's height of 90 and half the more picture's height of 80 below the toggle: 899 -
// 45 - 40 = 814, so the two edges touch.
constexpr float kFoldedMoreY = 899.0f - 45.0f - 40.0f;

TEST_F(UILayerTest, StartsWithTheColumnClosedAndItsEdgesOffScreen) {
    UILayer* bar = makeBar();
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_FALSE(bar->isIgnoreAnchorPointForPosition());
    expectAt(bar, 320, 480);
    expectAt(bar->getButtonLayer(), 320, 480);
    EXPECT_NEAR(bar->getFoldPosition().x, kFoldX, 0.01f);
    EXPECT_NEAR(bar->getFoldPosition().y, kFoldY, 0.01f);
    // Each button waits to the left by its own width plus the margin of 16. For the toggle that is
    // 80 + 16 = 96, which puts its centre at -40 and its right edge at 0; for more it is 90 + 16 =
    // 106.
    expectAt(fold(), kFoldX - 96, kFoldY);
    EXPECT_FALSE(fold()->isSelected());
    expectAt(button("uiMore"), kFoldX - 106, kFoldedMoreY);
    // These three wait hidden at the toggle's own place and come out from there when the column
    // opens.
    for (const char* name : {"uiHome", "uiMusic", "uiRate"}) {
        SCOPED_TRACE(name);
        expectAt(button(name), kFoldX, kFoldY);
        EXPECT_FALSE(button(name)->isVisible());
    }
    // The open column: each button touches the one above; more keeps 32 points free.
    const std::vector<std::pair<const char*, float>> unfolded = {
        {"uiHome", 824}, {"uiMusic", 769}, {"uiRate", 724}, {"uiMore", 632}};
    // The toggle's lower edge is at 899 - 45 = 854. Home is 60 high and sits at 854 - 30 = 824,
    // music at 794 - 25 = 769 and rate at 744 - 20 = 724. Rate ends at 704, and with 32 points
    // free more comes to 704 - 32 - 40 = 632.
    for (const auto& [name, y] : unfolded) {
        EXPECT_NEAR(bar->getUnfoldedPosition(name).x, kFoldX, 0.01f) << name;
        EXPECT_NEAR(bar->getUnfoldedPosition(name).y, y, 0.01f) << name;
    }
    // The background waits above the stencil, out of sight.
    expectAt(bar->getColumnBackground(), 50, 600);
    // Music has an on and an off picture, so it has to be a CheckBox, which the music test casts
    // it to.
    EXPECT_EQ(dynamic_cast<Button*>(button("uiMusic")), nullptr);
    EXPECT_NE(dynamic_cast<CheckBox*>(button("uiMusic")), nullptr);
}

TEST_F(UILayerTest, ButtonsShowInTheirOwnColoursOverTheClearBar) {
    barOnScreen();
    engine::RefPtr<engine::Image> frame = rendering_->readFrame();
    ASSERT_TRUE(frame);
    // The 160 x 240 frame shows the design box at a quarter of a point a pixel; the fold toggle's
    // picture is a flat grey.
    const engine::Color4B pixel =
        frame->getPixel(static_cast<int>(kFoldX / 4), static_cast<int>((960 - kFoldY) / 4));
    // The toggle at (56, 899) is read at pixel (14, 15): 56 / 4 = 14, and 960 - 899 = 61 points
    // from the top give 15. If the bar's opacity of 0 were passed on to its children, the toggle
    // would not show here.
    EXPECT_GT(pixel.r, 100);
    EXPECT_GT(pixel.g, 100);
    EXPECT_GT(pixel.b, 100);
}

TEST_F(UILayerTest, ButtonNamesFollowTheirTypes) {
    // A custom button gets no name from its type, and a number without a name, such as 2, gives
    // empty text as well.
    const std::vector<std::pair<UILayer::UIType, std::string>> names = {
        {UILayer::uiFold, "uiFold"}, {UILayer::uiHome, "uiHome"},          {UILayer::uiMusic, "uiMusic"},
        {UILayer::uiRate, "uiRate"}, {UILayer::uiMore, "uiMore"},          {UILayer::uiMap, "uiMap"},
        {UILayer::uiCustom, ""},     {static_cast<UILayer::UIType>(2), ""}};
    for (const auto& [type, name] : names) {
        EXPECT_EQ(UILayer::nameOfType(type), name) << type;
    }
}

TEST_F(UILayerTest, RightPanelStacksFromTheTopWithoutGapsAndSlidesInOneByOne) {
    UILayer* bar = makeBar();
    Button* map = Button::create(UILayer::kMapPicture);
    Button* custom = Button::create("ui/custom.png");
    // Adding a button as uiCustom keeps the name its owner gave it, whereas uiMap sets the name
    // itself.
    custom->setName("camera");
    bar->addRightPanelItem(map, UILayer::uiMap);
    bar->addRightPanelItem(custom, UILayer::uiCustom);
    EXPECT_EQ(map->getName(), "uiMap");
    EXPECT_EQ(custom->getName(), "camera");
    EXPECT_EQ(map->getParent(), bar->getButtonLayer());
    // Off the right edge until the bar comes in.
    expectAt(map, 574 + 116, 889);
    // The map is 100 x 110 and keeps 16 points from both edges: 640 - 50 - 16 = 574 and 960 - 55 -
    // 16 = 889. The custom button is 60 x 70 and hangs right below it: 640 - 30 - 16 = 594 and 889
    // - 55 - 35 = 799. Each waits its own width plus 16 further right, so 116 and 76.
    expectAt(custom, 594 + 76, 799);

    bar->enterButton();
    frames(10); // 0.15 s: every delay still running
    expectAt(fold(), kFoldX - 96, kFoldY);
    expectAt(map, 574 + 116, 889);
    // 0.45 s: a slide reaches its place 0.2 s after its delay, so the fold toggle (0.2 s) and the
    // first panel button (0.2 s) are in, the second (0.4 s) is on its way, more (0.5 s) waits.
    seconds(0.3);
    expectAt(fold(), kFoldX, kFoldY);
    expectAt(map, 574, 889);
    EXPECT_GT(custom->getPositionX(), 594.5f);
    EXPECT_LT(custom->getPositionX(), 594.0f + 76.0f);
    expectAt(button("uiMore"), kFoldX - 106, kFoldedMoreY);
    seconds(0.75);
    expectAt(custom, 594, 799);
    expectAt(button("uiMore"), kFoldX, kFoldedMoreY);
    // The map's lower edge is where the second button's upper edge is.
    EXPECT_NEAR(map->getPositionY() - 55, custom->getPositionY() + 35, 0.01f);
    // Whatever the entry does to rotation and scale on the way, a button at rest must be upright
    // and at its full size.
    for (Node* node : {static_cast<Node*>(fold()), static_cast<Node*>(map), static_cast<Node*>(custom)}) {
        EXPECT_NEAR(node->getRotation(), 0.0f, 0.01f);
        EXPECT_NEAR(node->getScaleX(), 1.0f, 0.001f);
    }
}

TEST_F(UILayerTest, ExitCallsDoneOnceAtTheEndOfTheSlideWithTheColumnClosedOrOpen) {
    struct Case {
        bool open;
        int notYet; // frames after the call with done still waiting
        int doneBy; // frames after the call with done called
    };
    // At 60 frames a second the closed bar calls done between 0.75 s and about 0.87 s. With the
    // column open both limits lie 30 frames later, half a second in which the column is folded.
    for (const Case& c : {Case{false, 45, 52}, Case{true, 75, 82}}) {
        SCOPED_TRACE(c.open ? "open" : "closed");
        makeBar();
        Button* map = Button::create(UILayer::kMapPicture);
        bar_->addRightPanelItem(map, UILayer::uiMap);
        bar_->enterButton();
        seconds(1.5);
        if (c.open) {
            openColumn();
            ASSERT_TRUE(button("uiHome")->isVisible());
        }
        int calls = 0;
        bar_->exitButton([&calls] { ++calls; });
        frames(c.notYet);
        EXPECT_EQ(calls, 0);
        frames(c.doneBy - c.notYet);
        EXPECT_EQ(calls, 1);
        seconds(2.0);
        EXPECT_EQ(calls, 1);
        expectAt(fold(), kFoldX - 96, kFoldY);
        expectAt(button("uiMore"), kFoldX - 106, kFoldedMoreY);
        expectAt(map, 574 + 116, 889);
        // Leaving also folds an open column, so the bar ends up as it was before it first came in.
        EXPECT_FALSE(button("uiHome")->isVisible());
        EXPECT_FALSE(fold()->isSelected());
        // The next round builds its own bar, and two in one scene would both get the taps.
        scene()->removeChild(bar_.get(), true);
    }
}

TEST_F(UILayerTest, FoldToggleOpensAndClosesTheColumnAndRestsForAMomentAfterEachChange) {
    UILayer* bar = barOnScreen();
    tap(fold()->getPosition());
    EXPECT_TRUE(fold()->isSelected());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/down.mp3"});
    EXPECT_FALSE(fold()->isEnabled());
    EXPECT_TRUE(button("uiHome")->isVisible());
    // At this point the column has finished moving but the toggle is still resting; the five
    // frames further down take it past the end of the rest.
    seconds(0.55);
    for (const char* name : {"uiHome", "uiMusic", "uiRate", "uiMore"}) {
        expectAt(button(name), kFoldX, bar->getUnfoldedPosition(name).y);
        EXPECT_TRUE(button(name)->isTouchEnabled()) << name;
    }
    // The background has come down by its own height, 600 - 400 = 200.
    expectAt(bar->getColumnBackground(), 50, 200);
    // Still resting: a tap now changes nothing.
    tap(fold()->getPosition());
    EXPECT_TRUE(fold()->isSelected());
    EXPECT_TRUE(takeSounds().empty());
    frames(5);
    EXPECT_TRUE(fold()->isEnabled());

    tap(fold()->getPosition());
    EXPECT_FALSE(fold()->isSelected());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/down.mp3"});
    // The buttons stay visible while they slide back and are hidden only at the end; 0.3 s is
    // still on the way.
    seconds(0.3);
    EXPECT_TRUE(button("uiHome")->isVisible());
    seconds(0.5);
    for (const char* name : {"uiHome", "uiMusic", "uiRate"}) {
        expectAt(button(name), kFoldX, kFoldY);
        EXPECT_FALSE(button(name)->isVisible()) << name;
    }
    expectAt(button("uiMore"), kFoldX, kFoldedMoreY);
    EXPECT_TRUE(button("uiMore")->isVisible());
    expectAt(bar->getColumnBackground(), 50, 600);
}

TEST_F(UILayerTest, MusicToggleSwitchesAudioAndTheChoiceSurvivesANewRun) {
    barOnScreen();
    openColumn();
    auto* music = dynamic_cast<CheckBox*>(button("uiMusic"));
    ASSERT_NE(music, nullptr);
    // Selected stands for muted, so the box starts unselected while audio is on.
    EXPECT_FALSE(music->isSelected());
    tap(music->getPosition());
    EXPECT_FALSE(KJAudioUtil::getInstance()->getAudioState());
    EXPECT_TRUE(music->isSelected());
    // Muted, so the click itself is silent.
    EXPECT_TRUE(takeSounds().empty());

    // With the old bar gone before the new run, the muted state found afterwards must have been
    // kept outside the bar.
    scene()->removeChild(bar_.get(), true);
    bar_ = nullptr;
    newRun();
    EXPECT_FALSE(KJAudioUtil::getInstance()->getAudioState());
    barOnScreen();
    openColumn();
    music = dynamic_cast<CheckBox*>(button("uiMusic"));
    EXPECT_TRUE(music->isSelected());
    tap(music->getPosition());
    EXPECT_TRUE(KJAudioUtil::getInstance()->getAudioState());
    // The audio state changes before the click sound is played, so switching on is heard while
    // switching off was silent.
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_common.mp3"});
    newRun();
    EXPECT_TRUE(KJAudioUtil::getInstance()->getAudioState());
}

TEST_F(UILayerTest, RateAsksTheJavaSideToRate) {
    barOnScreen();
    openColumn();
    // Capturing starts once the column is open, so the single message belongs to the tap.
    LogCapture log;
    tap(button("uiRate")->getPosition());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_play.mp3"});
    // No JVM in this process: the bridge's own rateUs reports that it had no Java object.
    EXPECT_EQ(log.count("SystemFunctionJNI::rateUs() failed!", "from jni"), 1);
}

TEST_F(UILayerTest, MoreOpensThePanelWithTypeTwoAndNoEntries) {
    {
        // The fake takes the call only inside this block; after it the same bar is tapped again
        // and reaches the real manager.
        gui_test::FakeMoreGameManager fake;
        barOnScreen();
        tap(button("uiMore")->getPosition());
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_play.mp3"});
        ASSERT_EQ(fake.shows.size(), 1u);
        EXPECT_EQ(fake.shows[0].type, 2);
        EXPECT_FALSE(fake.shows[0].withMap);
    }
    // Through the real manager the call reaches the more-games bridge.
    LogCapture log;
    tap(button("uiMore")->getPosition());
    EXPECT_EQ(log.count("MoreGamesJNI::show() failed!", "from jni"), 1);
}

TEST_F(UILayerTest, DelegateSeesEveryEventFirstAndCanStopTheBar) {
    barOnScreen();
    openColumn();
    std::vector<std::pair<std::string, Type>> seen;
    bool allow = false;
    // allow is captured by reference, so changing the variable later changes the answer without
    // setting a new delegate.
    bar_->setDelegate([&](Ref* sender, Type type) {
        seen.emplace_back(dynamic_cast<Node*>(sender)->getName(), type);
        return allow;
    });
    LogCapture log;
    const Vec2 rate = button("uiRate")->getPosition();
    tap(rate);
    // Saying no to BEGAN does not end the touch: ENDED is reported too. The refusal holds back
    // only the bar's own action and its sound.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, Type>>{{"uiRate", Type::BEGAN}, {"uiRate", Type::ENDED}}));
    EXPECT_FALSE(log.contains("rateUs"));
    EXPECT_TRUE(takeSounds().empty());

    // Allowed, but only a release inside acts.
    allow = true;
    seen.clear();
    // The touch moves 300 points up, well off a button 40 high, so its release is reported as
    // CANCELED.
    touch(TouchPhase::Began, rate);
    touch(TouchPhase::Moved, rate + Vec2(0, 300));
    touch(TouchPhase::Ended, rate + Vec2(0, 300));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, Type>>{
                        {"uiRate", Type::BEGAN}, {"uiRate", Type::MOVED}, {"uiRate", Type::CANCELED}}));
    EXPECT_FALSE(log.contains("rateUs"));
    tap(rate);
    EXPECT_EQ(log.count("SystemFunctionJNI::rateUs() failed!"), 1);

    // An empty delegate is no delegate.
    bar_->setDelegate(nullptr);
    seen.clear();
    tap(rate);
    EXPECT_TRUE(seen.empty());
    // The capture has been running since before the first tap, so 2 means one more call than
    // above.
    EXPECT_EQ(log.count("SystemFunctionJNI::rateUs() failed!"), 2);
}

TEST_F(UILayerTest, DelegateSayingNoKeepsHomeFromAskingOrLeaving) {
    // In this scene home would ask first, so a missing dialog is the delegate's doing.
    GameController::getInstance()->setCurrentSceneType(GameController::kMapScene);
    barOnScreen();
    openColumn();
    // Only the release is refused; the touch begins as usual, which shows that home acts on ENDED.
    bar_->setDelegate([](Ref*, Type type) { return type != Type::ENDED; });
    tap(button("uiHome")->getPosition());
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(UILayerTest, HomeInTheReceptionLeavesAtOnceWithoutADialog) {
    int homeBuilt = 0;
    GameController::getInstance()->setSceneFactory(GameController::kHomeScene, [&homeBuilt] {
        ++homeBuilt;
        return Scene::create();
    });
    GameController::getInstance()->setCurrentSceneType(GameController::kReceptionScene);
    barOnScreen();
    openColumn();
    tap(button("uiHome")->getPosition());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_home.mp3"});
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    // The change has only been started by the tap. finishSceneChange carries it through, and the
    // counter then proves that the home scene was built exactly once.
    finishSceneChange();
    EXPECT_EQ(homeBuilt, 1);
}

TEST_F(UILayerTest, HomeElsewhereAsksFirstAndLeavesOnlyOnYes) {
    int homeBuilt = 0;
    GameController::getInstance()->setSceneFactory(GameController::kHomeScene, [&homeBuilt] {
        ++homeBuilt;
        return Scene::create();
    });
    picture("ui/popup/yes.png", 120, 60);
    picture("ui/popup/no.png", 120, 60);
    // A small layout with the two buttons at known places: the taps below at (200, 400) and (440,
    // 400) hit btn_yes and btn_no.
    file(PopDialog::kLayoutFile,
         R"({"version": 1, "root": {"kind": "Layout", "name": "root", "size": [640, 960],
        "swallowTouches": true, "children": [
        {"kind": "Text", "name": "text", "text": "?", "position": [320, 600]},
        {"kind": "Button", "name": "btn_yes", "normal": "ui/popup/yes.png", "position": [200, 400]},
        {"kind": "Button", "name": "btn_no", "normal": "ui/popup/no.png", "position": [440, 400]}]}})");
    // The dialog goes into the running scene's first child.
    RefPtr<Layer> sceneLayer = Layer::create();
    // The order matters: the layer must go in before the bar to be the scene's first child.
    scene()->addChild(sceneLayer.get());
    GameController::getInstance()->setCurrentSceneType(GameController::kMapScene);
    barOnScreen();
    openColumn();

    tap(button("uiHome")->getPosition());
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    EXPECT_EQ(PopDialog::getCurrent()->getParent(), sceneLayer.get());
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());
    // In the reception, where no dialog opens, only the first of these is heard; the second comes
    // with the dialog.
    EXPECT_EQ(takeSounds(),
              (std::vector<std::string>{"sound/ui/public/button_home.mp3", "sound/ui/button_common1.mp3"}));
    seconds(0.5);
    tap(Vec2(440, 400));
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_common.mp3"});
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());

    // Answering no must leave the bar usable, so the same button is tapped again and has to ask
    // again.
    seconds(1.0);
    tap(button("uiHome")->getPosition());
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    seconds(0.5);
    // Drops the sounds of opening the dialog, so that only the one for yes is compared.
    takeSounds();
    tap(Vec2(200, 400));
    EXPECT_EQ(PopDialog::getCurrent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_previous.mp3"});
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    finishSceneChange();
    EXPECT_EQ(homeBuilt, 1);
}

TEST_F(UILayerTest, MapButtonLeavesForTheMap) {
    int mapBuilt = 0;
    GameController::getInstance()->setSceneFactory(GameController::kMapScene, [&mapBuilt] {
        ++mapBuilt;
        return Scene::create();
    });
    makeBar();
    Button* map = Button::create(UILayer::kMapPicture);
    bar_->addRightPanelItem(map, UILayer::uiMap);
    Button* custom = Button::create("ui/custom.png");
    custom->setName("camera");
    bar_->addRightPanelItem(custom, UILayer::uiCustom);
    bar_->enterButton();
    seconds(1.5);
    takeSounds();
    // A scene's own button does nothing by itself.
    tap(custom->getPosition());
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());

    tap(map->getPosition());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/ui/public/button_previous.mp3"});
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
    finishSceneChange();
    EXPECT_EQ(mapBuilt, 1);
}

TEST_F(UILayerTest, BannerAwareBarDropsItsButtonsOnEnteringTheStage) {
    for (bool aware : {true, false}) {
        SCOPED_TRACE(aware);
        // enterButton is not called in this test: the drop starts when the bar is added to the
        // running scene.
        UILayer* bar = makeBar(aware);
        frames(10);
        // After ten frames the layer must be strictly between 480 and 380, which shows that it
        // slides and does not jump. The full drop is 100 points.
        if (aware) {
            EXPECT_LT(bar->getButtonLayer()->getPositionY(), 480.0f);
            EXPECT_GT(bar->getButtonLayer()->getPositionY(), 380.0f);
        }
        seconds(0.5);
        expectAt(bar->getButtonLayer(), 320, aware ? 380 : 480);
        scene()->removeChild(bar, true);
    }
}

TEST_F(UILayerTest, RightPanelCanBeHiddenAndShown) {
    UILayer* bar = makeBar();
    Button* map = Button::create(UILayer::kMapPicture);
    bar->addRightPanelItem(map, UILayer::uiMap);
    // The bar has not come in yet, so the map is still beyond the edge; hiding works on visibility
    // and not on position.
    bar->hideRightPanel();
    EXPECT_FALSE(map->isVisible());
    bar->showRightPanel();
    EXPECT_TRUE(map->isVisible());
}

TEST_F(UILayerTest, ADestroyedBarIsNoLongerTheControllersBarAndItsRestTimerIsGone) {
    makeBar();
    // This reference keeps the button alive after the bar is gone, as a scene holding its own
    // panel button would.
    RefPtr<Button> map(Button::create(UILayer::kMapPicture));
    bar_->addRightPanelItem(map.get(), UILayer::uiMap);
    bar_->enterButton();
    seconds(1.5);
    // Registered here so that the null found later shows the bar signing itself off when it is
    // destroyed.
    GameController::getInstance()->setCurrentUILayer(bar_.get());
    tap(fold()->getPosition());
    // The rest timer has to be running when the bar goes, or the check on the toggle further down
    // would prove nothing.
    ASSERT_FALSE(fold()->isEnabled());
    RefPtr<CheckBox> toggle(fold());
    scene()->removeChild(bar_.get(), true);
    bar_ = nullptr;
    frames(1);
    EXPECT_EQ(GameController::getInstance()->getCurrentUILayer(), nullptr);
    // The rest timer went with the bar: the toggle it would have woken stays as it was.
    seconds(1.0);
    EXPECT_FALSE(toggle->isEnabled());
    // A panel button the scene kept no longer calls into the bar.
    takeSounds();
    map->removeFromParent();
    scene()->addChild(map.get());
    // On a living bar this tap would play a sound and start the change to the map.
    tap(map->getPosition());
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());
}

} // namespace
