#pragma once

#include "ActivityStandIn.h"
#include "ContentPackPaths.h"
#include "FakeMoreGameManager.h"
#include "GameCoreFixture.h"

#include "Classes/GameData.h"
#include "Classes/components/PopDialog.h"
#include "Classes/platform/android/AnalyticsJNI.h"
#include "Classes/platform/android/NewBlastJNI.h"
#include "Classes/platform/android/TVKMoreGameButton.h"
#include "Classes/scene/HomeScene.h"
#include "Classes/scene/MapScene.h"
#include "Classes/scene/ReceptionScene.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventKeyboard.h"
#include "engine/2d/Touch.h"
#include "engine/armature/Armature.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

// The main road's scenes on a small GL frame (hit boxes need pictures) with their own small
// content: every destination armature has a 100 x 100 "event" picture at its origin and a looping
// one-second "Animation1"; the guests loop "1" and play "2" for half a second; the logo's
// "logo_in" lasts half a second. Touches and keys go through the engine's input queue, one
// frame each, as the player sends them. Java calls, analytics and the news call are recorded.
//
// Every scene test runs on three frames: one of the design box's own aspect, a 9:16 phone (room
// above and below the box) and a wide screen (room left and right), so that a position missing the
// design offset fails somewhere.
struct StageFrame {
    const char* name;
    int width;
    int height;
};

// Test names show the frame's name, not its bytes.
inline void PrintTo(const StageFrame& frame, std::ostream* out) {
    *out << frame.name;
}

class SceneStage : public gametest::GameCoreFixture, public ::testing::WithParamInterface<StageFrame> {
public:
    static std::vector<StageFrame> frameSizes() {
        return {{"DesignBox", 160, 240}, {"NineBySixteen", 180, 320}, {"Wide", 320, 180}};
    }
    static std::string frameName(const ::testing::TestParamInfo<StageFrame>& info) { return info.param.name; }

    // The frame of a test run over all frames (TEST_P), or the design box's own for a fixture built
    // on this stage with TEST_F.
    static StageFrame currentFrame() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test != nullptr && test->value_param() != nullptr ? GetParam() : frameSizes().front();
    }

protected:
    static constexpr float kEventSize = 100.0f;

    void SetUp() override {
        GameCoreFixture::SetUp();
        const StageFrame frame = currentFrame();
        rendering = engine::DirectorRendering::createHeadless("scenes", frame.width, frame.height, 640, 960);
        ASSERT_TRUE(rendering->isReady()) << "no OpenGL ES 2 through EGL";
        KJVisibleRect::setupVisibleRect(640, 960);
        newGame();
        writeContent();
        moreGames = std::make_unique<gui_test::FakeMoreGameManager>();
        moreGames->button = "moregames/button.png";
        moreGames->firstIcon = "moregames/icon/1.png";
        AnalyticsJNI::getInstance()->init(java->env(), reinterpret_cast<jobject>(&analyticsClass_));
        NewBlastJNI::getInstance()->init(java->env(), reinterpret_cast<jobject>(&newsClass_));
        activity = std::make_unique<ActivityStandIn>(java->env());
    }

    void TearDown() override {
        director->reset();
        activity.reset();
        AnalyticsJNI::getInstance()->detach();
        NewBlastJNI::getInstance()->detach();
        moreGames.reset();
        newGame();
        GameCoreFixture::TearDown();
    }

    // The pack's table at `path` written under the test root with only the lines `keep` accepts
    // (the header among them); the asset root moves there, with the pack behind it for the rest.
    void useTrimmedPackTable(const std::string& path, const std::function<bool(const std::string&)>& keep) {
        std::ifstream full(std::string(ContentPackPaths::kAssetRoot) + "/" + path);
        std::string line;
        std::string table;
        while (std::getline(full, line)) {
            if (keep(line)) {
                table += line + "\n";
            }
        }
        writeFile(path, table);
        engine::FileUtils::getInstance()->setAssetRoot(root.string());
        engine::FileUtils::getInstance()->setSearchPaths(
            {ContentPackPaths::kAssetRoot, std::string(ContentPackPaths::kAssetRoot) + "/content/"});
    }

    // What a new process starts with.
    static void newGame() {
        HomeScene::_characterCounter = 0;
        HomeScene::_titleLinePending = true;
        HomeScene::_newsPending = true;
        MapScene::_isFirst = true;
        MapScene::_vScrollOffset = engine::Vec2::ZERO;
        MapScene::_handHintPending = true;
        GameData::getInstance()->clearAllData();
    }

    // --- Input, as the player sends it ----------------------------------------------------------
    void touch(engine::TouchPhase phase, engine::Vec2 point) {
        director->getEventDispatcher()->queueTouch(phase, 0, point);
        frames(1);
    }
    void tap(engine::Vec2 point) {
        touch(engine::TouchPhase::Began, point);
        touch(engine::TouchPhase::Ended, point);
    }
    void backKey() {
        director->getEventDispatcher()->queueKey(engine::KeyCode::Back, true);
        frames(1);
        director->getEventDispatcher()->queueKey(engine::KeyCode::Back, false);
        frames(1);
    }
    // A point of the 640 x 960 design box on this frame's screen.
    static engine::Vec2 onScreen(engine::Vec2 designPoint) {
        return designPoint + KJVisibleRect::getDesignOffset();
    }
    // The centre of a node, in world points.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    }
    // The open dialog's button ("btn_yes" or "btn_no") is tapped.
    void answer(const std::string& button) {
        PopDialog* dialog = PopDialog::getCurrent();
        ASSERT_NE(dialog, nullptr) << "no dialog open";
        engine::Widget* widget = NodeHelper::getInstance()->findViewByName(dialog->getRoot(), button);
        ASSERT_NE(widget, nullptr);
        seconds(0.5); // the dialog's bounce
        tap(centreOf(widget));
    }

    // --- What runs ------------------------------------------------------------------------------
    template <class T> T* runningLayer() const {
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(running->getChildren().front());
    }
    // Runs the scene of the type as the game's first scene and lets it come on stage.
    void launchInto(GameController::SceneType type) {
        engine::Scene* scene = GameController::getInstance()->enterFirstScene(type);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        frames(1);
    }
    // Frames until a layer of that kind runs and its curtain has opened.
    template <class T> T* waitFor(double limitSeconds = 10.0) {
        const bool arrived = framesUntil(
            [this] {
                return runningLayer<T>() != nullptr && !GameController::getInstance()->isChangingScene();
            },
            limitSeconds);
        return arrived ? runningLayer<T>() : nullptr;
    }

    // --- What was heard and sent ----------------------------------------------------------------
    std::size_t soundMark() { return effectsPlayed().size(); }
    std::vector<std::string> soundsSince(std::size_t mark) {
        std::vector<std::string> all = effectsPlayed();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // The analytics "level" values reported, in order.
    std::vector<std::string> levels() const {
        std::vector<std::string> values;
        for (const FakeJavaSide::Call& call : java->callsTo("AnalyticsCenterJni", "setUserProperties")) {
            if (call.args.size() == 2 && call.args[0] == "level") {
                values.push_back(call.args[1]);
            }
        }
        return values;
    }
    std::size_t bannerCalls(const std::string& method) const {
        return java->callsTo("BannerAdsJni", method).size();
    }

    // --- Content ----------------------------------------------------------------------------------
    // A bone with one picture of that size at its origin.
    static std::string pictureBone(const std::string& name, const std::string& picture, int z) {
        return R"({ "name": ")" + name + R"(", "z": )" + std::to_string(z) +
               R"(, "displays": [ { "type": "image", "path": ")" + picture + R"(" } ] })";
    }
    // An armature file with the bones and movements given as JSON fragments.
    void writeArmature(const std::string& path, const std::string& name,
                       const std::vector<std::string>& bones, const std::vector<std::string>& movements) {
        auto join = [](const std::vector<std::string>& parts) {
            std::string text;
            for (const std::string& part : parts) {
                text += (text.empty() ? "" : ", ") + part;
            }
            return text;
        };
        writeFile(path, R"({ "frameRate": 60, "armatures": [ { "name": ")" + name + R"(", "bones": [ )" +
                            join(bones) + R"( ], "movements": [ )" + join(movements) + " ] } ] }");
    }
    static std::string movement(const std::string& name, int frames, bool loop) {
        return R"({ "name": ")" + name + R"(", "duration": )" + std::to_string(frames) + R"(, "loop": )" +
               (loop ? "true" : "false") + " }";
    }

    void writeContent() {
        const engine::Color4B grey(128, 128, 128, 255);
        writePicture("test/event.png", 100, 100, grey);
        writePicture("test/body.png", 40, 40, grey);
        writePicture("test/logo.png", 200, 100, grey);
        writePicture(HomeScene::kPlayPicture, 120, 120, grey);
        writePicture(HomeScene::kPrivacyPicture, 100, 40, grey);
        writePicture(ReceptionScene::kHitPicture, 120, 200, grey);
        for (int card = 1; card <= 4; ++card) {
            writePicture("content/reception/namecards/" + std::to_string(card) + ".png", 100, 40, grey);
        }
        for (const char* strip : {"bg/map/2.png", "bg/map/3.png", "bg/map/4.png"}) {
            writePicture(strip, 1024, 16, grey);
        }
        writePicture("bg/map/1.png", 64, 16, grey);
        writePicture("bg/map/5.png", 64, 16, grey);
        writePicture("moregames/button.png", 206, 284, grey);
        writePicture("moregames/icon/1.png", 160, 160, grey);
        writePicture(TVKMoreGameButton::kMaskPicture, 160, 160, grey);

        writeFile(HomeScene::kLayoutFile,
                  R"({ "version": 1, "root": { "kind": "Layout", "name": "root", "size": [640, 960] } })");
        writeFile(PopDialog::kLayoutFile, R"({ "version": 1, "root": { "kind": "Layout", "name": "root",
            "size": [640, 960], "swallowTouches": true, "children": [
              { "kind": "Text", "name": "text", "position": [320, 560], "text": "?" },
              { "kind": "Button", "name": "btn_yes", "position": [220, 400], "size": [120, 80] },
              { "kind": "Button", "name": "btn_no", "position": [420, 400], "size": [120, 80] } ] } })");

        writeArmature(HomeScene::kLogoFile, HomeScene::kLogoArmature,
                      {pictureBone("logo", "test/logo.png", 0)},
                      {movement("logo_in", 30, false), movement("logo_click", 20, false),
                       movement("stand_by", 60, true)});
        for (const MapScene::_ModelInfo& model : MapScene::kModels) {
            const std::string path = std::string(MapScene::kArmatureFolder) + model.armatureFile;
            writeArmature(
                path, NodeHelper::getInstance()->splitEdges(path, "/", "."),
                {pictureBone("body", "test/body.png", 0), pictureBone("event", "test/event.png", 1)},
                {movement("Animation1", 60, true)});
        }
        writeArmature(MapScene::kHandFile, MapScene::kHandArmature, {pictureBone("hand", "test/body.png", 0)},
                      {movement("Animation1", 60, true)});
        writeArmature(MapScene::kCameraFile, MapScene::kCameraArmature,
                      {pictureBone("camera", "test/body.png", 0)}, {movement("Animation1", 60, true)});
        for (const ReceptionScene::_ReceptionModelInfo& guest : ReceptionScene::kModels) {
            writeArmature(guest.armatureFile,
                          NodeHelper::getInstance()->splitEdges(guest.armatureFile, "/", "."),
                          {pictureBone("body", "test/body.png", 0)},
                          {movement("1", 60, true), movement("2", 30, false)});
        }
    }

    std::unique_ptr<gui_test::FakeMoreGameManager> moreGames;
    std::unique_ptr<ActivityStandIn> activity;

private:
    std::string analyticsClass_ = "AnalyticsCenterJni";
    std::string newsClass_ = "NewsBlast";
};

} // namespace scenetest
