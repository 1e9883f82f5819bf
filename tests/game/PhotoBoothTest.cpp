/*
 * Plays through the photo booths by touch and checks what is on screen, heard, logged and sent to
 * the Java side as time passes. A booth starts under a guide; once that has gone the bars slide
 * in, the camera opens a frame with the picture, and the frame can be saved, closed or left for
 * the next scene. The helpers follow that order, so a test that needs the buttons must first get
 * past the guide and wait for the bars. Static flags and singletons such as GameController and
 * RuntimePermissionManager outlive a booth, so tests reset what they depend on.
 */
#include "ContentPackPaths.h"
#include "SceneStage.h"

#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/component/cyclescrollview/CycleScrollView.h"
#include "Classes/components/BasePhoto.h"
#include "Classes/components/GuideLayer.h"
#include "Classes/components/PhotoUILayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/scene/PhotoScene.h"
#include "Classes/scene/PhotoSecondScene.h"
#include "Classes/scene/PhotoThirdScene.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollViewNode.h"
#include "tests/engine/RenderingFixture.h"

#include <cmath>

namespace scenetest {
namespace {

using engine::Color4B;
using engine::Node;
using engine::Vec2;
using engine::Widget;

constexpr const char* kStandeeLine = PhotoScene::kStandeeLine;

// The booths on the generated content pack, with the dressed guest the map builds.
class PhotoBoothTest : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is looked for
        // here before going on with a half-built stage.
        ASSERT_FALSE(HasFatalFailure());
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // These flags are static and keep what an earlier test left in them. Setting them here
        // makes each test independent of the order of running.
        PhotoScene::_standeeLineReady = true;
        PhotoUILayer::_modelSpinClockwise = true;
        PhotoUILayer::_particleSpinClockwise = true;
        GameData::getInstance()->initGameArmature();
    }
    void TearDown() override {
        // The manager is a singleton, so a callback set by this test's booth would otherwise still
        // be there in the next test.
        RuntimePermissionManager::getInstance()->resultCallback.reset();
        SceneStage::TearDown();
    }

    // The result can be null when the expected layer is not the one running, so readyBooth and
    // several tests check it before use.
    template <class T> T* enterBooth(GameController::SceneType type) {
        launchInto(type);
        return runningLayer<T>();
    }
    // Ends the booth's guide with a tap once taps count, and lets it leave.
    void closeGuide(BasePhoto* booth) {
        seconds(2.1);
        tap(Vec2(320, 480));
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(framesUntil([booth] { return guideOf(booth) == nullptr; }, 3.0));
    }
    // A booth past its guide, with its bars in and its model picker open.
    template <class T> T* readyBooth(GameController::SceneType type) {
        T* booth = enterBooth<T>(type);
        if (booth != nullptr) {
            closeGuide(booth);
            // Leaves time for the staggered entry: the camera is on screen by 1.2 s, and the model
            // picker opens after it.
            seconds(1.5);
        }
        return booth;
    }
    // The camera's picture in its frame, the string unrolled.
    void takePicture(BasePhoto* booth) {
        tap(centreOf(barWidget(booth, "btn_canmera")));
        seconds(1.5);
    }
    // The guide is found by its type among the UI layer's direct children. Null means that it has
    // left, which closeGuide and the tests wait for.
    static GuideLayer* guideOf(BasePhoto* booth) {
        for (Node* child : booth->getUILayer()->getChildren()) {
            if (auto* guide = dynamic_cast<GuideLayer*>(child)) {
                return guide;
            }
        }
        return nullptr;
    }
    // A button of the button bar's right panel.
    static Widget* panelButton(BasePhoto* booth, const std::string& name) {
        // These buttons belong to getBar(), which holds the map and next buttons; barWidget
        // searches getPhotoBar(), the one with the camera and the model boxes.
        for (const engine::RefPtr<Widget>& button : booth->getBar()->getRightPanel()) {
            if (button->getName() == name) {
                return button.get();
            }
        }
        return nullptr;
    }
    static Widget* barWidget(BasePhoto* booth, const std::string& name) {
        return booth->getPhotoBar()->find(name);
    }
    // Boxes are numbered from 1. The cast gives null if the widget is missing or is no check box.
    static engine::CheckBox* modelBox(BasePhoto* booth, int n) {
        return dynamic_cast<engine::CheckBox*>(barWidget(booth, "btn_model_" + std::to_string(n)));
    }
    // Whether the widget's centre is on the screen.
    static bool onScreen(Node* node) {
        // A missing node is recorded as a failure, because the plain false would satisfy an
        // EXPECT_FALSE and hide a misspelt name.
        if (node == nullptr) {
            ADD_FAILURE() << "no such node";
            return false;
        }
        const Vec2 centre = centreOf(node);
        // Only x is tested, against the 640-point width; a node above or below the screen still
        // counts as on it.
        return centre.x > 0.0f && centre.x < 640.0f;
    }
    // The frame of the last picture taken, in the booth's UI layer.
    static Widget* frameOf(BasePhoto* booth) {
        Widget* frame = nullptr;
        for (Node* child : booth->getUILayer()->getChildren()) {
            // A frame is told from the layer's other widgets by its z-order. The loop does not
            // stop at the first match, so of several frames the last child is returned.
            if (auto* widget = dynamic_cast<Widget*>(child); widget && widget->getLocalZOrder() == 65534) {
                frame = widget;
            }
        }
        return frame;
    }
    static Widget* frameWidget(BasePhoto* booth, const std::string& name) {
        Widget* frame = frameOf(booth);
        return frame ? engine::Helper::seekWidgetByName(frame, name) : nullptr;
    }
    std::vector<std::string> alerts() const {
        std::vector<std::string> texts;
        for (const FakeJavaSide::Call& call : java->callsTo("SystemFunction", "popAlertDialog")) {
            // A call without arguments is kept as an empty text, so the number of entries always
            // equals the number of dialogs asked for.
            texts.push_back(call.args.empty() ? "" : call.args[0]);
        }
        return texts;
    }
    static bool near(Vec2 a, Vec2 b, float tolerance = 0.5f) {
        // The tolerance holds for each axis by itself, so it describes a square and not a
        // distance: (0.5, 0.5) away still passes.
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    }
};

// --- The photo bar -----------------------------------------------------------------------------------

TEST_F(PhotoBoothTest, TheFirstBoothsBarsComeInStaggeredAfterTheGuideAndTheModelPickerFansOut) {
    PhotoScene* booth = enterBooth<PhotoScene>(GameController::kPhotoScene);
    ASSERT_NE(booth, nullptr);
    ASSERT_NE(booth->getPhotoBar(), nullptr);
    Widget* people = barWidget(booth, "btn_people");
    Widget* camera = barWidget(booth, "btn_canmera");
    Widget* toggle = barWidget(booth, "btn_partical");
    ASSERT_TRUE(people && camera && toggle);
    EXPECT_FALSE(onScreen(people));
    EXPECT_FALSE(onScreen(camera));
    EXPECT_FALSE(toggle->isVisible());
    ASSERT_NE(guideOf(booth), nullptr);
    seconds(1.5);
    EXPECT_FALSE(onScreen(camera)) << "the bars wait for the guide";

    // Through the guide's own closing, five seconds in.
    ASSERT_TRUE(framesUntil([&] { return guideOf(booth) == nullptr; }, 6.0));
    const double start = now();
    // Waits until t seconds after start and not for t more seconds: at(0.55) followed by at(1.2)
    // waits about 0.65 s. Small overruns in one wait are taken off the next instead of adding up.
    const auto at = [&](double t) { seconds(t - (now() - start)); };
    engine::Sprite* shelf = booth->getPhotoBar()->getModelShelf();
    ASSERT_NE(shelf, nullptr);
    // Taken before the picker opens, as the shelf is later expected exactly its own width to the
    // left of this place.
    const Vec2 shelfStart = shelf->getPosition();
    // Chosen to fall between two starts: the people button has been moving since 0.2 s, while the
    // camera sets off at 0.6 s.
    at(0.55);
    EXPECT_TRUE(onScreen(people)) << "people at 0.2 s";
    EXPECT_FALSE(onScreen(camera)) << "the camera starts at 0.6 s";
    EXPECT_FALSE(modelBox(booth, 1)->isVisible());
    at(1.2);
    EXPECT_TRUE(onScreen(camera));
    EXPECT_TRUE(modelBox(booth, 1)->isVisible()) << "the picker opens when the camera is in";
    at(2.0);
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "btn_model_" + std::to_string(n);
        EXPECT_TRUE(
            near(modelBox(booth, n)->getPosition(), booth->getPhotoBar()->getModelHomes().at(name), 1.0f))
            << name;
    }
    EXPECT_TRUE(near(shelf->getPosition(), shelfStart - Vec2(shelf->getContentSize().width, 0.0f), 1.0f));
    EXPECT_FALSE(toggle->isVisible()) << "the particle toggle never shows";
    // The button bar came in too: its map and next buttons.
    EXPECT_TRUE(onScreen(panelButton(booth, "uiMap")));
    EXPECT_TRUE(onScreen(panelButton(booth, BasePhoto::kNextName)));
}

TEST_F(PhotoBoothTest, LeavingWithThePickerOpenClosesItAndTheButtonsGoThreeTenthsOfASecondLater) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    Widget* people = barWidget(booth, "btn_people");
    Widget* camera = barWidget(booth, "btn_canmera");
    ASSERT_TRUE(modelBox(booth, 1)->isVisible());
    // Read while the bars are at rest, so that an exact comparison later tells whether the button
    // has begun to move.
    const Vec2 peopleHome = people->getPosition();

    bool done = false;
    const double start = now();
    const auto at = [&](double t) { seconds(t - (now() - start)); };
    booth->beforeExitScene([&done] { done = true; });
    at(0.25);
    EXPECT_FALSE(modelBox(booth, 1)->isVisible()) << "the picker closed";
    at(0.45);
    // The exit waits 0.3 s for the picker and then 0.2 s for this button's turn, 0.5 s in all. At
    // 0.45 s it must not have moved, and at 0.75 s it must have.
    EXPECT_EQ(people->getPosition(), peopleHome) << "0.3 s, then the 0.2 s stagger";
    at(0.75);
    EXPECT_NE(people->getPosition(), peopleHome);
    EXPECT_TRUE(onScreen(camera));
    // The scene may change once the callback runs, so it must not come while the camera is still
    // on screen.
    EXPECT_FALSE(done);
    at(1.5);
    EXPECT_FALSE(onScreen(camera));
    EXPECT_TRUE(done);
}

TEST_F(PhotoBoothTest, ModelBoxesAnswerOnReleaseOnlyAndKeepOneChosen) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    std::vector<std::pair<std::string, bool>> seen;
    // The callback runs before the box changes, so a handler reads false from isSelected() when
    // the tap is about to choose the box, and true when it is about to clear it.
    booth->getPhotoBar()->modelCallback = [&seen](engine::Ref* sender, Widget::TouchEventType) {
        auto* box = dynamic_cast<engine::CheckBox*>(sender);
        seen.emplace_back(box->getName(), box->isSelected());
    };
    const Vec2 first = centreOf(modelBox(booth, 1));
    const Vec2 second = centreOf(modelBox(booth, 2));
    touch(engine::TouchPhase::Began, first);
    // A small move keeps the finger on the box, so the release still counts as a tap on it.
    touch(engine::TouchPhase::Moved, first + Vec2(2, 2));
    EXPECT_TRUE(seen.empty()) << "down and move call nothing";
    touch(engine::TouchPhase::Ended, first);
    EXPECT_TRUE(modelBox(booth, 1)->isSelected());
    tap(second);
    EXPECT_FALSE(modelBox(booth, 1)->isSelected()) << "the other box is cleared";
    EXPECT_TRUE(modelBox(booth, 2)->isSelected());
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, bool>>{{"btn_model_1", false}, {"btn_model_2", false}}))
        << "the callback sees the box before the tap changes it";
}

TEST_F(PhotoBoothTest, ABoothWithoutModelsHasNoShelvesAndMovesNone) {
    PhotoSecondScene* booth = enterBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
    ASSERT_NE(booth, nullptr);
    PhotoUILayer* bar = booth->getPhotoBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->hasModels());
    EXPECT_EQ(bar->getShelfWindow(), nullptr);
    EXPECT_EQ(bar->getModelShelf(), nullptr);
    // There is no shelf for these calls to move. They have nothing to assert; the test needs them
    // to return without touching the null shelves.
    bar->switchModelButton();
    bar->switchParticeButton();
    bar->showTable(nullptr, true);

    closeGuide(booth);
    const double start = now();
    const auto at = [&](double t) { seconds(t - (now() - start)); };
    // With no model shelf the camera's turn comes at 0.4 s and not 0.6 s, so it is still outside
    // at 0.35 s.
    at(0.35);
    EXPECT_FALSE(onScreen(bar->find("btn_canmera")));
    at(1.0);
    EXPECT_TRUE(onScreen(bar->find("btn_canmera"))) << "without models the camera starts at 0.4 s";
}

// --- The first booth's standee ----------------------------------------------------------------------

TEST_F(PhotoBoothTest, AChosenBoyComesInFromTheRightAndTheSameBoxSendsHimOut) {
    PhotoScene* booth = enterBooth<PhotoScene>(GameController::kPhotoScene);
    ASSERT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kPhotoScene);
    EXPECT_TRUE(near(booth->getModel()->getPosition(), PhotoScene::kGuestPlace));
    engine::Sprite* standee = booth->getStandee();
    ASSERT_NE(standee, nullptr);
    EXPECT_EQ(standee->getContentSize(), engine::Size(0, 0)) << "nobody until a boy is chosen";
    closeGuide(booth);
    seconds(1.5);

    std::size_t mark = soundMark();
    tap(centreOf(modelBox(booth, 2)));
    // The whole list is compared, so the order matters too: the spoken line first, then the sound
    // of the boy coming in.
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{kStandeeLine, PhotoScene::kStandeeInSound}));
    EXPECT_EQ(standee->getContentSize(), engine::Size(150, 380)) << "boy 2's picture";
    EXPECT_TRUE(standee->isVisible());
    EXPECT_GT(standee->getPosition().x, 640.0f) << "beyond the right edge";
    seconds(1.3);
    EXPECT_TRUE(near(standee->getPosition(), PhotoScene::kStandeePlace));

    // Boy 3 within 8 s: no line; then box 3 again sends him 200 points beyond the edge.
    mark = soundMark();
    tap(centreOf(modelBox(booth, 3)));
    seconds(1.3);
    tap(centreOf(modelBox(booth, 3)));
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{PhotoScene::kStandeeInSound, sounds::kDown}));
    seconds(1.3);
    // 640 is the right edge, 75 half of a picture 150 wide and 200 the extra way out, so he stops
    // at x = 915 with his height unchanged.
    EXPECT_TRUE(near(standee->getPosition(), Vec2(640.0f + 75.0f + 200.0f, PhotoScene::kStandeePlace.y)));

    // Eight seconds after it played, the line may play again.
    seconds(5.0);
    mark = soundMark();
    tap(centreOf(modelBox(booth, 1)));
    // The boy's entry sound is heard as well, so the line is looked for among the sounds and not
    // compared with the whole list.
    EXPECT_TRUE(contains(soundsSince(mark), kStandeeLine));
}

TEST_F(PhotoBoothTest, StandeesMirrorOnTouchDownAndFollowTheFinger) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "the girl" : "a boy");
        // Both rounds share one fixture, so the first round's booth has to go and a new run begin
        // before the second booth is entered.
        director->reset();
        newRun();
        BasePhoto* booth = nullptr;
        engine::Sprite* standee = nullptr;
        Vec2 place;
        if (second) {
            auto* booth2 = readyBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
            booth = booth2;
            standee = booth2->getStandee();
            place = PhotoSecondScene::kStandeePlace;
        } else {
            auto* booth1 = readyBooth<PhotoScene>(GameController::kPhotoScene);
            booth = booth1;
            // The first booth's standee is empty until a boy is chosen, while the girl of the
            // second booth stands there from the start.
            tap(centreOf(modelBox(booth1, 1)));
            seconds(1.3);
            standee = booth1->getStandee();
            place = PhotoScene::kStandeePlace;
        }
        ASSERT_NE(booth, nullptr);
        ASSERT_NE(standee, nullptr);
        EXPECT_TRUE(near(standee->getPosition(), place));
        const Vec2 from = centreOf(standee);
        touch(engine::TouchPhase::Began, from);
        // Checked before any move or release: the touch down alone turns the picture over.
        EXPECT_EQ(standee->getScaleX(), -1.0f);
        touch(engine::TouchPhase::Moved, from + Vec2(-30, 10));
        touch(engine::TouchPhase::Ended, from + Vec2(-30, 10));
        // The standee moves by as much as the finger did, so it ends at its place plus (-30, 10)
        // wherever on it the touch began.
        EXPECT_TRUE(near(standee->getPosition(), place + Vec2(-30, 10)));
        // The finger has carried the standee off, so its centre is worked out afresh. This second
        // touch down turns it back to a scale of 1.
        tap(centreOf(standee));
        EXPECT_EQ(standee->getScaleX(), 1.0f);
    }
}

TEST_F(PhotoBoothTest, WithTheDebugModeOnThePlayerDragsTheGuestAndHerPlaceIsLogged) {
    const bool wasOn = NodeHelper::getInstance()->isDebugModel();
    NodeHelper::getInstance()->setDebugModel(true);
    PhotoSecondScene* booth = readyBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
    // The flag is global, so it goes back before the first ASSERT could end the test. The drag
    // below still works, which shows that the booth took the flag in while it was being set up.
    NodeHelper::getInstance()->setDebugModel(wasOn);
    ASSERT_NE(booth, nullptr);
    engine::Armature* guest = booth->getModel();
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->getLocalZOrder(), BasePhoto::kModelZOrder);
    // Her dress, away from the girl standee.
    const Vec2 from = guest->convertToWorldSpace(Vec2(-40, 0));
    engine::LogCapture log;
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, from + Vec2(20, -10));
    touch(engine::TouchPhase::Ended, from + Vec2(20, -10));
    EXPECT_TRUE(near(guest->getPosition(), PhotoSecondScene::kGuestPlace + Vec2(20, -10)));
    // The log gives the place after the drag, to two decimals and written as a Vec2 expression.
    EXPECT_TRUE(log.contains("Vec2(214.77f, 440.96f)"));
}

TEST_F(PhotoBoothTest, TheStandeeLineIsHeardOnALaterVisitEvenWhenTheBoothWentWithinEightSeconds) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    tap(centreOf(modelBox(booth, 1)));
    EXPECT_FALSE(PhotoScene::_standeeLineReady);
    // Whatever was to make the line ready again after eight seconds cannot count on the booth
    // still being there, so its end must set the static flag. Otherwise the line would stay silent
    // on later visits.
    director->reset(); // the booth goes within the 8 s
    EXPECT_TRUE(PhotoScene::_standeeLineReady);

    booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    const std::size_t mark = soundMark();
    tap(centreOf(modelBox(booth, 2)));
    EXPECT_TRUE(contains(soundsSince(mark), kStandeeLine));
}

// --- The picture road -------------------------------------------------------------------------------

TEST_F(PhotoBoothTest, TheCameraShowsTheCaptureUprightInTheFrameAndSaveKeepsTheFramedPhotoAlone) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    // A blue band over the top quarter of the booth, to tell up from down in the picture.
    engine::LayerColor* band = engine::LayerColor::create(Color4B(0, 0, 255, 255), 640, 240);
    band->setPosition(0, 720);
    booth->getContentLayer()->addChild(band, 100);

    std::size_t mark = soundMark();
    tap(centreOf(barWidget(booth, "btn_canmera")));
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{BasePhoto::kCameraSound});
    Widget* photo = frameWidget(booth, "photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(frameWidget(booth, "star_d_1")->isVisible());
    seconds(1.5); // the string unrolls
    frames(1);
    // On screen: the top of the photo is the band, the bottom is the booth.
    const Vec2 top = photo->convertToWorldSpace(Vec2(220, 480));
    const Vec2 bottom = photo->convertToWorldSpace(Vec2(220, 20));
    const auto shown = [this](Vec2 p) {
        // The rendered picture has one pixel for four points and counts its rows from the top, so
        // the point (320, 720) is read at pixel (80, 60).
        return pixel(static_cast<int>(p.x / 4), static_cast<int>((960 - p.y) / 4));
    };
    EXPECT_TRUE(engine::testing_support::colorNear(shown(top), Color4B(0, 0, 255, 255), 40));
    EXPECT_GT(shown(bottom).r, 150) << "the pink booth below";

    Widget* save = frameWidget(booth, "btn_save");
    Widget* photoBg = frameWidget(booth, "photo_bg");
    tap(centreOf(save));
    ASSERT_NE(booth->getPictureToSave(), nullptr);
    EXPECT_TRUE(save->isVisible()) << "the buttons are back";
    // Read back as an image because the size and the pixels of the saved picture are what count
    // here, not what the screen shows.
    engine::RefPtr<engine::Image> picture = booth->getPictureToSave()->newImage();
    // The picture is exactly as large as photo_bg, so nothing of the booth around the framed photo
    // gets into it.
    ASSERT_EQ(picture->getWidth(), static_cast<int>(photoBg->getContentSize().width));
    ASSERT_EQ(picture->getHeight(), static_cast<int>(photoBg->getContentSize().height));
    // The frame's own colour in the corner (no black margin) and where the save button sits.
    const Color4B frameColour(0xff, 0xf2, 0xcc, 255);
    EXPECT_TRUE(engine::testing_support::colorNear(picture->getPixel(8, 300), frameColour, 8));
    // Image rows run from the top of a picture 620 high, so the save button's height of 45 above
    // the bottom is row 575. The frame's colour there shows that the buttons were hidden while the
    // picture was drawn.
    EXPECT_TRUE(engine::testing_support::colorNear(picture->getPixel(150, 620 - 45), frameColour, 8))
        << "no save button in the picture";
    EXPECT_TRUE(
        engine::testing_support::colorNear(picture->getPixel(250, 620 - 570), Color4B(0, 0, 255, 255), 40))
        << "the photo's top row, upright";
}

TEST_F(PhotoBoothTest, SavingAsksForTheStoragePermissionAndOnlyAGrantedAnswerSaves) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    takePicture(booth);
    // Cleared first, so that the callback found after the tap can only be one that the save button
    // has set.
    RuntimePermissionManager::getInstance()->resultCallback.reset();
    tap(centreOf(frameWidget(booth, "btn_save")));
    ASSERT_TRUE(static_cast<bool>(RuntimePermissionManager::getInstance()->resultCallback));

    engine::LogCapture log;
    // The storage request has the code 2. A granted answer to another request, here 3, must not
    // start the save.
    RuntimePermissionManager::getInstance()->resultCallback(3, true);
    RuntimePermissionManager::getInstance()->resultCallback(2, false);
    // A granted save starts a frame after its answer, so frames must run before the missing
    // message proves anything.
    frames(2);
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was not  granted,requestcode = 2"));
    EXPECT_TRUE(alerts().empty()) << "refused: no message";
    EXPECT_NE(frameOf(booth), nullptr) << "the frame stays";

    // Granted: the save runs on the next frame. This Java side has no storage: a failure, said so.
    RuntimePermissionManager::getInstance()->resultCallback(2, true);
    EXPECT_TRUE(log.contains("-------->anroid runtime permisson was granted,requestcode = 2"));
    // Still empty straight after the answer: the callback only arranges the save, and the next
    // frames carry it out.
    EXPECT_TRUE(alerts().empty());
    frames(2);
    EXPECT_EQ(alerts(), std::vector<std::string>{BasePhoto::kFailedText});

    // A late or repeated answer after the booth has gone reaches nothing.
    director->reset();
    // The manager still holds the callback after the booth is gone, so the callback has to notice
    // this by itself; false says that nobody took the answer.
    EXPECT_FALSE(RuntimePermissionManager::getInstance()->resultCallback(2, true));
}

TEST_F(PhotoBoothTest, TheFrameCloseButtonRemovesItAfterItsShrinkAndTheCameraWorksAgain) {
    PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
    takePicture(booth);
    Widget* frame = frameOf(booth);
    ASSERT_NE(frame, nullptr);
    engine::Button* close = nullptr;
    for (Node* child : frame->getChildren()) {
        if (auto* string = dynamic_cast<engine::Sprite*>(child)) {
            EXPECT_EQ(string->getScaleY(), 1.0f) << "the string has unrolled";
            // The close button is the first child of the string sprite and not of the frame, so it
            // has to be reached through the string.
            close = dynamic_cast<engine::Button*>(string->getChildren().empty() ? nullptr
                                                                                : string->getChildren()[0]);
        }
    }
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getScale(), 1.0f);
    // A weak reference, because a counted one would keep the frame alive and the check for its end
    // could never pass.
    const engine::WeakRef<Widget> watched(frame);
    tap(centreOf(close));
    // The shrink takes 0.45 s and the removal comes 0.75 s after it, at 1.20 s. This wait ends at
    // 1.10 s with the frame still there, and the next 0.2 s reach 1.30 s.
    seconds(0.45 + 0.65);
    EXPECT_TRUE(watched.alive());
    seconds(0.2);
    // Either outcome is accepted: the frame has been freed, or something still holds it but it has
    // left the layer.
    EXPECT_FALSE(watched.alive() && watched.get()->getParent() != nullptr) << "gone 0.75 s after the shrink";
    tap(centreOf(barWidget(booth, "btn_canmera")));
    EXPECT_NE(frameOf(booth), nullptr);
}

TEST_F(PhotoBoothTest, ParticleButtonsToggleTheirEffectAndOtherNumbersDoNothing) {
    PhotoScene* booth = enterBooth<PhotoScene>(GameController::kPhotoScene);
    EXPECT_EQ(booth->getParticleFiles().size(), 6u);
    // With six effects the valid numbers are 1 to 6, so 0 and 7 lie just outside them; the other
    // two names hold no number at all.
    for (const char* name : {"btn_partical_0", "btn_partical_7", "btn_partical_x", ""}) {
        engine::RefPtr<Widget> sender(Widget::create());
        sender->setName(name);
        booth->particleClick(sender.get(), Widget::TouchEventType::ENDED);
        EXPECT_TRUE(booth->getShownParticles().empty()) << name;
    }
    Widget* button = barWidget(booth, "btn_partical_3");
    ASSERT_NE(button, nullptr);
    // The toggle never brings these buttons on screen, so the handler is called directly. The
    // touch down must change nothing, or one tap would switch the effect on and off again.
    booth->particleClick(button, Widget::TouchEventType::BEGAN);
    EXPECT_TRUE(booth->getShownParticles().empty());
    booth->particleClick(button, Widget::TouchEventType::ENDED);
    ASSERT_EQ(booth->getShownParticles().size(), 1u);
    // Shown effects are kept under the button's name, which is how a second click finds the one to
    // remove.
    engine::ParticleSystemQuad* effect = booth->getShownParticles().at("btn_partical_3");
    EXPECT_EQ(effect->getFile(), "particle/photo_heart.plist");
    EXPECT_EQ(effect->getParent(), booth->getContentLayer());
    EXPECT_EQ(effect->getLocalZOrder(), 32767);
    booth->particleClick(button, Widget::TouchEventType::ENDED);
    EXPECT_TRUE(booth->getShownParticles().empty());
}

// --- Leaving --------------------------------------------------------------------------------------------

TEST_F(PhotoBoothTest, TheFirstBoothsNextButtonsOpenTheSecondBooth) {
    for (const bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "the frame's next" : "the bar's next");
        director->reset();
        newRun();
        PhotoScene* booth = readyBooth<PhotoScene>(GameController::kPhotoScene);
        std::size_t mark = soundMark();
        if (fromFrame) {
            takePicture(booth);
            // Marked again so that the camera's sound is not taken for the first sound of the next
            // button.
            mark = soundMark();
            tap(centreOf(frameWidget(booth, "btn_map")));
            EXPECT_FALSE(frameOf(booth)->isVisible());
        } else {
            tap(centreOf(panelButton(booth, BasePhoto::kNextName)));
        }
        // Only the first sound is compared, as the change of scene may bring others after it.
        EXPECT_EQ(soundsSince(mark).front(), sounds::kButtonCommon);
        PhotoSecondScene* second = waitFor<PhotoSecondScene>();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kPhotoSecondScene);
        // The guest is one armature shared through GameData. A node has a single parent, so the
        // second booth can show her only once she has left the first one's layer.
        EXPECT_EQ(second->getModel(), GameData::getInstance()->getGameArmature()) << "the same guest";
        EXPECT_EQ(second->getModel()->getParent(), second->getContentLayer());
    }
}

TEST_F(PhotoBoothTest, TheSecondBoothLeadsToTheCakeWhichEndsBackOnTheBoothUntilItExists) {
    for (const bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "the frame's next" : "the bar's next");
        director->reset();
        newRun();
        int cakeBuilds = 0;
        // Stands in for a cake scene that cannot be built. The count shows that the controller did
        // ask for it, once, before it fell back on the booth.
        GameController::getInstance()->setSceneFactory(GameController::kCakeScene, [&]() -> engine::Scene* {
            ++cakeBuilds;
            return nullptr;
        });
        PhotoSecondScene* booth = enterBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
        // Watches the old booth without keeping it alive. If the controller had merely stayed on
        // it, waitFor would still find a booth, and only this reference could tell the difference.
        const engine::WeakRef<PhotoSecondScene> first(booth);
        closeGuide(booth);
        seconds(1.5);
        if (fromFrame) {
            takePicture(booth);
            tap(centreOf(frameWidget(booth, "btn_map")));
        } else {
            tap(centreOf(panelButton(booth, BasePhoto::kNextName)));
        }
        PhotoSecondScene* again = waitFor<PhotoSecondScene>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(cakeBuilds, 1);
        EXPECT_FALSE(first.alive()) << "a new booth";
    }
}

TEST_F(PhotoBoothTest, TheSecondBoothPlaysItsNoteAtOnceAndItsGuideLineAFrameLater) {
    // Marked before the booth is entered, since its note plays during the entry and a later mark
    // would miss it.
    const std::size_t mark = soundMark();
    PhotoSecondScene* booth = enterBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
    ASSERT_NE(booth, nullptr);
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{PhotoSecondScene::kNoteLine});
    frames(1);
    EXPECT_EQ(soundsSince(mark),
              (std::vector<std::string>{PhotoSecondScene::kNoteLine, PhotoSecondScene::kGuideLine}));
    EXPECT_TRUE(near(booth->getModel()->getPosition(), PhotoSecondScene::kGuestPlace));
}

TEST_F(PhotoBoothTest, TheBackKeyAndTheMapButtonOpenTheMapAtTheBoothsRow) {
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "the back key" : "the map button");
        director->reset();
        newRun();
        PhotoSecondScene* booth = readyBooth<PhotoSecondScene>(GameController::kPhotoSecondScene);
        ASSERT_NE(booth, nullptr);
        MapScene::_isFirst = false;
        if (key) {
            backKey();
        } else {
            tap(centreOf(panelButton(booth, "uiMap")));
        }
        MapScene* map = waitFor<MapScene>();
        ASSERT_NE(map, nullptr);
        // Both ways out have to open the map scrolled to the same offset, so the back key may not
        // skip the step that tells the map where the player was.
        EXPECT_EQ(map->getScroller()->getScrollView()->getContentOffset(), Vec2(-1525.88f, 0.0f));
    }
}

TEST_F(PhotoBoothTest, TheThirdBoothIsADeadEndWithoutGuideWhoseBarsNeverComeIn) {
    // The booth is run on the director and not through the controller, so a known type is set
    // first; finding it unchanged later shows that the booth sets none of its own.
    GameController::getInstance()->setCurrentSceneType(GameController::kMapScene);
    const std::size_t mark = soundMark();
    director->runWithScene(PhotoThirdScene::scene());
    frames(1);
    auto* booth = runningLayer<PhotoThirdScene>();
    ASSERT_NE(booth, nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kMapScene)
        << "no scene type";
    EXPECT_EQ(guideOf(booth), nullptr);
    EXPECT_EQ(booth->getModel()->getScale(), 1.5f);
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{PhotoThirdScene::kNoteLine});
    seconds(5.1);
    const std::vector<std::string> heard = soundsSince(mark);
    ASSERT_EQ(heard.size(), 2u);
    // Either of the two lines will do, so the test does not hang on which one the booth picks.
    EXPECT_TRUE(heard[1] == PhotoThirdScene::kBoothLine || heard[1] == PhotoThirdScene::kWowLine) << heard[1];
    EXPECT_FALSE(onScreen(barWidget(booth, "btn_canmera")));
    EXPECT_FALSE(onScreen(panelButton(booth, BasePhoto::kNextName)));

    // Its next button only sounds; its frame leads to the cake.
    std::size_t before = soundMark();
    // The bar is off screen and cannot be tapped, so the handlers of its next button and of the
    // camera are called directly. The frame does come on screen, so its button is tapped as usual.
    booth->nextBtnClick(panelButton(booth, BasePhoto::kNextName), Widget::TouchEventType::ENDED);
    EXPECT_EQ(soundsSince(before), std::vector<std::string>{sounds::kButtonCommon});
    EXPECT_FALSE(GameController::getInstance()->isChangingScene());
    booth->takePhoto(nullptr, Widget::TouchEventType::ENDED);
    seconds(1.5);
    tap(centreOf(frameWidget(booth, "btn_map")));
    EXPECT_TRUE(GameController::getInstance()->isChangingScene());
}

TEST_F(PhotoBoothTest, EveryBoothCanBeStartedByItsClassNameFromThePack) {
    const std::vector<std::pair<const char*, std::function<bool(Node*)>>> booths = {
        {"PhotoScene", [](Node* layer) { return dynamic_cast<PhotoScene*>(layer) != nullptr; }},
        {"PhotoSecondScene", [](Node* layer) { return dynamic_cast<PhotoSecondScene*>(layer) != nullptr; }},
        {"PhotoThirdScene", [](Node* layer) { return dynamic_cast<PhotoThirdScene*>(layer) != nullptr; }},
    };
    for (const auto& [name, isBooth] : booths) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        // The scene is never handed to the director, so this reference is what keeps it alive
        // during the checks.
        engine::RefPtr<engine::Scene> scene(SceneRegistry::getInstance()->create(name));
        ASSERT_NE(scene.get(), nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        // The booth layer has to be the first child of the scene that the registry returns.
        EXPECT_TRUE(isBooth(scene->getChildren().front()));
        EXPECT_FALSE(log.contains("not found")) << "the pack has all its files";
        // Released before the reset, so that no part of this booth is left over when the next one
        // is created.
        scene = nullptr;
        director->reset();
    }
}

} // namespace
} // namespace scenetest
