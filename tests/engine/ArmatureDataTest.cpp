/*
 * Checks how armature export files are parsed, cached, replaced and removed, and how easing curves
 * are named and evaluated. The fixture gives each test an empty asset folder and resets the shared
 * file and armature managers on both sides of it. Tests write JSON there, load it through the
 * manager and look the armatures up by name. Broken files are table-driven and must be rejected
 * whole, with a single log line. The easing tests need no files and call the curve functions
 * directly.
 */
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/armature/TweenEasing.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Export files written into a fresh asset root per test.
class ArmatureDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash, as in
        // "LogsOneLineNamingTheFileAndAddsNothing/NotJson", which would otherwise turn into a
        // nested folder.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / ("armature-data-" + name);
        // Clears what an interrupted earlier run may have left, since the folder name is the same
        // on every run.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Reset comes before the asset root is set, so search paths and settings from another test
        // do not carry over into this one.
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root_.string());
        ArmatureDataManager::getInstance()->reset();
    }
    void TearDown() override {
        // The managers are singletons that outlive the fixture; without these resets, armatures
        // and search paths would leak into later tests in the same process.
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
    }

    void write(const std::string& name, const std::string& text) {
        fs::path path = root_ / name;
        // Names may contain folders, such as "anim/cake.ExportJson". For a bare file name this is
        // just root_, which already exists.
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is on disk before a test loads it.
        std::ofstream(path, std::ios::binary) << text;
    }

    ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }

    fs::path root_;
};

// One armature with a given name whose root bone sits at x.
std::string oneArmature(const std::string& name, float x) {
    // The quote just before each raw string's closing parenthesis belongs to the JSON. The name is
    // pasted in unescaped, so it must not contain quotes or backslashes. std::to_string writes 5
    // as "5.000000", which is still a valid JSON number. There is no frameRate, so a file may
    // leave it out.
    return R"({"armatures":[{"name":")" + name + R"(","bones":[{"name":"root","x":)" + std::to_string(x) +
           "}]}]}";
}

// Built to exercise ordering and defaults: the child bone precedes its parent, the later event
// precedes the earlier one, "rotation" appears beside an explicit skewY, and the first key frame
// gives nothing but its frame number. The test below relies on these exact values, so change the
// two together.
const char* kFullFile = R"({
  "frameRate": 30,
  "armatures": [
    { "name": "mini cake",
      "bones": [
        { "name": "cream", "parent": "body", "x": 1, "y": 2, "scaleX": 0.5, "scaleY": 2,
          "rotation": 0.25, "skewY": -0.5, "z": 3, "opacity": 128, "color": [10, 20, 30],
          "displayIndex": 1,
          "displays": [
            { "type": "image", "path": "cake/cream.png", "x": 4, "y": 5, "skewX": 0.1, "skewY": 0.2,
              "scaleX": 1.5, "scaleY": 0.75 },
            { "type": "armature", "armature": "sparkle" },
            { "type": "particle", "path": "particle/cake_star.plist" }
          ] },
        { "name": "body", "y": 10 }
      ],
      "movements": [
        { "name": "wobble", "duration": 20, "scale": 2, "loop": true, "easing": "sineIn",
          "bones": { "cream": [ { "frame": 0 }, { "frame": 10, "x": 7, "displayIndex": -1, "easing": "none" } ] },
          "events": [ { "frame": 15, "name": "late" }, { "frame": 5, "name": "early" } ] }
      ] }
  ]
})";

TEST_F(ArmatureDataTest, ReadsEveryFieldOfAGoodFile) {
    write("anim/cake.ExportJson", kFullFile);
    ASSERT_TRUE(manager()->addArmatureFileInfo("anim/cake.ExportJson"));
    ArmatureData* armature = manager()->getArmatureData("mini cake");
    // Fatal, because the lines below dereference the pointer; the size checks further down are
    // fatal for the same reason, guarding the indexing after them.
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->frameRate, 30.0f);

    // The parent comes first although the file lists it second.
    ASSERT_EQ(armature->bones.size(), 2u);
    EXPECT_EQ(armature->bones[0]->name, "body");
    EXPECT_EQ(armature->bones[1]->name, "cream");

    const BoneData* cream = armature->getBoneData("cream");
    ASSERT_NE(cream, nullptr);
    // The parent is kept by name in the bone data.
    EXPECT_EQ(cream->parentName, "body");
    EXPECT_EQ(cream->x, 1.0f);
    EXPECT_EQ(cream->y, 2.0f);
    EXPECT_EQ(cream->scaleX, 0.5f);
    EXPECT_EQ(cream->scaleY, 2.0f);
    EXPECT_FLOAT_EQ(cream->skewX, 0.25f); // from "rotation"
    EXPECT_FLOAT_EQ(cream->skewY, -0.5f); // explicit skew wins over "rotation"
    EXPECT_EQ(cream->zOrder, 3);
    EXPECT_EQ(cream->opacity, 128);
    EXPECT_EQ(cream->color, Color3B(10, 20, 30));
    EXPECT_EQ(cream->displayIndex, 1);
    ASSERT_EQ(cream->displays.size(), 3u);
    EXPECT_EQ(cream->displays[0].type, DisplayType::Image);
    EXPECT_EQ(cream->displays[0].name, "cake/cream.png");
    // Skin fields run x, y, skewX, skewY, scaleX, scaleY, so the two scales come last although
    // many exports list them elsewhere.
    EXPECT_EQ(cream->displays[0].skin, (SkinData{4, 5, 0.1f, 0.2f, 1.5f, 0.75f}));
    EXPECT_EQ(cream->displays[1].type, DisplayType::Armature);
    EXPECT_EQ(cream->displays[1].name, "sparkle");
    EXPECT_EQ(cream->displays[2].type, DisplayType::Particle);
    EXPECT_EQ(cream->displays[2].name, "particle/cake_star.plist");
    EXPECT_EQ(armature->getBoneData("body")->displayIndex, -1); // no displays

    const MovementData* wobble = armature->getMovementData("wobble");
    ASSERT_NE(wobble, nullptr);
    EXPECT_EQ(wobble->duration, 20);
    EXPECT_EQ(wobble->scale, 2.0f);
    EXPECT_TRUE(wobble->loop);
    const MovementBoneData* track = wobble->getMovementBoneData("cream");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->frames.size(), 2u);
    // Fields a key frame leaves out keep the rest pose; the movement's easing is the default.
    const FrameData& first = track->frames[0];
    EXPECT_EQ(first.x, 1.0f);
    EXPECT_EQ(first.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(first.skewY, -0.5f);
    EXPECT_EQ(first.opacity, 128);
    EXPECT_EQ(first.color, Color3B(10, 20, 30));
    // An absent index is kept apart from -1: empty means the key frame says nothing about the
    // display, while the second key frame states -1 outright.
    EXPECT_FALSE(first.displayIndex.has_value());
    EXPECT_EQ(first.easing, TweenEasing::SineIn);
    const FrameData& second = track->frames[1];
    EXPECT_EQ(second.frame, 10);
    EXPECT_EQ(second.x, 7.0f);
    EXPECT_EQ(second.displayIndex, -1);
    // A key frame's own easing beats the movement's "sineIn", which the first key frame took as
    // its default.
    EXPECT_EQ(second.easing, TweenEasing::None);
    // A bone the movement does not mention gets no track at all, so callers have to handle null.
    EXPECT_EQ(wobble->getMovementBoneData("body"), nullptr);
    // Events come sorted by frame.
    ASSERT_EQ(wobble->events.size(), 2u);
    EXPECT_EQ(wobble->events[0].name, "early");
    EXPECT_EQ(wobble->events[1].name, "late");
}

struct BrokenFile {
    // Becomes the last part of the test's name through the generator at the end of the table, so
    // it must be unique and made of letters and digits.
    const char* label;
    const char* text;
    const char* fault; // part of the logged reason
};

// WithParamInterface supplies only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ArmatureDataTest.
class ArmatureBrokenFileTest : public ArmatureDataTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(ArmatureBrokenFileTest, LogsOneLineNamingTheFileAndAddsNothing) {
    // A good armature in the same file must not be added either.
    write("broken file.ExportJson", GetParam().text);
    // Begins after the file is written and before the load, so the count of one covers exactly
    // what the load logs.
    LogCapture capture;
    EXPECT_FALSE(manager()->addArmatureFileInfo("broken file.ExportJson"));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.count("broken file.ExportJson"), 1);
    EXPECT_TRUE(capture.contains(GetParam().fault)) << capture.lines().at(0).message;
    EXPECT_FALSE(manager()->isArmatureFileCached("broken file.ExportJson"));
    // In most rows "good" is valid and listed before the faulty armature, so finding it here would
    // mean that entries were published before the whole file had been checked.
    EXPECT_EQ(manager()->getArmatureData("good"), nullptr);
}

// Several rows sit right at a limit. Two key frames at 5 are refused, so frames must strictly
// ascend; frame 11 fails for duration 10, whose range 0..10 includes both ends; displayIndex 1
// fails with a single display, whose only index is 0. The number rows climb through the types:
// 1e400 overflows double, 1e300 fits double but not float, and 1e12 and 5000000000 exceed a 32-bit
// int. The messages with a field prefix also check that the log says which field was wrong.
INSTANTIATE_TEST_SUITE_P(
    Faults, ArmatureBrokenFileTest,
    ::testing::Values(
        BrokenFile{"NotJson", R"({"armatures": [ {"name": "good"} )", "not valid JSON"},
        BrokenFile{"NoArmatures", R"({"frameRate": 60})", "file.armatures: missing"},
        BrokenFile{"WrongType",
                   R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","x":"1"}]}]})",
                   "expected a number"},
        BrokenFile{"UnknownParent",
                   R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","parent":"b"}]}]})",
                   "unknown parent"},
        BrokenFile{
            "Cycle",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]}]})",
            "own ancestor"},
        BrokenFile{"DuplicateBone",
                   R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a"},{"name":"a"}]}]})",
                   "defined twice"},
        BrokenFile{
            "DisplayIndexOutOfRange",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","displayIndex":1,"displays":[{"type":"image","path":"p.png"}]}]}]})",
            "displayIndex"},
        BrokenFile{
            "UnknownDisplayType",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","displays":[{"type":"mesh","path":"p"}]}]}]})",
            "unknown display type"},
        BrokenFile{
            "FramesOutOfOrder",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","duration":10,"bones":{"a":[{"frame":5},{"frame":5}]}}]}]})",
            "frames must ascend"},
        BrokenFile{
            "FrameBeyondDuration",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","duration":10,"bones":{"a":[{"frame":11}]}}]}]})",
            "outside 0..10"},
        BrokenFile{
            "MovementOfUnknownBone",
            R"({"armatures":[{"name":"good"},{"name":"x","movements":[{"name":"m","duration":1,"bones":{"ghost":[{"frame":0}]}}]}]})",
            "no such bone"},
        BrokenFile{
            "UnknownEasing",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","duration":1,"easing":"bounce"}]}]})",
            "unknown easing"},
        BrokenFile{"DuplicateArmature", R"({"armatures":[{"name":"good"},{"name":"good"}]})",
                   "defined twice"},
        // Numbers out of range are refused before any conversion.
        BrokenFile{"BeyondDouble", R"({"frameRate": 1e400, "armatures":[{"name":"good"}]})",
                   "not valid JSON"},
        BrokenFile{"BeyondFloat",
                   R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","x":1e300}]}]})",
                   "x: expected a finite number"},
        BrokenFile{"HugeZ", R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a","z":1e12}]}]})",
                   "z: expected a whole number from"},
        BrokenFile{
            "HugeFrame",
            R"({"armatures":[{"name":"good"},{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","duration":5000000000}]}]})",
            "duration: expected a whole number from"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.label); });

TEST_F(ArmatureDataTest, MissingFileLogsOneLineNamingIt) {
    LogCapture capture;
    EXPECT_FALSE(manager()->addArmatureFileInfo("anim/absent.ExportJson"));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.count("anim/absent.ExportJson"), 1);
    // A failed load must not be remembered as cached, or a later attempt would be taken for a
    // repeat and skipped.
    EXPECT_FALSE(manager()->isArmatureFileCached("anim/absent.ExportJson"));
}

TEST_F(ArmatureDataTest, FilesResolveThroughSearchPaths) {
    // Stored only under content/, so the name used for loading matches nothing directly below the
    // asset root and has to be found through the search path.
    write("content/anim/a.ExportJson", oneArmature("through search path", 0));
    FileUtils::getInstance()->addSearchPath("content/");
    EXPECT_TRUE(manager()->addArmatureFileInfo("anim/a.ExportJson"));
    EXPECT_NE(manager()->getArmatureData("through search path"), nullptr);
}

TEST_F(ArmatureDataTest, DataOutlivesRemovalOfItsFile) {
    write("a.ExportJson", oneArmature("curtain", 5));
    ASSERT_TRUE(manager()->addArmatureFileInfo("a.ExportJson"));
    // Taken before the removal, because this reference is what keeps the data alive afterwards.
    RefPtr<ArmatureData> held(manager()->getArmatureData("curtain"));
    manager()->removeArmatureFileInfo("a.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("curtain"), nullptr);
    EXPECT_FALSE(manager()->isArmatureFileCached("a.ExportJson"));
    ASSERT_EQ(held->bones.size(), 1u);
    EXPECT_EQ(held->bones[0]->x, 5.0f);
    // A count of one shows the manager has let go of its own reference and the test holds the last
    // one.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(ArmatureDataTest, AddingTwiceDoesNotReloadAndRemoveThenAddDoes) {
    write("a.ExportJson", oneArmature("curtain", 1));
    ASSERT_TRUE(manager()->addArmatureFileInfo("a.ExportJson"));
    // A borrowed pointer with no reference of its own, so it is used only up to the removal
    // further down.
    ArmatureData* first = manager()->getArmatureData("curtain");

    // The same file with x changed from 1 to 2. Which value comes back tells whether the file was
    // read again.
    write("a.ExportJson", oneArmature("curtain", 2));
    // Spans the rest of the test, so the repeated add and the removals of absent files must all
    // stay silent.
    LogCapture capture;
    EXPECT_TRUE(manager()->addArmatureFileInfo("a.ExportJson"));
    EXPECT_EQ(manager()->getArmatureData("curtain"), first);
    EXPECT_EQ(first->bones[0]->x, 1.0f);

    manager()->removeArmatureFileInfo("a.ExportJson");
    manager()->removeArmatureFileInfo("a.ExportJson"); // absent now: harmless
    manager()->removeArmatureFileInfo("never added.ExportJson");
    // With the cache entry gone, this add has to read the file again and picks up x = 2.
    EXPECT_TRUE(manager()->addArmatureFileInfo("a.ExportJson"));
    ASSERT_NE(manager()->getArmatureData("curtain"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("curtain")->bones[0]->x, 2.0f);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ArmatureDataTest, NameDefinedByTwoFilesResolvesToTheLatestAdded) {
    write("zoom/zoom_motion.ExportJson", oneArmature("zoom_motion", 1));
    write("nailzoom/zoom_motion.ExportJson", oneArmature("zoom_motion", 2));
    // Looks the name up afresh on each call, so it follows whichever definition is current. It
    // dereferences the result, so the final check, where the name is gone, asks the manager
    // directly.
    auto rootX = [&] { return manager()->getArmatureData("zoom_motion")->bones[0]->x; };

    ASSERT_TRUE(manager()->addArmatureFileInfo("zoom/zoom_motion.ExportJson"));
    // Holds a reference so that the first definition can be compared by both value and address
    // after the second file takes over the name.
    RefPtr<ArmatureData> firstUse(manager()->getArmatureData("zoom_motion"));
    ASSERT_TRUE(manager()->addArmatureFileInfo("nailzoom/zoom_motion.ExportJson"));
    EXPECT_EQ(rootX(), 2.0f);
    EXPECT_EQ(firstUse->bones[0]->x, 1.0f); // what was handed out before stays as it was

    // Adding the first file again makes its definition current again, without a reload.
    ASSERT_TRUE(manager()->addArmatureFileInfo("zoom/zoom_motion.ExportJson"));
    EXPECT_EQ(rootX(), 1.0f);
    // The same address, not merely the same x, shows the cached object was reused.
    EXPECT_EQ(manager()->getArmatureData("zoom_motion"), firstUse.get());

    // Removing the current definition falls back to the other cached file.
    manager()->removeArmatureFileInfo("zoom/zoom_motion.ExportJson");
    // The second file stayed cached while the first was current, so its definition takes over
    // without another add.
    EXPECT_EQ(rootX(), 2.0f);
    manager()->removeArmatureFileInfo("nailzoom/zoom_motion.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("zoom_motion"), nullptr);
}

struct EasingCase {
    TweenEasing easing;
    const char* name;
    // Two sample points are needed to tell curves apart. quadIn and cubicInOut both give 0.0625 at
    // a quarter but 0.25 and 0.5 at the half, while linear and the in-out curves all meet at 0.5
    // and differ at a quarter.
    float atQuarter;
    float atHalf;
};

class TweenEasingTest : public ::testing::TestWithParam<EasingCase> {};

TEST_P(TweenEasingTest, NamedCurveHasItsShape) {
    const EasingCase& c = GetParam();
    // The lookup returns an optional, so an unknown name fails this comparison too.
    EXPECT_EQ(tweenEasingFromName(c.name), c.easing);
    EXPECT_NEAR(applyTweenEasing(c.easing, 0.25f), c.atQuarter, 1e-4f);
    EXPECT_NEAR(applyTweenEasing(c.easing, 0.5f), c.atHalf, 1e-4f);
    // Compared exactly: a tween must start on its key frame with no offset, whatever the curve.
    EXPECT_EQ(applyTweenEasing(c.easing, 0.0f), 0.0f);
    // Every curve but "none" arrives; "none" holds until the next key frame.
    EXPECT_NEAR(applyTweenEasing(c.easing, 1.0f), c.easing == TweenEasing::None ? 0.0f : 1.0f, 1e-6f);
    // Progress beyond 1 is treated as 1, so a late step cannot overshoot the target pose.
    EXPECT_NEAR(applyTweenEasing(c.easing, 1.5f), applyTweenEasing(c.easing, 1.0f), 1e-6f);
}

// The values follow from the usual formulas. At t = 0.25, sineIn is 1 - cos(22.5 degrees) =
// 0.0761, quadOut is 1 - 0.75 * 0.75 = 0.4375 and cubicInOut is 4 * 0.25^3 = 0.0625. "none" stays
// at 0 for both samples because it holds the old pose. A new curve needs a row here to have its
// name and shape checked.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEasingTest,
                         ::testing::Values(EasingCase{TweenEasing::None, "none", 0.0f, 0.0f},
                                           EasingCase{TweenEasing::Linear, "linear", 0.25f, 0.5f},
                                           EasingCase{TweenEasing::SineIn, "sineIn", 0.0761205f, 0.2928932f},
                                           EasingCase{TweenEasing::SineOut, "sineOut", 0.3826834f,
                                                      0.7071068f},
                                           EasingCase{TweenEasing::SineInOut, "sineInOut", 0.1464466f, 0.5f},
                                           EasingCase{TweenEasing::QuadIn, "quadIn", 0.0625f, 0.25f},
                                           EasingCase{TweenEasing::QuadOut, "quadOut", 0.4375f, 0.75f},
                                           EasingCase{TweenEasing::QuadInOut, "quadInOut", 0.125f, 0.5f},
                                           EasingCase{TweenEasing::CubicIn, "cubicIn", 0.015625f, 0.125f},
                                           EasingCase{TweenEasing::CubicOut, "cubicOut", 0.578125f, 0.875f},
                                           EasingCase{TweenEasing::CubicInOut, "cubicInOut", 0.0625f, 0.5f}));

TEST(TweenEasingNames, UnknownNameIsEmpty) {
    EXPECT_FALSE(tweenEasingFromName("bounce").has_value());
    // Names are case-sensitive: "linear" is known, "Linear" is not.
    EXPECT_FALSE(tweenEasingFromName("Linear").has_value());
}

} // namespace
} // namespace engine
