/*
 * These tests drive the armature classes through small JSON files that the fixtures write to disk
 * and load through ArmatureDataManager. Data goes from a file into armature data, from there into
 * an Armature with its bones and displays, and is then read back as bone transforms, event text,
 * draw logs or rendered pixels. Time moves by stepping the Director's main loop, and a movement at
 * normal speed advances one frame per step. FileUtils, ArmatureDataManager and Director are
 * process-wide singletons, so the fixtures reset what they use before loading and again on
 * teardown.
 */
#include "engine/armature/Armature.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/SkinDataReceiver.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// "doll": body at (100, 50) with arm (at (20, 30) on the body, two skins) and hat (at (0, 60) on
// the body, turned a quarter clockwise); "mini cake" shows a whole doll on its one bone.
const char* kDollFile = R"({
  "armatures": [
    { "name": "doll",
      "bones": [
        { "name": "body", "x": 100, "y": 50, "z": 0,
          "displays": [ { "type": "image", "path": "doll/body.png", "y": 10 } ] },
        { "name": "arm", "parent": "body", "x": 20, "y": 30, "z": 2,
          "displays": [ { "type": "image", "path": "doll/arm_a.png" }, { "type": "image", "path": "doll/arm_b.png" } ] },
        { "name": "hat", "parent": "body", "y": 60, "z": 1, "rotation": 1.5707963267948966,
          "displays": [ { "type": "image", "path": "doll/hat.png", "x": 10 } ] }
      ],
      "movements": [
        { "name": "wave", "duration": 10,
          "bones": { "arm": [ { "frame": 0, "x": 20 }, { "frame": 10, "x": 40 } ] },
          "events": [ { "frame": 5, "name": "mid" } ] },
        { "name": "eased", "duration": 10,
          "bones": { "body": [ { "frame": 0, "x": 100, "easing": "quadIn" }, { "frame": 10, "x": 200 } ] } },
        { "name": "step", "duration": 10,
          "bones": { "body": [ { "frame": 0, "x": 100, "easing": "none" }, { "frame": 10, "x": 200 } ] } },
        { "name": "late", "duration": 10,
          "bones": { "arm": [ { "frame": 4, "y": 0 }, { "frame": 8, "y": 40 } ] } },
        { "name": "fast", "duration": 10, "scale": 2,
          "bones": { "arm": [ { "frame": 0, "x": 20 }, { "frame": 10, "x": 40 } ] } },
        { "name": "swing", "duration": 4, "loop": true,
          "bones": { "arm": [ { "frame": 0, "displayIndex": 0 }, { "frame": 2, "displayIndex": 1 } ] },
          "events": [ { "frame": 0, "name": "begin" }, { "frame": 2, "name": "middle" }, { "frame": 4, "name": "end" } ] },
        { "name": "fade", "duration": 10,
          "bones": { "body": [ { "frame": 0, "opacity": 255 }, { "frame": 10, "opacity": 0 } ] } }
      ] },
    { "name": "mini cake",
      "bones": [ { "name": "base", "x": 5, "displays": [ { "type": "armature", "armature": "doll", "x": 1, "y": 2 } ] } ] }
  ]
})";

// A custom display: records where and in which order it is drawn, and the placement data it gets.
class Probe : public Node, public SkinDataReceiver {
public:
    // Returns an autoreleased node, so a test must wrap it in a RefPtr or give it to a parent if
    // it needs the probe beyond the next frame. Without a drawLog the probe still records its
    // transform but not its place in the drawing order.
    static Probe* create(const std::string& name, std::vector<std::string>* drawLog = nullptr,
                         const Size& size = Size::ZERO) {
        auto* probe = new Probe();
        probe->init();
        probe->setName(name);
        probe->setContentSize(size);
        probe->drawLog_ = drawLog;
        probe->autorelease();
        return probe;
    }

    // The renderer is not touched, so a probe can be visited with a null one. A probe that was not
    // drawn leaves drawnWith empty, which lets a test tell "not drawn" from "drawn at the origin".
    void draw(Renderer*, const Mat4& transform, uint32_t) override {
        drawnWith = transform;
        if (drawLog_ != nullptr) {
            drawLog_->push_back(getName());
        }
    }
    // The optional stays empty until this is called, so a test can tell missing placement data
    // from placement data full of zeros.
    void setSkinData(const SkinData& data) override { skinData = data; }

    std::optional<Mat4> drawnWith;
    std::optional<SkinData> skinData;

private:
    // Not owned: the vector belongs to the test and must exist whenever the probe is drawn.
    std::vector<std::string>* drawLog_ = nullptr;
};

// The matrix is stored by columns, so elements 12 and 13 are the x and y of the last column, the
// place where the local origin lands. Rotation and scale do not enter the result.
Vec2 translation(const Mat4& m) {
    return {m.m[12], m.m[13]};
}

// Passing 0 runs nothing, which pose cases use to look at the state straight after play().
void frames(int count) {
    for (int i = 0; i < count; ++i) {
        Director::getInstance()->mainLoop();
    }
}

// Gives each test its own asset folder with the doll file loaded and a running, empty scene. The
// scene is entered before the test body starts, so the frames a test counts are its own.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, such as
        // "BoneSitsWhereTheKeyFramesSayAfterFrames/Halfway". Left in, it would turn the folder
        // name into a nested path.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / ("armature-node-" + name);
        // Clears what an interrupted earlier run of the same test may have left, so stale files
        // can't satisfy a load.
        fs::remove_all(root_);
        fs::create_directories(root_);
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root_.string());
        ArmatureDataManager::getInstance()->reset();
        Director::getInstance()->reset();
        // The asset root must be set and the file written before it is registered, because the
        // name is looked up relative to that root.
        write("doll.ExportJson", kDollFile);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("doll.ExportJson"));
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        // The scene passed to runWithScene is entered during the main loop, so one step is spent
        // here. Without it the isRunning check and the frame counts in the tests would be off.
        frames(1);
        ASSERT_TRUE(scene_->isRunning());
    }
    // The singletons are reset before the folder goes, so the next test starts without this one's
    // scene, armature data or asset root.
    void TearDown() override {
        Director::getInstance()->reset();
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
    }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and can be loaded right after.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    // A doll on stage.
    Armature* stagedDoll() {
        Armature* doll = Armature::create("doll");
        // The scene holds the doll from here on. The raw pointer that is returned stays good for
        // as long as the doll remains a child or a test keeps its own RefPtr.
        scene_->addChild(doll);
        return doll;
    }
    // Reads the bone's origin in armature space, so the armature's own position and scale don't
    // affect it. The bone must exist, because getBone gives null for an unknown name and the
    // result is dereferenced here.
    static Vec2 boneInArmature(Armature* armature, const std::string& bone) {
        return translation(armature->getBone(bone)->getNodeToArmatureTransform());
    }

    fs::path root_;
    // A reference of the fixture's own, so that tests can still use the scene whatever the
    // Director does with it.
    RefPtr<Scene> scene_;
};

// A display whose particle file can't be read still fills its slot with a plain node. Later
// displays therefore keep the indices that key frames and callers use.
TEST_F(ArmatureTest, ParticleDisplaysAreParticleSystemsAndBrokenOnesKeepTheirPlace) {
    write("sparkle.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>capacity</key><integer>10</integer><key>life</key><real>1</real></dict></plist>)");
    // The key has no value and the plist element is not closed, so no particle settings can be
    // read from it.
    write("broken.plist", "<plist><dict><key>capacity</key></dict>");
    write("wand.ExportJson", R"({ "armatures": [ { "name": "wand", "bones": [
        { "name": "tip", "displays": [ { "type": "particle", "path": "sparkle.plist" },
                                       { "type": "particle", "path": "broken.plist" } ] } ] } ] })");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("wand.ExportJson"));
    // Capturing starts before the armature is created, so the message is seen whether the particle
    // file is read at creation or when the display is switched.
    LogCapture log;
    Armature* wand = Armature::create("wand");
    ASSERT_NE(wand, nullptr);
    Bone* tip = wand->getBone("tip");
    EXPECT_NE(dynamic_cast<ParticleSystemQuad*>(tip->getDisplayRenderNode()), nullptr);
    tip->changeDisplayWithIndex(1, true);
    ASSERT_NE(tip->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystemQuad*>(tip->getDisplayRenderNode()), nullptr);
    EXPECT_TRUE(log.contains("broken.plist"));
}

TEST_F(ArmatureTest, UnknownNameLogsAndGivesNull) {
    LogCapture capture;
    EXPECT_EQ(Armature::create("no such doll"), nullptr);
    EXPECT_TRUE(capture.contains("no such doll"));
}

// The armature is neither on stage nor stepped here, so these transforms have to be worked out
// from the rest values on request.
TEST_F(ArmatureTest, SetupPoseTransformsAreValidBeforeAnyFrame) {
    RefPtr<Armature> doll(Armature::create("doll"));
    ASSERT_TRUE(doll);
    doll->setPosition(10, 20);
    doll->setScale(2.0f);
    // Body (100, 50) plus arm (20, 30) gives (120, 80). The position and the scale of 2 set above
    // must not show up in armature space.
    EXPECT_TRUE(boneInArmature(doll.get(), "arm").fuzzyEquals({120, 80}, 1e-4f));
    // The hat's skin sits 10 along the hat's x axis, which points down after the quarter turn.
    EXPECT_TRUE(boneInArmature(doll.get(), "hat").fuzzyEquals({100, 110}, 1e-4f));
    Node* hatSkin = doll->getBone("hat")->getDisplayRenderNode();
    ASSERT_NE(hatSkin, nullptr);
    // World conversions go through armature, bone and placement: (100, 100) in the armature.
    EXPECT_TRUE(hatSkin->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({10 + 2 * 100, 20 + 2 * 100}, 1e-3f));
    Node* bodySkin = doll->getBone("body")->getDisplayRenderNode();
    // The body's skin sits 10 above its bone, at (100, 60) in the armature. Doubled and moved by
    // (10, 20), that becomes (210, 140).
    EXPECT_TRUE(bodySkin->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({210, 140}, 1e-3f));
    // The rest values stay readable from the bone data.
    EXPECT_EQ(doll->getBone("arm")->getBoneData()->x, 20.0f);
    EXPECT_EQ(doll->getBone("arm")->getBoneData()->y, 30.0f);
    EXPECT_EQ(doll->getBone("arm")->getBoneData()->scaleX, 1.0f);
    EXPECT_EQ(doll->getBone("none"), nullptr);
    EXPECT_EQ(doll->getBones().size(), 3u);
    EXPECT_EQ(doll->getBones().at("hat").get(), doll->getBone("hat"));
}

TEST_F(ArmatureTest, NegativeScaleMirrorsWorldPositions) {
    RefPtr<Armature> doll(Armature::create("doll"));
    doll->setPosition(300, 0);
    doll->setScaleX(-1.0f);
    Node* armSkin = doll->getBone("arm")->getDisplayRenderNode();
    // The arm is at x 120 in the armature. A scale of -1 turns that into -120, and the position
    // brings it to 300 - 120 = 180.
    EXPECT_TRUE(armSkin->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({300 - 120, 80}, 1e-3f));
    // The same point taken the other way, which shows that the inverse transform also handles the
    // mirrored axis.
    EXPECT_TRUE(doll->convertToNodeSpace({180, 80}).fuzzyEquals({120, 80}, 1e-3f));
}

// One row: play a movement, step some frames, then compare the place of one bone.
struct PoseCase {
    const char* label;
    const char* movement;
    // -1 keeps the duration given in the file. Another value is the number of frames in which one
    // pass of the movement is played.
    int durationFrames;
    // Main loop steps after play(). With 0 the pose must already be applied by play() itself.
    int frames;
    const char* bone;
    Vec2 expected; // bone origin in armature space
};

class ArmaturePoseTest : public ArmatureTest, public ::testing::WithParamInterface<PoseCase> {};

// A failing case also prints the bone's actual position, because fuzzyEquals on its own reports
// just true or false.
TEST_P(ArmaturePoseTest, BoneSitsWhereTheKeyFramesSayAfterFrames) {
    const PoseCase& c = GetParam();
    Armature* doll = stagedDoll();
    doll->getAnimation()->play(c.movement, c.durationFrames);
    frames(c.frames);
    EXPECT_TRUE(boneInArmature(doll, c.bone).fuzzyEquals(c.expected, 1e-3f))
        << boneInArmature(doll, c.bone).x << ", " << boneInArmature(doll, c.bone).y;
}

// Key values replace the rest value in the parent's space and are not added to it: the arm's x of
// 30 halfway through "wave" gives 100 + 30 = 130. The easing on a key shapes the span up to the
// next key, so quadIn halfway gives 0.5 * 0.5 = 0.25 and moves the body from 100 to 125, taking
// the arm to 145. With "scale" 2, five steps reach frame 10. Stretched to 20 frames, ten steps
// reach frame 5. The "late" keys leave out x, which keeps its rest value of 20.
INSTANTIATE_TEST_SUITE_P(
    KeyFrames, ArmaturePoseTest,
    ::testing::Values(PoseCase{"FirstFrameAtOnce", "wave", -1, 0, "arm", {120, 80}},
                      PoseCase{"Halfway", "wave", -1, 5, "arm", {130, 80}},
                      PoseCase{"LastFrame", "wave", -1, 10, "arm", {140, 80}},
                      PoseCase{"HoldsAfterTheEnd", "wave", -1, 25, "arm", {140, 80}},
                      PoseCase{"ParentMovesChild", "eased", -1, 5, "arm", {145, 80}},
                      PoseCase{"EasedHalfway", "eased", -1, 5, "body", {125, 50}},
                      PoseCase{"NoneHoldsUntilNextKey", "step", -1, 9, "body", {100, 50}},
                      PoseCase{"NoneReachesNextKey", "step", -1, 10, "body", {200, 50}},
                      PoseCase{"BeforeFirstKeyUsesFirst", "late", -1, 2, "arm", {120, 50}},
                      PoseCase{"BetweenLateKeys", "late", -1, 6, "arm", {120, 70}},
                      PoseCase{"UnmovedBoneKeepsRest", "late", -1, 6, "hat", {100, 110}},
                      PoseCase{"FileSpeedScale", "fast", -1, 5, "arm", {140, 80}},
                      PoseCase{"DurationOverrideStretches", "wave", 20, 10, "arm", {130, 80}}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.label); });

// Records movement and frame events as text, in order.
struct EventLog {
    std::vector<std::string> lines;

    // Both callbacks keep a pointer to this log, so it must neither move nor go away while the
    // animation can still raise events. The entries look like "start:wave" for movements and
    // "mid@5" for frame events, in one shared list so that their relative order can be checked.
    void listen(ArmatureAnimation* animation) {
        animation->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
            lines.push_back(name(type) + ":" + id);
        });
        animation->setFrameEventCallFunc([this](Armature*, const std::string& event, int frame) {
            lines.push_back(event + "@" + std::to_string(frame));
        });
    }
    // The final return covers a value outside the known types, so that an unexpected event shows
    // up in the log as "?".
    static std::string name(MovementEventType type) {
        switch (type) {
        case MovementEventType::Start:
            return "start";
        case MovementEventType::Complete:
            return "complete";
        case MovementEventType::LoopComplete:
            return "loop";
        }
        return "?";
    }
};

TEST_F(ArmatureTest, EventsOfAMovementThatEndsComeInOrder) {
    Armature* doll = stagedDoll();
    EventLog log;
    log.listen(doll->getAnimation());
    doll->getAnimation()->play("wave");
    EXPECT_TRUE(log.lines.empty()); // start comes with the first frame
    // Four steps stop just short of the event on frame 5, so the log must still hold nothing but
    // the start.
    frames(4);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start:wave"}));
    frames(1);
    EXPECT_EQ(log.lines.back(), "mid@5");
    frames(5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start:wave", "mid@5", "complete:wave"}));
    // A movement that has ended keeps its ID and counts as complete, whereas stop() clears the ID.
    EXPECT_TRUE(doll->getAnimation()->isComplete());
    EXPECT_EQ(doll->getAnimation()->getCurrentMovementID(), "wave");
    // Steps past the end hold the last pose and must not raise the completion a second time.
    frames(10);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(ArmatureTest, EventsOfALoopComeInOrderEveryPass) {
    Armature* doll = stagedDoll();
    EventLog log;
    log.listen(doll->getAnimation());
    doll->getAnimation()->play("swing");
    // Eight steps are two passes of four frames. The last frame of a pass and frame 0 of the next
    // fall on the same step, so "end@4", the loop event and "begin@0" arrive together and in that
    // order. That is why the list already ends with the start of a third pass.
    frames(8);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"start:swing", "begin@0", "middle@2", "end@4", "loop:swing",
                                        "begin@0", "middle@2", "end@4", "loop:swing", "begin@0"}));
    EXPECT_TRUE(doll->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, LoopOverrideTurnsAnEndingMovementIntoALoop) {
    Armature* doll = stagedDoll();
    EventLog log;
    log.listen(doll->getAnimation());
    // The third argument overrides the file's loop setting, where "wave" is a movement that ends.
    // -1 leaves its duration alone.
    doll->getAnimation()->play("wave", -1, 1);
    frames(20);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"start:wave", "mid@5", "loop:wave", "mid@5", "loop:wave"}));
    // Twenty steps finish the second pass, and the pose is already that of frame 0: the arm is
    // back at 120 and not held at 140.
    EXPECT_TRUE(boneInArmature(doll, "arm").fuzzyEquals({120, 80}, 1e-3f));
}

TEST_F(ArmatureTest, MissingMovementIsALoggedNoOp) {
    Armature* doll = stagedDoll();
    doll->getAnimation()->play("wave");
    frames(3);
    LogCapture capture;
    // The name is checked before the running movement is touched. The frame count therefore goes
    // on from 3 to 5 as if the call had not been made.
    doll->getAnimation()->play("no such move");
    EXPECT_TRUE(capture.contains("no such move"));
    EXPECT_EQ(doll->getAnimation()->getCurrentMovementID(), "wave");
    frames(2);
    EXPECT_FLOAT_EQ(doll->getAnimation()->getCurrentFrame(), 5.0f);
}

TEST_F(ArmatureTest, StopPauseAndResume) {
    Armature* doll = stagedDoll();
    ArmatureAnimation* animation = doll->getAnimation();
    animation->play("wave");
    frames(2);
    animation->pause();
    // Steps made while paused are not caught up later: resuming goes on from frame 2, and three
    // more steps give 5.
    frames(3);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 2.0f);
    animation->resume();
    frames(3);
    EXPECT_FLOAT_EQ(animation->getCurrentFrame(), 5.0f);
    // Attached after the start event has gone by, so an entry in this log could come only from
    // stop() or from an animation that keeps running after it.
    EventLog log;
    log.listen(animation);
    animation->stop();
    frames(10);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(animation->getCurrentMovementID(), "");
    EXPECT_TRUE(boneInArmature(doll, "arm").fuzzyEquals({130, 80}, 1e-3f)); // the pose stays
}

TEST_F(ArmatureTest, CallbackMayClearItselfAndKeepUsingWhatItCaptured) {
    Armature* doll = stagedDoll();
    ArmatureAnimation* animation = doll->getAnimation();
    std::vector<std::string> seen;
    // Clearing the callback from inside would destroy the running function and its captures if the
    // animation called its stored copy directly. The captured string is read after the clearing to
    // prove that the callable outlives its own call.
    animation->setMovementEventCallFunc(
        [animation, &seen, label = std::string("captured text long enough to live on the heap")](
            Armature*, MovementEventType, const std::string& id) {
            animation->setMovementEventCallFunc(nullptr);
            seen.push_back(label + " " + id);
        });
    animation->play("swing");
    // Nine steps would bring a start and two loop events, so the single entry shows that the
    // callback was really cleared by its first call.
    frames(9);
    EXPECT_EQ(seen, (std::vector<std::string>{"captured text long enough to live on the heap swing"}));
}

TEST_F(ArmatureTest, CallbackMayPlayAnotherMovement) {
    Armature* doll = stagedDoll();
    ArmatureAnimation* animation = doll->getAnimation();
    EventLog log;
    log.listen(animation);
    // Replaces just the movement callback that listen() installed. The frame callback stays, so
    // "mid@5" and "begin@0" still reach the same log.
    animation->setMovementEventCallFunc(
        [&](Armature* armature, MovementEventType type, const std::string& id) {
            log.lines.push_back(EventLog::name(type) + ":" + id);
            if (type == MovementEventType::Complete && id == "wave") {
                armature->getAnimation()->play("swing");
            }
        });
    animation->play("wave");
    // Ten steps finish "wave", and its completion callback starts "swing". The eleventh step is
    // the first frame of "swing" and raises its start and its frame 0 event.
    frames(11);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"start:wave", "mid@5", "complete:wave", "start:swing", "begin@0"}));
    EXPECT_EQ(animation->getCurrentMovementID(), "swing");
}

// The callback removes the last reference to the armature whose animation is calling it. The
// armature has to stay alive until the callback returns and must be destroyed after that.
TEST_F(ArmatureTest, CallbackMayRemoveAndReleaseItsArmature) {
    bool gone = false;
    // Reports the death of the armature through its own destructor, since a bone's displays go
    // with it. The flag must be set before the node can be released, because the destructor writes
    // through it unchecked.
    struct Sentinel : Node {
        bool* flag = nullptr;
        ~Sentinel() override { *flag = true; }
    };
    auto* sentinel = new Sentinel();
    sentinel->flag = &gone;
    {
        Armature* doll = stagedDoll();
        ASSERT_TRUE(doll->getBone("body")->addDisplay(sentinel, 1));
        // Gives up the reference that came with new, which leaves the bone as the owner. Otherwise
        // the sentinel would outlive the doll and the flag would stay false.
        sentinel->release();
        frames(1); // from here on the scene holds the only reference
        std::vector<std::string> seen;
        doll->getAnimation()->setMovementEventCallFunc(
            [&](Armature* armature, MovementEventType type, const std::string& id) {
                seen.push_back(id);
                armature->removeFromParentAndCleanup(true);
                // The armature has left its parent by now but must still be usable, so something
                // other than the scene keeps it alive for the length of the call.
                EXPECT_FALSE(gone);
                EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "wave");
            });
        doll->getAnimation()->play("wave");
        // The doll is destroyed during this step, so the raw pointer must not be used below.
        frames(1);
        EXPECT_EQ(seen, std::vector<std::string>{"wave"});
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // More steps after the destruction would call into freed memory if an update were still
    // registered for the armature.
    frames(3);
}

TEST_F(ArmatureTest, PausesOffStageAndResumesOnReentryAlsoAfterCleanup) {
    // The reference keeps the doll alive while it is off stage, between its removal and its return
    // to the scene.
    RefPtr<Armature> doll(stagedDoll());
    ArmatureAnimation* animation = doll->getAnimation();
    // Spreads the movement's 4 frames over 100 steps, so one step advances 4 / 100 = 0.04 frames
    // and three give 0.12. The small step makes an extra or a missing update easy to see.
    animation->play("swing", 100);
    frames(3);
    EXPECT_NEAR(animation->getCurrentFrame(), 0.12f, 1e-5f);
    doll->removeFromParentAndCleanup(true);
    // Steps taken off stage must not count. After the return, two steps lead from 0.12 to 0.2.
    frames(5);
    EXPECT_NEAR(animation->getCurrentFrame(), 0.12f, 1e-5f);
    scene_->addChild(doll.get());
    frames(2);
    EXPECT_NEAR(animation->getCurrentFrame(), 0.2f, 1e-5f);
    // A second enter keeps one update.
    doll->onEnter();
    // Two registered updates would advance by 0.08 and give 0.28 where 0.24 is expected.
    frames(1);
    EXPECT_NEAR(animation->getCurrentFrame(), 0.24f, 1e-5f);
}

TEST_F(ArmatureTest, ArmatureOutlivesItsFileAndKeepsAnimating) {
    Armature* doll = stagedDoll();
    // The doll keeps its own hold on the data, so removing the file affects lookups by name and
    // new armatures but not this one, its key frames or its bone data.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("doll.ExportJson");
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("doll"), nullptr);
    doll->getAnimation()->play("wave");
    frames(5);
    EXPECT_TRUE(boneInArmature(doll, "arm").fuzzyEquals({130, 80}, 1e-3f));
    EXPECT_EQ(doll->getBone("arm")->getBoneData()->x, 20.0f);
    EXPECT_EQ(Armature::create("doll"), nullptr);
}

TEST_F(ArmatureTest, LaterFileReplacesTheNameForNewArmaturesOnly) {
    RefPtr<Armature> before(Armature::create("doll"));
    // Uses the armature name "doll" again with a single bone, so the bone count alone tells which
    // data an armature was built from.
    write("other doll.ExportJson", R"({"armatures":[{"name":"doll","bones":[{"name":"body","x":300}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("other doll.ExportJson"));
    RefPtr<Armature> after(Armature::create("doll"));
    EXPECT_EQ(after->getBones().size(), 1u);
    EXPECT_TRUE(boneInArmature(after.get(), "body").fuzzyEquals({300, 0}, 1e-4f));
    EXPECT_EQ(before->getBones().size(), 3u);
    EXPECT_TRUE(boneInArmature(before.get(), "body").fuzzyEquals({100, 50}, 1e-4f));
}

TEST_F(ArmatureTest, DisplayIndexChangesIncludingNoneAndOutOfRange) {
    RefPtr<Armature> doll(Armature::create("doll"));
    Bone* arm = doll->getBone("arm");
    DisplayManager* displays = arm->getDisplayManager();
    ASSERT_EQ(displays->getDisplayCount(), 2);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 0);
    EXPECT_TRUE(displays->isSkin(0));
    // A display node can be fetched by index before it is shown, and switching to it must show
    // that same node and not a new one.
    Node* second = displays->getDisplayNode(1);
    arm->changeDisplayWithIndex(1, false);
    EXPECT_EQ(arm->getDisplayRenderNode(), second);
    arm->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    LogCapture capture;
    // With two displays, index 2 is just past the end. The request is logged once and the current
    // choice stays at -1, the valid value for showing nothing.
    arm->changeDisplayWithIndex(2, false);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
}

TEST_F(ArmatureTest, KeyFramesChangeDisplaysUnlessTheChoiceWasForced) {
    Armature* doll = stagedDoll();
    Bone* arm = doll->getBone("arm");
    doll->getAnimation()->play("swing");
    // Two steps reach the key that selects display 1. Two more complete the pass of four, and the
    // key on frame 0 selects display 0 again.
    frames(2);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 1);
    frames(2);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0); // the next pass began

    // The second argument forces the choice, which makes the animation skip display changes for
    // this bone until an unforced choice is made.
    arm->changeDisplayWithIndex(-1, true);
    // Six more steps, from 4 to 10, cross the key for display 1 at steps 6 and 10 and the key for
    // display 0 at step 8. None of them may bring a display back.
    frames(6);
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), -1);

    // An unforced change also hands the choice back to the key frames.
    arm->changeDisplayWithIndex(1, false);
    frames(2); // the next pass begins: its frame 0 shows display 0 again
    EXPECT_EQ(arm->getDisplayManager()->getCurrentDisplayIndex(), 0);
}

// Hiding a bone takes two steps, choosing no display and setting opacity 0, which may come in
// either order and act on either the bone or the node.
struct HideCase {
    const char* label;
    bool opacityOnBone; // hide through the bone's opacity, else through the display node's
    bool opacityFirst;  // set opacity 0 before choosing no display
    uint8_t opacityBefore;
};

class ArmatureHideTest : public ArmatureTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(ArmatureHideTest, ShowingAfterHidingWithOpacityZeroRestoresOpacity) {
    const HideCase& c = GetParam();
    RefPtr<Armature> doll(Armature::create("doll"));
    Bone* body = doll->getBone("body");
    // Fetched before hiding, because getDisplayRenderNode gives null while no display is chosen.
    Node* skin = body->getDisplayRenderNode();
    body->getDisplayManager()->setOpacity(c.opacityBefore);
    auto hideOpacity = [&] {
        if (c.opacityOnBone) {
            body->getDisplayManager()->setOpacity(0);
        } else {
            skin->setOpacity(0);
        }
    };
    if (c.opacityFirst) {
        hideOpacity();
    }
    body->changeDisplayWithIndex(-1, false);
    if (!c.opacityFirst) {
        hideOpacity();
    }
    // Holds also when the opacity was set after the display was dropped, so a bone's opacity must
    // reach a display that isn't currently shown.
    EXPECT_EQ(skin->getDisplayedOpacity(), 0);

    body->changeDisplayWithIndex(0, false);
    EXPECT_EQ(body->getDisplayRenderNode(), skin);
    // Both the bone and its node must return to the opacity from before hiding. If just one were
    // restored, the picture would remain invisible or the next opacity change would start from a
    // wrong value.
    EXPECT_EQ(body->getDisplayManager()->getOpacity(), c.opacityBefore);
    EXPECT_EQ(skin->getDisplayedOpacity(), c.opacityBefore);
}

// The row with 128 tells a restored value apart from a plain reset to full opacity, which the rows
// with 255 can't do.
INSTANTIATE_TEST_SUITE_P(HideOrders, ArmatureHideTest,
                         ::testing::Values(HideCase{"BoneNoneThenOpacity", true, false, 255},
                                           HideCase{"BoneOpacityThenNone", true, true, 255},
                                           HideCase{"BoneKeepsEarlierOpacity", true, false, 128},
                                           HideCase{"NodeOpacityThenNone", false, true, 255}),
                         [](const ::testing::TestParamInfo<HideCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(ArmatureTest, OpacityCascadesFromArmatureAndKeyFrames) {
    Armature* doll = stagedDoll();
    Node* bodySkin = doll->getBone("body")->getDisplayRenderNode();
    Node* armSkin = doll->getBone("arm")->getDisplayRenderNode();
    doll->setOpacity(128);
    EXPECT_EQ(bodySkin->getDisplayedOpacity(), 128);
    doll->getAnimation()->play("fade");
    frames(5);
    // Halfway from 255 to 0 is 127.5, which is rounded to 128. Multiplied by the armature's 128
    // and divided by 255, this gives 64.
    EXPECT_EQ(bodySkin->getDisplayedOpacity(), 128 * 128 / 255); // key frames at 255 -> 0, halfway
    EXPECT_EQ(armSkin->getDisplayedOpacity(), 128);              // a bone's opacity is its own
}

TEST_F(ArmatureTest, AddDisplayReplacingASkinPassesItsPlacementData) {
    RefPtr<Armature> doll(Armature::create("doll"));
    Bone* hat = doll->getBone("hat");
    RefPtr<Probe> probe(Probe::create("canvas"));
    ASSERT_TRUE(hat->addDisplay(probe.get(), 0));
    ASSERT_TRUE(probe->skinData.has_value());
    // The 10 is the x of the hat's display in the file. The file gives no other placement value
    // for it, so the rest are the defaults of 0 and a scale of 1.
    EXPECT_EQ(*probe->skinData, (SkinData{10, 0, 0, 0, 1, 1}));
    EXPECT_FALSE(hat->getDisplayManager()->isSkin(0));
    EXPECT_EQ(hat->getDisplayRenderNode(), probe.get());
    EXPECT_EQ(probe->getParent(), hat);

    // Appending gives no placement data; out-of-range slots and parented nodes are refused.
    RefPtr<Probe> extra(Probe::create("extra"));
    // An index equal to the number of displays appends a new one. There is no skin to replace in
    // that slot, hence no placement to pass on.
    ASSERT_TRUE(hat->addDisplay(extra.get(), 1));
    EXPECT_FALSE(extra->skinData.has_value());
    EXPECT_EQ(hat->getDisplayManager()->getDisplayCount(), 2);
    LogCapture capture;
    // With two displays, index 2 would append and 3 would leave a gap, so it is refused. The next
    // call is refused because the node already has a parent. Each refusal logs one line and leaves
    // the slots as they were.
    EXPECT_FALSE(hat->addDisplay(Probe::create("far"), 3));
    EXPECT_FALSE(hat->addDisplay(extra.get(), 0));
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(hat->getDisplayManager()->getDisplayNode(0), probe.get());
}

TEST_F(ArmatureTest, CustomDisplayIsDrawnUnderTheBoneWithItsOwnPlacement) {
    Armature* doll = stagedDoll();
    doll->setPosition(10, 20);
    RefPtr<Probe> probe(Probe::create("canvas"));
    probe->setPosition(5, 0);
    probe->setScale(2.0f);
    ASSERT_TRUE(doll->getBone("arm")->addDisplay(probe.get(), 0));
    // Visits the armature directly, without a main loop step, so the transform can be checked
    // without a rendered frame.
    doll->visit(nullptr);
    ASSERT_TRUE(probe->drawnWith.has_value());
    // Armature (10, 20) + bone (120, 80) + own (5, 0), own scale 2.
    EXPECT_TRUE(translation(*probe->drawnWith).fuzzyEquals({135, 100}, 1e-4f));
    // One unit along the probe's own x axis lands 2 further right, which shows that its scale
    // reached the drawing transform as well as its position.
    EXPECT_TRUE(probe->drawnWith->transformPoint({1, 0}).fuzzyEquals({137, 100}, 1e-4f));
    EXPECT_TRUE(probe->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({135, 100}, 1e-4f));
    // Its own transform stays bone-relative, and composes to armature space through the bone.
    EXPECT_TRUE(
        translation(doll->getBone("arm")->getNodeToArmatureTransform() * probe->getNodeToParentTransform())
            .fuzzyEquals({125, 80}, 1e-4f));
}

TEST_F(ArmatureTest, CustomDisplaysRunOnlyWhileTheArmatureIsOnStage) {
    RefPtr<Armature> doll(Armature::create("doll"));
    RefPtr<Probe> probe(Probe::create("canvas"));
    int ticks = 0;
    // Scheduled while the node is off stage. The timer waits and makes up no ticks for the frames
    // that pass before the armature enters the scene.
    probe->schedule([&](float) { ++ticks; }, "tick");
    ASSERT_TRUE(doll->getBone("arm")->addDisplay(probe.get(), 1));
    frames(2);
    EXPECT_EQ(ticks, 0);
    scene_->addChild(doll.get());
    EXPECT_TRUE(probe->isRunning());
    frames(2);
    EXPECT_EQ(ticks, 2);
    // Without cleanup the node isn't torn down, yet it must stop running and its timer must stay
    // silent.
    doll->removeFromParentAndCleanup(false);
    EXPECT_FALSE(probe->isRunning());
    frames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ArmatureTest, DrawOrderIsNegativeChildrenThenBonesByZThenOtherChildren) {
    Armature* doll = stagedDoll();
    std::vector<std::string> order;
    // Puts a probe named after its bone in place of each bone's first display, so the log reads as
    // a list of bones.
    for (const char* bone : {"body", "arm", "hat"}) {
        ASSERT_TRUE(doll->getBone(bone)->addDisplay(Probe::create(bone, &order), 0));
    }
    // The marker is added before the shadow although it is drawn after it, so the result must come
    // from the z order and not from the order of adding.
    doll->addChild(Probe::create("marker", &order), 1);
    doll->addChild(Probe::create("shadow", &order), -1);
    // Moves the body from the lowest z to the highest, giving hat 1, arm 2, body 5. The marker
    // with z 1 is still drawn after the body, because the bones are drawn as one group and their z
    // values are compared just among themselves.
    doll->getBone("body")->setLocalZOrder(5);
    doll->visit(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"shadow", "hat", "arm", "body", "marker"}));

    order.clear();
    // Two ways to leave a bone out of the drawing: making the bone invisible and choosing no
    // display for it.
    doll->getBone("hat")->setVisible(false);
    doll->getBone("arm")->changeDisplayWithIndex(-1, false);
    doll->visit(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"shadow", "body", "marker"}));
}

TEST_F(ArmatureTest, BoundingBoxIsTheUnionOfShownBoneDisplays) {
    RefPtr<Armature> doll(Armature::create("doll"));
    // Centred 20 x 10 on the body bone (100, 50); 10 x 10 from the arm bone's origin (120, 80).
    RefPtr<Probe> body(Probe::create("body", nullptr, {20, 10}));
    body->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    RefPtr<Probe> arm(Probe::create("arm", nullptr, {10, 10}));
    ASSERT_TRUE(doll->getBone("body")->addDisplay(body.get(), 0));
    ASSERT_TRUE(doll->getBone("arm")->addDisplay(arm.get(), 0));
    // The hat keeps its place but shows nothing, so it must not stretch the box.
    doll->getBone("hat")->changeDisplayWithIndex(-1, false);
    // The body covers x 90 to 110 and y 45 to 55, the arm x 120 to 130 and y 80 to 90. Together
    // they span x 90 to 130 and y 45 to 90, which is 40 x 45.
    const Rect expected(90, 45, 40, 45);
    EXPECT_TRUE(doll->getBonesBoundingBox().fuzzyEquals(expected, 1e-3f));
    EXPECT_EQ(doll->getContentSize(), expected.size);

    // Plain children do not count; the box follows the armature's own transform.
    doll->addChild(Probe::create("hit layer", nullptr, {1000, 1000}));
    doll->setPosition(1000, 0);
    doll->setScaleX(-2.0f);
    // Mirrored and doubled in x, the edges 90 and 130 land at 1000 - 180 = 820 and 1000 - 260 =
    // 740. The box must come out with 740 as its left edge and a positive width of 80, while y is
    // unscaled.
    EXPECT_TRUE(doll->getBoundingBox().fuzzyEquals(Rect(1000 - 260, 45, 80, 45), 1e-3f));

    // A hidden display leaves the box.
    doll->getBone("arm")->getDisplayRenderNode()->setVisible(false);
    EXPECT_TRUE(doll->getBonesBoundingBox().fuzzyEquals(Rect(90, 45, 20, 10), 1e-3f));
}

TEST_F(ArmatureTest, NestedArmatureDisplayComposesAndAnimatesOnStage) {
    Armature* cake = Armature::create("mini cake");
    ASSERT_NE(cake, nullptr);
    scene_->addChild(cake);
    // The display of the one bone is itself an Armature with its own bones and animation. The cast
    // gives null if some other node was made for it.
    auto* doll = dynamic_cast<Armature*>(cake->getBone("base")->getDisplayRenderNode());
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->getParentBone(), cake->getBone("base"));
    EXPECT_TRUE(doll->isRunning());
    // base (5, 0) + placement (1, 2) + doll's arm (120, 80).
    Node* armSkin = doll->getBone("arm")->getDisplayRenderNode();
    EXPECT_TRUE(armSkin->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({126, 82}, 1e-3f));
    doll->getAnimation()->play("wave");
    // The nested doll is stepped by the same main loop. Halfway through "wave" its arm has moved
    // 10 to the right, and this carries through to world space.
    frames(5);
    EXPECT_TRUE(armSkin->convertToWorldSpace(Vec2::ZERO).fuzzyEquals({136, 82}, 1e-3f));

    // The blend function has to pass through the bone that holds the nested armature and reach
    // that armature's own bones. The second call, with a different value, shows that this isn't a
    // one-time setting.
    cake->setBonesBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(doll->getBone("arm")->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    cake->setBonesBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(cake->getBone("base")->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(doll->getBone("hat")->getBlendFunc(), BlendFunc::ADDITIVE);
}

// Real pictures on a real GL frame: "flag" has a pole (red skin, blue second skin) at (200, 300)
// and a cloth (green) 20 points right of it, drawn above it.
class ArmatureRenderingTest : public testing_support::RenderingTest {
protected:
    // The base fixture goes first, because the folder that the pictures are written to comes from
    // it.
    void SetUp() override {
        RenderingTest::SetUp();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(folder_.string());
        ArmatureDataManager::getInstance()->reset();
        // Writes a 40 x 40 picture of one colour. Centred on its bone it reaches 20 to each side,
        // which the pixel positions in the tests rely on.
        const auto solid = [&](const char* name, Color4B color) {
            testing_support::writePicture(folder_ / name, 40, 40, [color](int, int) { return color; });
        };
        solid("red.png", Color4B::RED);
        solid("green.png", Color4B::GREEN);
        solid("blue.png", Color4B::BLUE);
        // The pole covers x 180 to 220 and the cloth x 200 to 240, both from y 280 to 320. They
        // overlap between 200 and 220, where the colour shows which one is on top.
        std::ofstream(folder_ / "flag.ExportJson") << R"({"armatures":[{"name":"flag",
          "bones":[
            {"name":"pole","x":200,"y":300,"displays":[{"type":"image","path":"red.png"},{"type":"image","path":"blue.png"}]},
            {"name":"cloth","parent":"pole","x":20,"z":1,"displays":[{"type":"image","path":"green.png"}]}],
          "movements":[{"name":"slide","duration":10,"bones":{"pole":[{"frame":0,"x":200},{"frame":10,"x":400}]}}]}]})";
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("flag.ExportJson"));
        flag_ = Armature::create("flag");
        ASSERT_TRUE(flag_);
        flag_->setBonesBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        scene()->addChild(flag_.get());
    }
    void TearDown() override {
        // Released here because a member would otherwise live until the fixture is destroyed,
        // which comes after the base fixture's TearDown.
        flag_ = nullptr;
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        RenderingTest::TearDown();
    }

    RefPtr<Armature> flag_;
};

TEST_F(ArmatureRenderingTest, SkinsShowAtTheirBonesInBoneZOrder) {
    const Color4B black = Color4B::BLACK;
    RefPtr<Image> frame = drawFrame();
    // The four points are chosen for the layout: 190 lies on the pole alone, 210 in the overlap,
    // 230 on the cloth alone, and (100, 100) on the empty background.
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 210, 300), Color4B::GREEN));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 230, 300), Color4B::GREEN));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 100, 100), black));

    // Raises the pole above the cloth, whose z is 1, so the overlap changes from green to red.
    flag_->getBone("pole")->setLocalZOrder(2);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 210, 300), Color4B::RED));

    flag_->getBone("pole")->changeDisplayWithIndex(1, false);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), Color4B::BLUE));

    // Hidden with "none + opacity 0", then shown again: visible, not stuck at opacity 0.
    flag_->getBone("pole")->changeDisplayWithIndex(-1, false);
    flag_->getBone("pole")->getDisplayManager()->setOpacity(0);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), black));
    flag_->getBone("pole")->changeDisplayWithIndex(0, false);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), Color4B::RED));
}

TEST_F(ArmatureRenderingTest, SkinPicturesAndSpritesCanBeReplaced) {
    Bone* pole = flag_->getBone("pole");
    // Changes the picture of the existing skin in place, so the skin keeps the placement it has on
    // the bone.
    ASSERT_TRUE(pole->getDisplayManager()->setSkinPicture(0, "green.png"));
    Bone* cloth = flag_->getBone("cloth");
    // A sprite replacing the cloth's skin sits at its own position on the bone: 10 to the left.
    Sprite* blue = Sprite::create("blue.png");
    ASSERT_NE(blue, nullptr);
    // The cloth bone is at x 220, so the sprite is centred on 210 and covers 190 to 230. That
    // leaves 185 to the pole and 235 empty. At the skin's old place the sprite would still cover
    // 235.
    blue->setPosition(-10, 0);
    ASSERT_TRUE(cloth->addDisplay(blue, 0));
    // A Sprite put into a slot counts as a skin and takes over the bone's blend function, unlike
    // the custom Probe node.
    EXPECT_TRUE(cloth->getDisplayManager()->isSkin(0));
    EXPECT_EQ(blue->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 185, 300), Color4B::GREEN));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 220, 300), Color4B::BLUE));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 235, 300), Color4B::BLACK));

    RefPtr<SpriteFrame> red(SpriteFrame::create("red.png"));
    ASSERT_TRUE(red);
    ASSERT_TRUE(pole->getDisplayManager()->setSkinSpriteFrame(0, red.get()));
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 185, 300), Color4B::RED));
    LogCapture capture;
    // Both a slot that doesn't exist and a picture that can't be loaded are reported through the
    // return value.
    EXPECT_FALSE(pole->getDisplayManager()->setSkinPicture(5, "green.png"));
    EXPECT_FALSE(pole->getDisplayManager()->setSkinPicture(0, "absent.png"));
}

TEST_F(ArmatureRenderingTest, MovementMovesTheDrawnSkins) {
    drawFrame();
    flag_->getAnimation()->play("slide");
    // Nine steps plus the one made by drawFrame reach frame 10, where the pole is at 400. One step
    // fewer would put it at 380, and the cloth would cover the point at 390.
    frames(9);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 390, 300), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 430, 300), Color4B::GREEN));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), Color4B::BLACK));
}

TEST_F(ArmatureRenderingTest, MirroredArmatureDrawsMirrored) {
    flag_->setPosition(640, 0);
    flag_->setScaleX(-1.0f);
    RefPtr<Image> frame = drawFrame();
    // A point at x in the armature is drawn at 640 - x. The pole shows at 450 and the cloth at
    // 410, on its left, so the layout is mirrored as well as moved.
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 640 - 190, 300), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 640 - 230, 300), Color4B::GREEN));
}

TEST_F(ArmatureRenderingTest, DisplayNodeDrawsAloneIntoARenderTextureAfterAShift) {
    drawFrame();
    RefPtr<RenderTexture> texture(RenderTexture::create(100, 100));
    ASSERT_TRUE(texture);
    Node* skin = flag_->getBone("pole")->getDisplayRenderNode();
    // Kept so that the skin can be put back after the detour. Its normal position is relative to
    // the bone and would not centre it in the texture.
    const Vec2 placed = skin->getPosition();
    // Moves the skin to the middle of the 100 x 100 texture, where it covers 30 to 70 on both
    // axes. The points at 10 and at x 80 therefore stay at the cleared alpha of 0.
    skin->setPosition(placed + Vec2(50, 50));
    texture->beginWithClear(0, 0, 0, 0);
    // Draws the skin as the root of the visit, so the transforms of the bone and the armature are
    // left out.
    texture->visitNode(skin);
    texture->end();
    skin->setPosition(placed);
    RefPtr<Image> baked = texture->newImage();
    ASSERT_TRUE(baked);
    // Its own transform only: centred at the shift, whatever the armature and the bone do.
    EXPECT_TRUE(testing_support::colorNear(baked->getPixel(50, 49), Color4B::RED));
    EXPECT_TRUE(testing_support::colorNear(baked->getPixel(35, 35), Color4B::RED));
    EXPECT_EQ(baked->getPixel(10, 10).a, 0);
    EXPECT_EQ(baked->getPixel(80, 50).a, 0);
    // Relative to the armature it sits where the bone puts it.
    const Mat4 toArmature =
        flag_->getBone("pole")->getNodeToArmatureTransform() * skin->getNodeToParentTransform();
    // The anchor is the point of the skin that sits on its position. Taken through the skin's
    // placement and then the bone, it must land on the pole at (200, 300).
    EXPECT_TRUE(toArmature.transformPoint(skin->getAnchorPointInPoints()).fuzzyEquals({200, 300}, 1e-4f));
    // Shows that drawing into the texture left no trace on the skin: once moved back, it appears
    // on stage where it was.
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 190, 300), Color4B::RED));
}

} // namespace
} // namespace engine
