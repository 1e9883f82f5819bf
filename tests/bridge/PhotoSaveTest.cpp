/*
 * Takes a photo in the first booth and follows its save from the tap on the save button to the
 * file in the album. The tap makes native code ask Java for permission, a worker thread sends the
 * scripted answer, and the next frames write the file and show a message. SetUp leaves the booth
 * with its photo taken, so a test only has to tap and answer. The clock starts at a fixed time
 * because the file names are made from it.
 */
#include "ContentPackPaths.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/SceneController.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/BasePhoto.h"
#include "Classes/platform/android/BannerVisibiltyService.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/scene/PhotoScene.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Helper.h"
#include "tests/bridge/JavaStageTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 10:20:30 on 6 May 2025, local time, at the start of the second.
int64_t may6th2025() {
    // tm_year counts from 1900 and tm_mon from 0, so 4 is May. With tm_isdst at -1, mktime works
    // out daylight saving itself, and the time reads 10:20:30 in whatever zone the test runs.
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 6;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

// The first booth's save road against the real Java stand-ins: the permission asked of Java, its
// answer fired as Java sends it, the album written under the scripted storage path.
class PhotoSaveTest : public JavaStageTest {
protected:
    bool drawsPictures() const override { return true; }

    void SetUp() override {
        JavaStageTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        director->setClock(std::make_unique<engine::ManualClock>(engine::WallTime{may6th2025(), 0}));
        // Replaces the empty temp root set by the base fixture, because the booth needs the real
        // content pack.
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        KJVisibleRect::setupVisibleRect(640, 960);
        // Has to come before the scene is built, so that the booth starts with fresh controllers.
        newRun();
        storage_ =
            fs::temp_directory_path() / ("photo-storage-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(storage_);
        fs::create_directories(storage_);
        // The album is written below this folder, which is kept apart from the asset root and
        // removed after the test.
        StandInScript::answer("SystemFunction.getSdCardPath", storage_.string());
        GameData::getInstance()->clearAllData();
        GameData::getInstance()->initGameArmature();
        director->runWithScene(PhotoScene::scene());
        frames(1);
        // PhotoScene::scene() returns a scene that holds the booth as its first child, so the
        // booth has to be taken from the children.
        booth_ = dynamic_cast<PhotoScene*>(director->getRunningScene()->getChildren().front());
        ASSERT_NE(booth_, nullptr);
        booth_->takePhoto(nullptr, engine::Widget::TouchEventType::ENDED);
        seconds(1.5); // the string unrolls
    }
    void TearDown() override {
        // Resetting the director first lets go of the booth before the data and controllers it
        // works with are cleared.
        director->reset();
        GameData::getInstance()->clearAllData();
        newRun();
        // Puts back a manual clock with its default start, so the 2025 date does not reach later
        // tests.
        director->setClock(std::make_unique<engine::ManualClock>());
        fs::remove_all(storage_);
        JavaStageTest::TearDown();
    }
    // Destroys the controllers an earlier test may have left. The permission manager stays but
    // loses its listeners, so an answer cannot reach a booth that is gone.
    static void newRun() {
        SceneController::destroyInstance();
        GameController::destroyInstance();
        BannerVisibiltyService::destroyInstance();
        RuntimePermissionManager::getInstance()->resultCallback.reset();
    }

    // A tap on the frame's save button, as the player's finger.
    void tapSave() {
        engine::Widget* frame = nullptr;
        for (engine::Node* child : booth_->getUILayer()->getChildren()) {
            // The frame is recognised among the booth's widgets by its local z order; the search
            // does not stop at the first match, so the last one would count.
            if (auto* widget = dynamic_cast<engine::Widget*>(child);
                widget && widget->getLocalZOrder() == 65534) {
                frame = widget;
            }
        }
        ASSERT_NE(frame, nullptr);
        engine::Widget* save = engine::Helper::seekWidgetByName(frame, BasePhoto::kSaveName);
        ASSERT_NE(save, nullptr);
        const engine::Size size = save->getContentSize();
        // Converts the middle of the button from its own space to world space, so the tap hits it
        // wherever the frame is placed or scaled.
        const engine::Vec2 centre = save->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            // The touches are queued and each gets its own frame, so press and release go through
            // the engine's loop as separate steps.
            director->getEventDispatcher()->queueTouch(phase, 0, centre);
            frames(1);
        }
    }
    // The Java side's answer to the permission request, as it sends it.
    void answer(bool granted) {
        // The 2 repeats the request code native code sent to Java, and the arguments are passed as
        // strings.
        StandInScript::fire("PermissionJNI.nativeNotifyGranted", {"2", granted ? "true" : "false"},
                            StandInScript::EventThread::Worker);
        frames(2); // the answer arrives at the next frame; the save runs a frame later
    }
    // A missing folder gives an empty list, which is how the tests see that nothing was written.
    // The list is sorted because a directory iterator promises no order.
    std::vector<fs::path> album() const {
        std::vector<fs::path> files;
        const fs::path folder = storage_ / BasePhoto::kAlbum;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::vector<std::string> alerts() {
        std::vector<std::string> texts;
        for (const JavaCallRecord& call : StandInScript::callsTo("SystemFunction", "popAlertDialog")) {
            // The first argument of the call is the message text.
            texts.push_back(call.args.at(0));
        }
        return texts;
    }

    fs::path storage_;
    PhotoScene* booth_ = nullptr;
};

TEST_F(PhotoSaveTest, AGrantedSaveWritesTheFramedPhotoAsAJpegIntoTheAlbum) {
    tapSave();
    const auto requests = StandInScript::callsTo("PermissionJNI", "requestRuntimePermissions");
    ASSERT_EQ(requests.size(), 1u);
    // Recorded arguments are strings, so the number is compared in decimal: 0x800000 is 8388608.
    EXPECT_EQ(requests[0].args, (std::vector<std::string>{"2", std::to_string(0x800000)}));
    EXPECT_TRUE(album().empty()) << "nothing before the answer";

    answer(true);
    const std::vector<fs::path> files = album();
    ASSERT_EQ(files.size(), 1u);
    // The booth took its picture a second and a half into the clock.
    EXPECT_EQ(files[0].filename().string(), "2025-05-06 10:20:31.jpg");
    EXPECT_EQ(alerts(), std::vector<std::string>{BasePhoto::kSavedText});
    ASSERT_EQ(StandInScript::callsTo("SystemFunction", "refreshDCIM").size(), 1u);

    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(files[0].string()));
    // JPEG stores no alpha, so the loaded picture must not report any.
    EXPECT_FALSE(saved.hasAlpha());
    engine::RefPtr<engine::Image> framed = booth_->getPictureToSave()->newImage();
    // Equal sizes are required before the loop, which reads the same coordinates from both
    // pictures.
    ASSERT_EQ(saved.getWidth(), framed->getWidth());
    ASSERT_EQ(saved.getHeight(), framed->getHeight());
    // Every opaque pixel of the framed photo, within JPEG tolerance on average and nearly everywhere.
    long total = 0;
    long compared = 0;
    long far = 0;
    // A step of 3 in both directions looks at about one pixel in nine, which is enough for an
    // average and keeps the test quick.
    for (int y = 0; y < framed->getHeight(); y += 3) {
        for (int x = 0; x < framed->getWidth(); x += 3) {
            const engine::Color4B want = framed->getPixel(x, y);
            // A pixel that is not fully opaque has no exact counterpart in a file without alpha,
            // so it is left out.
            if (want.a != 255) {
                continue;
            }
            const engine::Color4B got = saved.getPixel(x, y);
            // The largest difference of the three channels counts: differences of 3, 10 and 5 give
            // 10.
            const int diff =
                std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
            total += diff;
            far += diff > 40 ? 1 : 0;
            ++compared;
        }
    }
    // Makes sure enough pixels were compared for the two shares below to mean something, and rules
    // out a division by zero.
    ASSERT_GT(compared, 10000);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(compared), 4.0);
    // Fewer than one pixel in a hundred may be off by more than 40; of 20000 compared, 199 would
    // pass and 200 would not.
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(compared), 0.01);
}

TEST_F(PhotoSaveTest, ARefusedPermissionWritesNothingAndShowsNoMessage) {
    tapSave();
    answer(false);
    EXPECT_TRUE(album().empty());
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(StandInScript::callsTo("SystemFunction", "refreshDCIM").empty());

    // The player may try again: the permission is asked once more.
    tapSave();
    // The calls of both taps are counted together, so 2 means one request for each tap.
    EXPECT_EQ(StandInScript::callsTo("PermissionJNI", "requestRuntimePermissions").size(), 2u);
}

TEST_F(PhotoSaveTest, TwoSavesInTheSameSecondGiveTwoFilesAndTwoMessages) {
    tapSave();
    answer(true);
    tapSave();
    answer(true);
    const std::vector<fs::path> files = album();
    // Both saves fall in the same second: 1 + 90 frames in SetUp and 4 for each save make 99
    // frames, or 1.65 s, so the clock still reads 10:20:31.
    ASSERT_EQ(files.size(), 2u) << "nothing overwritten";
    // Looks through both files because the position of the plain name after sorting depends on how
    // the second one is named.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const fs::path& file) {
        return file.filename().string() == "2025-05-06 10:20:31.jpg";
    }));
    EXPECT_NE(files[1].filename(), files[0].filename());
    EXPECT_EQ(alerts(), (std::vector<std::string>{BasePhoto::kSavedText, BasePhoto::kSavedText}));
}

TEST_F(PhotoSaveTest, WithoutAStoragePathTheSaveFailsAndSaysSo) {
    // Takes back the path scripted in SetUp. Permission is still granted below, so the failure
    // comes from the missing path alone.
    StandInScript::answerNull("SystemFunction.getSdCardPath");
    tapSave();
    answer(true);
    EXPECT_TRUE(album().empty());
    // Unlike a refused permission, which stays silent, a failed save has to tell the player.
    EXPECT_EQ(alerts(), std::vector<std::string>{BasePhoto::kFailedText});
}

} // namespace
