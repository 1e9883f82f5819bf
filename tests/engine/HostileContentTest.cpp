// Damaged or hostile content files: each gives a log line and a safe result (a refused file, a
// capped count, nothing drawn), never a crash, a hang or a huge allocation.
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/particle/ParticleFileReader.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/CraftedPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test an asset root of its own, named after the test, and clears the shared FileUtils
// and ArmatureDataManager instances both before and after. Those instances outlive a test, so
// search paths or armatures left in them would otherwise decide what the next test finds.
class HostileContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = fs::temp_directory_path() /
                (std::string("hostile_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short skips TearDown, so files with the same names may still be
        // there.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Reset comes before setAssetRoot because it clears the root as well.
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root_.string());
        ArmatureDataManager::getInstance()->reset();
    }
    void TearDown() override {
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
        EngineFixture::TearDown();
    }

    void write(const std::string& name, const std::string& text) {
        const fs::path path = root_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Copies the bytes into a string and hands over to the text overload, which writes in binary
    // mode, so NUL and line-end bytes arrive unchanged.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

    fs::path root_;
};

// The root value is spliced in without escaping or checking, which lets a case carry broken JSON
// or invalid bytes into an otherwise complete document.
std::string layout(const std::string& root) {
    return R"({"version": 1, "root": )" + root + "}";
}

TEST_F(HostileContentTest, LayoutsWithNumbersOutOfRangeOrTooDeepAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // The numbers fail at different depths: 1e400 does not fit a double, so parsing fails; 1e300
    // fits a double but not a float (about 3.4e38), so the field is named instead; 1e10 fits a
    // float but exceeds a 32-bit integer, and z refuses it. The bytes ff and fe never occur in
    // UTF-8, and 200 brackets pass the depth limit of 64.
    const Case cases[] = {
        {"beyond-double.json", layout(R"({"kind": "Widget", "position": [1e400, 0]})"), "not valid JSON"},
        {"beyond-float.json", layout(R"({"kind": "Widget", "position": [1e300, 0]})"),
         "root.position: expected a finite number"},
        {"huge-z.json", layout(R"({"kind": "Widget", "children": [{"kind": "Widget", "z": 1e10}]})"),
         "root.children[0].z"},
        {"deep.json", std::string(200, '[') + std::string(200, ']'), "nested deeper than 64"},
        {"bad-utf8.json", layout("{\"kind\": \"Widget\", \"name\": \"\xff\xfe\"}"), "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.text);
        LogCapture capture;
        EXPECT_EQ(LayoutReader::widgetFromFile(c.name), nullptr);
        const auto lines = capture.lines();
        // Exactly one line, so a refusal deep in the tree must not be reported again by the levels
        // above it.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].message.find(c.name), std::string::npos) << lines[0].message;
        EXPECT_NE(lines[0].message.find(c.fault), std::string::npos) << lines[0].message;
    }
}

TEST_F(HostileContentTest, AHugeTextBoxOrFontSizeIsRefusedByTheLabelAndTheLayoutStillLoads) {
    write("box.json", layout(R"({"kind": "Layout", "children": [
        {"kind": "Text", "name": "box", "text": "hello", "size": [40000, 40000]},
        {"kind": "Text", "name": "font", "text": "hello", "fontSize": 3e9}]})"));
    LogCapture capture;
    Widget* root = LayoutReader::widgetFromFile("box.json");
    ASSERT_NE(root, nullptr);
    // At least one rather than exactly one, since the same box may be put to the label more than
    // once while the layout is built.
    EXPECT_GE(capture.count("refusing text box 40000 x 40000"), 1);
    EXPECT_EQ(capture.count("refusing font size 3e+09"), 1);
    auto* font = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFontSize(), 24.0f); // kept its size

    // Code asking the label itself is held to the same limits.
    Label* label = Label::create("x", 20.0f);
    ASSERT_NE(label, nullptr);
    // Drops the lines from the layout, so that the counts below belong only to the direct calls on
    // the label.
    capture.clear();
    label->setFontSize(std::numeric_limits<float>::infinity());
    label->setDimensions({std::numeric_limits<float>::infinity(), 10.0f});
    EXPECT_EQ(capture.count("refusing font size inf"), 1);
    EXPECT_EQ(capture.count("refusing text box inf x 10"), 1);
    // The refused size leaves the one given to create in place.
    EXPECT_EQ(label->getFontSize(), 20.0f);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST_F(HostileContentTest, PicturesAskingForTooManyPixelsAreRefusedBeforeDecodingAndCountAsMissing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* size;
    };
    // 1 x 9000 and 8193 x 1 hold few pixels, so a limit on the area alone would let them through;
    // the side length has to be checked too. Decoded at 4 bytes per pixel, 30000 x 30000 would
    // take 3.6 GB, and 60000 x 60000 is 3.6e9 pixels, more than a signed 32-bit product can hold.
    const Case cases[] = {
        {"wide.png", test::pngAsking(30000, 30000), "30000 x 30000"},
        {"tall.png", test::pngAsking(1, 9000), "1 x 9000"},
        {"area.png", test::pngAsking(8192, 8192), "8192 x 8192"},
        {"huge.jpg", test::jpegAsking(60000, 60000), "60000 x 60000"},
        {"wide.jpg", test::jpegAsking(8193, 1), "8193 x 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        LogCapture capture;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(c.name));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(capture.count(std::string("refusing picture '") + c.name + "': " + c.size), 1)
            << (capture.lines().empty() ? "" : capture.lines()[0].message);
        // Comes after the count, because creating the sprite tries the same file again and may log
        // a second line.
        EXPECT_EQ(Sprite::create(c.name), nullptr);
    }
    // The same pictures at an allowed size still decode (the rewrite is sound).
    write("fine.png", test::pngAsking(4, 4));
    Image fine;
    EXPECT_TRUE(fine.initWithImageFile("fine.png"));
}

TEST_F(HostileContentTest, AnArmatureFileWithTooManyArmaturesIsRefusedWhole) {
    std::string text = R"({"armatures": [)";
    // The <= writes one entry more than the limit allows: a0 to a256, which makes the 257 named in
    // the log line.
    for (size_t i = 0; i <= ArmatureFileReader::MAX_ARMATURES_PER_FILE; ++i) {
        text += (i == 0 ? "" : ",") + std::string(R"({"name": "a)") + std::to_string(i) + "\"}";
    }
    write("many.ExportJson", text + "]}");
    LogCapture capture;
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("many.ExportJson"));
    EXPECT_EQ(capture.count("holds 257 armatures, more than the limit of 256"), 1);
    // a0 is well within the limit, so its absence shows that the entries before the excess one
    // were not kept either.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("a0"), nullptr);
}

// The armature and every armature shown on its bones, however deep.
int countArmatures(Armature* armature) {
    // Starts at 1 for the armature itself, so one without nested armatures counts as 1 and the
    // recursion adds up whole subtrees. It follows every display and ends only because the built
    // tree is finite.
    int count = 1;
    for (const RefPtr<Bone>& bone : armature->getBoneList()) {
        for (const BoneDisplay& display : bone->getDisplayManager()->getDisplayList()) {
            // The cast gives null for other kinds of node and for an empty display, so both are
            // passed over.
            if (auto* nested = dynamic_cast<Armature*>(display.node.get())) {
                count += countArmatures(nested);
            }
        }
    }
    return count;
}

TEST_F(HostileContentTest, AnArmatureShowingItselfOnTwoBonesBuildsACappedNumberOfArmatures) {
    // Both bones show the armature they belong to, so each level would double the one before (2,
    // 4, 8 and so on) without end. A limit on depth alone would still allow a huge tree, which is
    // why the total is capped.
    write("fan.ExportJson", R"({"armatures": [{"name": "fan", "bones": [
        {"name": "left", "displays": [{"type": "armature", "armature": "fan"}]},
        {"name": "right", "displays": [{"type": "armature", "armature": "fan"}]}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("fan.ExportJson"));
    LogCapture capture;
    Armature* fan = Armature::create("fan");
    ASSERT_NE(fan, nullptr);
    // The outermost armature is not part of the 256, hence the extra 1.
    EXPECT_EQ(countArmatures(fan), 1 + 256);
    // Many bones are left without their armature once the cap is reached, yet the message must
    // appear once and not once per bone.
    EXPECT_EQ(capture.count("more than 256 nested armatures in one armature"), 1);
    // The next outermost armature starts its own count.
    capture.clear();
    Armature* again = Armature::create("fan");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(countArmatures(again), 1 + 256);
    EXPECT_EQ(capture.count("nested armatures"), 1);
}

// The body goes in as it stands, so each case writes its own key and value elements.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

TEST_F(HostileContentTest, ParticleFilesWithRatesLivesOrNumbersOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        std::string body;
        const char* fault;
    };
    // Each body gives valid values for the other keys it holds, so only the named key can cause
    // the refusal. A life of 1e-38 is positive but would derive a rate of 10 / 1e-38 = 1e39, past
    // what a float holds; 1e39 for gravity is past it directly, and a capacity of 1e12 exceeds a
    // 32-bit integer.
    const Case cases[] = {
        {"rate",
         "<key>capacity</key><integer>10</integer><key>life</key><real>1</real>"
         "<key>emissionRate</key><real>1e300</real>",
         "key 'emissionRate': expected a number from 0 to 100000"},
        {"life", "<key>capacity</key><integer>10</integer><key>life</key><real>1e-38</real>",
         "key 'life': expected a number from 0.001 to 3600"},
        {"speed",
         "<key>capacity</key><integer>10</integer><key>life</key><real>1</real>"
         "<key>speed</key><real>1e300</real>",
         "key 'speed': expected a finite number"},
        {"gravity",
         "<key>capacity</key><integer>10</integer><key>life</key><real>1</real>"
         "<key>gravity</key><array><real>1e39</real><real>0</real></array>",
         "key 'gravity': expected a finite number"},
        {"capacity", "<key>capacity</key><integer>1000000000000</integer><key>life</key><real>1</real>",
         "key 'capacity': expected a whole number from 1 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".plist";
        write(file, plist(c.body));
        LogCapture capture;
        EXPECT_FALSE(ParticleFileReader::readFile(file).has_value());
        EXPECT_EQ(ParticleSystemQuad::create(file), nullptr);
        // Two lines, because readFile and create each read the file and report the fault
        // themselves.
        EXPECT_EQ(capture.count(c.fault), 2) << (capture.lines().empty() ? "" : capture.lines()[0].message);
    }
}

TEST_F(HostileContentTest, ADerivedOrSetEmissionRateIsCappedAndALongFrameEmitsAtMostTheRoom) {
    // Capacity over the shortest life gives 1e8 per second: capped.
    write("short.plist",
          plist("<key>capacity</key><integer>100000</integer><key>life</key><real>0.001</real>"));
    // The file has no emissionRate key, so the rate is derived from capacity and life. The result
    // is capped rather than refused, unlike a rate written in the file.
    const auto definition = ParticleFileReader::readFile("short.plist");
    ASSERT_TRUE(definition.has_value());
    EXPECT_EQ(definition->emissionRate, ParticleDefinition::MAX_EMISSION_RATE);

    // A rate of 100000 is the highest a file may state, so this one loads without being capped,
    // and the log line counted below can only come from the setter.
    write("small.plist", plist("<key>capacity</key><integer>50</integer><key>life</key><real>100</real>"
                               "<key>emissionRate</key><real>100000</real>"));
    ParticleSystemQuad* system = ParticleSystemQuad::create("small.plist");
    ASSERT_NE(system, nullptr);
    LogCapture capture;
    // The setter does not pass through the file reader's range check, so it has to apply the limit
    // itself.
    system->setEmissionRate(1e30f);
    EXPECT_EQ(capture.count("emission rate 1e+30 capped at 100000 per second"), 1);
    // No scene holds the system here, so the test enters and updates it by hand.
    system->onEnter();
    // The count due is far beyond a 32-bit integer, so it has to be limited to the free room
    // before it is used as a number of particles.
    system->update(1e6f); // a frame of 1e11 particles due
    // The capacity of 50 is filled exactly. The frame is far longer than the life of 100 seconds,
    // yet the particles emitted in it are still counted.
    EXPECT_EQ(system->getParticleCount(), 50);
}

} // namespace
} // namespace engine
