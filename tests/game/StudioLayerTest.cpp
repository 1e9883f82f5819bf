/*
 * Tests StudioLayer against real files: each test starts from a temporary asset folder holding a
 * small JSON layout and two solid-colour pictures, with the file, audio and settings singletons
 * pointed there or reset. The layer is built from the layout by path, then observed through its
 * node tree, a rendered frame, dispatched touches or recorded sound calls. Tests that draw or tap
 * first add the layer to the running scene, since the frame and the touches come from what is on
 * stage. Failure paths, such as an unreadable layout or an unknown widget name, are covered beside
 * the normal ones.
 */
#include "Classes/components/StudioLayer.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RecordingAudioBackend.h"
#include "engine/base/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The nesting matters: btn_play and btn_rate are direct children of the root, while cb_music and
// btn_deep sit one level down in panel. That lets the tests tell a search through the whole tree
// from one that stops at direct children. The controls lie far apart, so a tap at one centre
// cannot hit another.
const char* kLayout = R"({"version": 1, "root": {
  "kind": "Layout", "name": "root", "size": [640, 960], "anchor": [0, 0],
  "children": [
    {"kind": "Button", "name": "btn_play", "position": [100, 100], "size": [80, 80]},
    {"kind": "Widget", "name": "panel", "anchor": [0, 0], "children": [
      {"kind": "CheckBox", "name": "cb_music", "position": [300, 300], "size": [60, 60]},
      {"kind": "Button", "name": "btn_deep", "position": [500, 500], "size": [60, 60]}
    ]},
    {"kind": "Button", "name": "btn_rate", "position": [100, 800], "size": [80, 80]}
  ]}})";

// Takes the middle in the node's own space, (40, 40) for an 80 by 80 button, and converts it,
// because touches are dispatched in world coordinates and a nested control's position is relative
// to its parent.
Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

class StudioLayerTest : public testing_support::RenderingTest {
protected:
    void SetUp() override {
        RenderingTest::SetUp();
        FileUtils::getInstance()->reset();
        // Relative names such as studio/ui/empty.json resolve against this folder, so the root
        // must be in place before a test creates a layer.
        FileUtils::getInstance()->setAssetRoot(folder_.string());
        // Matches the root size in the layout and fixes the centre that the background test
        // expects, (320, 480).
        KJVisibleRect::setupVisibleRect(640, 960);
        std::filesystem::create_directories(folder_ / "studio" / "ui");
        std::filesystem::create_directories(folder_ / "bg");
        std::ofstream(folder_ / "studio" / "ui" / "empty.json") << kLayout;
        for (auto [name, color] :
             {std::pair{"red.jpg", Color4B::RED}, std::pair{"blue.png", Color4B::BLUE}}) {
            writePicture(name, color);
        }
        UserDefault::getInstance()->setFilePath(path("store.kv"));
        // The audio objects are singletons that outlive a test. Without this, a test that left
        // audio switched off would change the starting state of the next one.
        KJAudioUtil::destroyInstance();
        AudioEngine::getInstance()->reset();
        // The scene comes on stage, so its layers take touches.
        Director::getInstance()->mainLoop();
    }
    void TearDown() override {
        KJAudioUtil::destroyInstance();
        FileUtils::getInstance()->reset();
        RenderingTest::TearDown();
    }
    void writePicture(const std::string& name, Color4B color) {
        testing_support::writePicture(folder_ / "bg" / name, 64, 64, [color](int, int) { return color; });
    }
    // Both phases use touch id 0 and the same point, so the widget sees one complete press. A test
    // can check the result as soon as this returns.
    void tap(Vec2 point) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 0, point);
        Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 0, point);
    }
};

TEST_F(StudioLayerTest, RootWidgetFromTheLayoutGoesIntoTheUILayer) {
    StudioLayer* layer = StudioLayer::create("studio/ui/empty.json");
    ASSERT_NE(layer, nullptr);
    Widget* root = layer->getRoorWidget();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getParent(), layer->getUILayer());
    EXPECT_EQ(root->getLocalZOrder(), 0);
    EXPECT_EQ(root->getTag(), 0u);
    EXPECT_NE(dynamic_cast<CheckBox*>(layer->getUIChildByName("cb_music")), nullptr);
    EXPECT_EQ(layer->getUIChildByName("btn_deep")->getParent()->getName(), "panel");
    // The lookup includes the root itself, not just its descendants.
    EXPECT_EQ(layer->getUIChildByName("root"), root);
    EXPECT_EQ(layer->getUIChildByName("absent"), nullptr);
}

TEST_F(StudioLayerTest, UnreadableLayoutStillGivesAWorkingLayer) {
    std::ofstream(folder_ / "studio" / "ui" / "broken.json") << "{ not json";
    // The first file is never written and the second exists but does not parse; both must end in
    // the same state.
    for (const char* file : {"studio/ui/absent.json", "studio/ui/broken.json"}) {
        SCOPED_TRACE(file);
        // Created inside the loop and before the layer, so each pass sees only the messages of its
        // own load.
        LogCapture capture;
        StudioLayer* layer = StudioLayer::create(file);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(capture.contains(file));
        EXPECT_EQ(layer->getRoorWidget(), nullptr);
        EXPECT_EQ(layer->getUIChildByName("root"), nullptr);
        // The layer's own three children exist even without a layout; only the UI layer stays
        // empty.
        EXPECT_EQ(layer->getChildrenCount(), 3u);
        EXPECT_EQ(layer->getUILayer()->getChildrenCount(), 0u);
    }
}

TEST_F(StudioLayerTest, BackgroundIsOneCentredSpriteWhosePictureChanges) {
    StudioLayer* layer = StudioLayer::create("studio/ui/absent.json");
    scene()->addChild(layer);
    layer->setBackground("bg/red.jpg");
    Sprite* background = layer->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), layer->getBGLayer());
    EXPECT_EQ(background->getPosition(), Vec2(320, 480));
    RefPtr<Image> frame = drawFrame();
    // A 64 by 64 picture centred on (320, 480) spans 288 to 352 across and 448 to 512 up, so this
    // point is red and (100, 100) stays black.
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 480), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 100, 100), Color4B::BLACK));

    layer->setBackground("bg/blue.png");
    // The same pointer and a count of one show that the sprite is reused, not stacked on the old
    // one.
    EXPECT_EQ(layer->getBackground(), background);
    EXPECT_EQ(layer->getBGLayer()->getChildrenCount(), 1u);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 480), Color4B::BLUE));
}

TEST_F(StudioLayerTest, ButtonCallbackGoesOnDirectChildButtonsOnly) {
    StudioLayer* layer = StudioLayer::create("studio/ui/empty.json");
    scene()->addChild(layer);
    std::vector<std::string> ended;
    // The lambda holds a reference to a local vector, so no touch may reach these buttons after
    // the test body ends.
    layer->setBtnClickCall(layer->getRoorWidget(), [&ended](Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            ended.push_back(static_cast<Node*>(sender)->getName());
        }
    });
    for (const char* name : {"btn_play", "btn_deep", "cb_music", "btn_rate"}) {
        tap(centreOf(layer->getUIChildByName(name)));
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"btn_play", "btn_rate"}));
    // A null root with a null callback must be accepted without a crash.
    layer->setBtnClickCall(nullptr, nullptr);
}

TEST_F(StudioLayerTest, MusicCheckBoxSwitchesAllAudio) {
    StudioLayer* layer = StudioLayer::create("studio/ui/empty.json");
    scene()->addChild(layer);
    // An unknown name must be tolerated and must not stop the next call from wiring the real check
    // box.
    layer->setMusicClick("absent", "sound/ui/switch.mp3");
    layer->setMusicClick("cb_music", "sound/ui/switch.mp3");
    auto* box = dynamic_cast<CheckBox*>(layer->getUIChildByName("cb_music"));
    ASSERT_NE(box, nullptr);
    KJAudioUtil* audio = KJAudioUtil::getInstance();
    ASSERT_TRUE(audio->getAudioState());
    // The box is inverted: unselected means audio is on, selected means it is off.
    EXPECT_FALSE(box->isSelected());
    RecordingAudioBackend* backend = AudioEngine::getInstance()->getRecordingBackend();
    // Counts over the whole recording, so the results are running totals: 0 after the first tap, 1
    // after the second.
    auto switchSounds = [backend] {
        int count = 0;
        for (const auto& call : backend->callsOfKind(RecordingAudioBackend::CallKind::PlayEffect)) {
            count += call.path == "sound/ui/switch.mp3" ? 1 : 0;
        }
        return count;
    };

    tap(centreOf(box));
    EXPECT_FALSE(audio->getAudioState());
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(switchSounds(), 0); // everything is off now, the sound too
    tap(centreOf(box));
    EXPECT_TRUE(audio->getAudioState());
    EXPECT_FALSE(box->isSelected());
    // The sound is heard on the tap that turns audio back on, so the state has to change before
    // the effect is played.
    EXPECT_EQ(switchSounds(), 1);
}

} // namespace
