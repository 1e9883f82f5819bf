/*
 * Tests the generated content pack and the generator that writes it. The first fixture points
 * FileUtils at the built pack, reads the manifest's JSON directly and checks that the declared
 * files exist, decode and load through the engine, with some drawn on a real frame. The second
 * fixture writes small manifests to a temporary folder, runs reader, painter and generator over
 * them and compares the resulting trees or fault messages. Expectations for the built pack come
 * from helpers that do not call the generator, so a mistake in its reading cannot hide itself.
 */
#include "ContentPackPaths.h"
#include "content/generator/ContentGenerator.h"
#include "content/generator/ManifestReader.h"
#include "content/generator/PicturePainter.h"
#include "content/generator/TextPainter.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::colorNear;

// Binary mode keeps CR LF pairs as they are, which the table checks depend on. A file that cannot
// be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The environment variable wins when it is set; otherwise the path fixed at build time is used.
fs::path manifestFolder() {
    if (const char* source = std::getenv("GAME_SOURCE_DIR")) {
        return fs::path(source) / "content" / "manifest";
    }
    return ContentPackPaths::kManifestFolder;
}

// The manifest files as they are on disk, read here without the generator's code.
std::vector<std::pair<std::string, Json>> manifestFiles() {
    std::vector<std::pair<std::string, Json>> files;
    for (const auto& item : fs::directory_iterator(manifestFolder())) {
        if (item.path().extension() == ".json") {
            // Json::parse throws on malformed text, so a broken manifest fails the calling test
            // instead of being passed over.
            files.emplace_back(item.path().filename().string(), Json::parse(readText(item.path())));
        }
    }
    // Directory iteration has no set order, so the files are sorted by name. File names are unique
    // within the folder, so there are no ties.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return files;
}

// A section that a file leaves out reads as an empty array, so callers can loop over it without
// asking first.
Json list(const Json& file, const char* name) {
    return file.value(name, Json::array());
}

// The path is kept apart from the drawing because the pictures of a sequence share one entry, and
// those of armatures and particles take their path from outside the drawing.
struct ExpectedPicture {
    std::string path;
    Json drawing;
};

// Every picture the manifest declares: listed ones (sequences expanded), those of armature
// displays and those of particles.
std::vector<ExpectedPicture> expectedPictures() {
    std::vector<ExpectedPicture> pictures;
    for (const auto& [name, file] : manifestFiles()) {
        for (const Json& entry : list(file, "pictures")) {
            const std::string path = entry["path"];
            if (!entry.contains("count")) {
                pictures.push_back({path, entry});
                continue;
            }
            // Numbering starts at 1 unless "first" says otherwise: a count of 3 with first 0 gives
            // 0, 1 and 2.
            const int first = entry.value("first", 1);
            for (int n = first; n < first + entry["count"].get<int>(); ++n) {
                std::string expanded = path;
                // Replaces the three characters of "{n}" with the number. A counted path without
                // the mark would make replace() throw, since find() then returns npos.
                expanded.replace(expanded.find("{n}"), 3, std::to_string(n));
                pictures.push_back({expanded, entry});
            }
        }
        for (const Json& entry : list(file, "armatures")) {
            // Keys read with [] must exist, because looking up a missing key on a const Json value
            // is not allowed. Optional ones go through value() or contains().
            for (const Json& armature : entry["export"]["armatures"]) {
                for (const Json& bone : armature.value("bones", Json::array())) {
                    for (const Json& display : bone.value("displays", Json::array())) {
                        if (display.contains("picture")) {
                            pictures.push_back({display["path"], display["picture"]});
                        }
                    }
                }
            }
        }
        for (const Json& entry : list(file, "particles")) {
            if (entry.contains("picture")) {
                // A particle's picture has no path of its own; it is written where the emitter's
                // texture points.
                pictures.push_back({entry["emitter"]["texture"], entry["picture"]});
            }
        }
    }
    return pictures;
}

// Works for sections whose entries name exactly one file. Pictures need expectedPictures(), as one
// entry can stand for several files.
std::vector<std::string> declaredPaths(const char* kind) {
    std::vector<std::string> paths;
    for (const auto& [name, file] : manifestFiles()) {
        for (const Json& entry : list(file, kind)) {
            paths.push_back(entry["path"]);
        }
    }
    return paths;
}

// Reads both colour forms of the manifest. For "#ff000080", channel 0 is the two digits after the
// mark, ff or 255, and channel 3 is 80 in hex, or 128. Only a text of 9 characters carries alpha;
// without it, and for arrays of three numbers, alpha is 255.
Color4B colorOf(const Json& value) {
    if (value.is_string()) {
        const std::string text = value;
        const auto channel = [&](size_t i) {
            return static_cast<uint8_t>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16));
        };
        return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : uint8_t{255}};
    }
    return {value[0].get<uint8_t>(), value[1].get<uint8_t>(), value[2].get<uint8_t>(),
            value.size() == 4 ? value[3].get<uint8_t>() : uint8_t{255}};
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: with a longer tail the unsigned subtraction would wrap round
    // to a huge position.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// --- The pack this build generated ------------------------------------------------------------------

// The built pack as the game sees it: the asset root with "content/" searched last, and real GL so
// that pictures become textures.
class ContentPackTest : public testing_support::RenderingTest {
protected:
    // The base fixture comes first, as it provides the scene that drawFrame() needs. FileUtils and
    // the armature manager are singletons, so both are emptied before the pack is set up.
    void SetUp() override {
        RenderingTest::SetUp();
        root = ContentPackPaths::kAssetRoot;
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root.string());
        FileUtils::getInstance()->addSearchPath("content/");
        ArmatureDataManager::getInstance()->reset();
        drawFrame(); // the scene is on stage
    }
    void TearDown() override {
        // Undone before the base fixture goes, so that later tests start without this pack's
        // armatures or search path.
        ArmatureDataManager::getInstance()->reset();
        FileUtils::getInstance()->reset();
        RenderingTest::TearDown();
    }

    // A picture named by a layout, an armature or a particle, found as the game finds it.
    void expectPictureInPack(const std::string& picture, const std::string& user) {
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(picture))
            << user << " names \"" << picture << "\", which the pack does not hold";
    }

    fs::path root;
};

TEST_F(ContentPackTest, TheTreeHoldsTheTopFoldersAndExactlyTheDeclaredFiles) {
    for (const char* top : {"content", "studio", "bg", "ui", "particle", "sound", "moregames"}) {
        EXPECT_TRUE(fs::is_directory(root / top)) << top;
    }
    // A set, because several displays may declare the same picture and the tree holds it once.
    std::set<std::string> expected;
    for (const ExpectedPicture& picture : expectedPictures()) {
        expected.insert(picture.path);
    }
    for (const char* kind : {"layouts", "armatures", "particles", "tables", "texts"}) {
        for (const std::string& path : declaredPaths(kind)) {
            expected.insert(path);
        }
    }
    std::set<std::string> generated;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) {
            // generic_string() gives forward slashes on every platform, the form the manifest
            // paths use.
            generated.insert(fs::relative(item.path(), root).generic_string());
        }
    }
    // Comparing whole sets catches both a declared file that is missing and a stray file that
    // nothing declares.
    EXPECT_EQ(generated, expected);
    // The seed content is there.
    for (const char* seed : {"studio/animation/loading/loading_motion.ExportJson", "studio/ui/empty.json",
                             "particle/bath_bubble.plist", "particle/bath_bubble.png"}) {
        EXPECT_TRUE(generated.contains(seed)) << seed;
    }
}

TEST_F(ContentPackTest, EveryPictureDecodesWithItsSizeColourAndShape) {
    const std::vector<ExpectedPicture> pictures = expectedPictures();
    ASSERT_FALSE(pictures.empty());
    for (const ExpectedPicture& picture : pictures) {
        SCOPED_TRACE(picture.path);
        LogCapture log;
        Image image;
        ASSERT_TRUE(image.initWithImageFile(picture.path));
        EXPECT_TRUE(log.lines().empty());
        const int width = picture.drawing["size"][0];
        const int height = picture.drawing["size"][1];
        EXPECT_EQ(image.getWidth(), width);
        EXPECT_EQ(image.getHeight(), height);
        const bool jpeg = endsWith(picture.path, ".jpg") || endsWith(picture.path, ".jpeg");
        EXPECT_EQ(image.getFileType(), jpeg ? Image::Format::Jpeg : Image::Format::Png);

        // Above the label, on the vertical middle line, the shape shows its colour.
        Color4B expected = colorOf(picture.drawing["color"]);
        // JPEG has no alpha, so the expected colour is first blended over white. A channel of 10
        // at alpha 128 becomes (10 * 128 + 255 * 127) / 255 = 132.
        if (jpeg) {
            const auto over = [&](uint8_t c) {
                return static_cast<uint8_t>((c * expected.a + 255 * (255 - expected.a)) / 255);
            };
            expected = {over(expected.r), over(expected.g), over(expected.b), 255};
        }
        // The sample row is 15 percent down, for example row 15 of 100, clear of a label in the
        // middle. Under 8 pixels of height the middle row is used.
        const int y = height >= 8 ? height * 15 / 100 : height / 2;
        // JPEG compression shifts colours slightly, hence a tolerance of 8 against 1 for PNG.
        EXPECT_TRUE(colorNear(image.getPixel(width / 2, y), expected, jpeg ? 8 : 1));
        const std::string shape = picture.drawing.value("shape", "rect");
        // The corner must be empty only for shapes that leave it open, and only from 8 pixels a
        // side upwards.
        if (shape != "rect" && !jpeg && width >= 8 && height >= 8) {
            EXPECT_EQ(image.getPixel(0, 0).a, 0) << "the corner lies outside the " << shape;
        } else {
            EXPECT_TRUE(colorNear(image.getPixel(0, 0), expected, jpeg ? 8 : 1));
        }
    }
}

TEST_F(ContentPackTest, EveryArmatureLoadsWithItsMovementsAndPictures) {
    for (const auto& [name, file] : manifestFiles()) {
        for (const Json& entry : list(file, "armatures")) {
            const std::string path = entry["path"];
            SCOPED_TRACE(path);
            LogCapture log;
            ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(path));
            for (const Json& armature : entry["export"]["armatures"]) {
                const std::string armatureName = armature["name"];
                ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(armatureName);
                // A fatal check, since the lookups that follow go through this pointer.
                ASSERT_NE(data, nullptr) << armatureName;
                for (const Json& movement : armature.value("movements", Json::array())) {
                    EXPECT_NE(data->getMovementData(movement["name"]), nullptr) << movement["name"];
                }
                for (const Json& bone : armature.value("bones", Json::array())) {
                    // Pictures belong on displays. One placed on the bone itself would be missed
                    // by expectedPictures().
                    EXPECT_FALSE(bone.contains("picture"));
                    for (const Json& display : bone.value("displays", Json::array())) {
                        // Other kinds of display, such as a nested armature, name no picture file.
                        if (display.value("type", "") == "image") {
                            expectPictureInPack(display["path"], armatureName);
                        }
                    }
                }
                EXPECT_NE(Armature::create(armatureName), nullptr);
            }
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
        }
    }
    // The generated export carries no key of the manifest's own.
    const Json written = Json::parse(readText(root / "studio/animation/loading/loading_motion.ExportJson"));
    EXPECT_EQ(written.dump().find("\"picture\""), std::string::npos);
}

TEST_F(ContentPackTest, EveryLayoutLoadsWithItsPictures) {
    for (const std::string& path : declaredPaths("layouts")) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_NE(LayoutReader::widgetFromFile(path), nullptr);
        // The layout's pictures are not listed one by one here; the load must simply finish
        // without a log line.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
    }
}

TEST_F(ContentPackTest, EveryParticleLoadsWithItsPicture) {
    for (const std::string& path : declaredPaths("particles")) {
        SCOPED_TRACE(path);
        LogCapture log;
        ParticleSystemQuad* system = ParticleSystemQuad::create(path);
        ASSERT_NE(system, nullptr);
        // A particle may do without a texture. If it names one, the file must be found and must
        // also have become a texture.
        if (!system->getDefinition().texture.empty()) {
            expectPictureInPack(system->getDefinition().texture, path);
            EXPECT_NE(system->getTexture(), nullptr);
        }
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
    }
}

TEST_F(ContentPackTest, EveryTableHasItsRowsWithCrLfLineEnds) {
    for (const auto& [name, file] : manifestFiles()) {
        for (const Json& entry : list(file, "tables")) {
            const std::string path = entry["path"];
            SCOPED_TRACE(path);
            const std::string text = FileUtils::getInstance()->getStringFromFile(path);
            std::vector<std::string> lines;
            size_t start = 0;
            // Cuts the text at each CR LF. For "a\r\nb\r\n" the lines are "a" and "b" and `start`
            // moves from 0 to 3 to 6, which is the text's size. Text after the last pair would
            // leave `start` short of it.
            for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
                lines.push_back(text.substr(start, end - start));
                start = end + 2;
            }
            EXPECT_EQ(start, text.size()) << "the last row ends with CR LF too";
            ASSERT_EQ(lines.size(), entry["rows"].size());
            for (size_t r = 0; r < lines.size(); ++r) {
                // Catches a line feed without its carriage return, which the split above would
                // leave inside a line.
                EXPECT_EQ(lines[r].find('\n'), std::string::npos);
                std::string row;
                const Json& cells = entry["rows"][r];
                for (size_t c = 0; c < cells.size(); ++c) {
                    const std::string value =
                        cells[c].is_string() ? cells[c].get<std::string>() : cells[c].dump();
                    // Rebuilds the row as it should be written: cells joined by commas, numbers in
                    // their JSON form, and quotes only around a cell that contains a comma. The
                    // cells 1 and "a, b" become 1,"a, b".
                    row += (c > 0 ? "," : "") +
                           (value.find(',') != std::string::npos ? "\"" + value + "\"" : value);
                }
                EXPECT_EQ(lines[r], row);
            }
        }
    }
}

TEST_F(ContentPackTest, TheCurtainClosesOverTheScreenAndOpensAgain) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "studio/animation/loading/loading_motion.ExportJson"));
    Armature* curtain = Armature::create("loading_motion");
    ASSERT_NE(curtain, nullptr);
    // The centre of the 640 by 960 design box.
    curtain->setPosition(320, 480);
    scene()->addChild(curtain);
    const Color4B left{0xa8, 0x24, 0x3a, 255};
    const Color4B right{0xb8, 0x34, 0x4c, 255};
    const Color4B black{0, 0, 0, 255};

    curtain->getAnimation()->play("in");
    RefPtr<Image> frame = drawFrame();
    // Enough frames for the movement to reach its end, so the samples below see the closed curtain
    // and not one on its way.
    for (int i = 0; i < 40; ++i) {
        frame = drawFrame();
    }
    // The halves meet at x 320. Samples 4 points from the seam and 4 points from the screen edge
    // leave no room for a gap at either place.
    for (float x : {4.0f, 100.0f, 316.0f}) {
        EXPECT_TRUE(colorNear(at(*frame, x, 200), left)) << x;
        EXPECT_TRUE(colorNear(at(*frame, x, 900), left)) << x;
    }
    for (float x : {324.0f, 540.0f, 636.0f}) {
        EXPECT_TRUE(colorNear(at(*frame, x, 200), right)) << x;
        EXPECT_TRUE(colorNear(at(*frame, x, 900), right)) << x;
    }

    // The curtain must stay shut while this movement plays, so the halves are sampled again after
    // 20 more frames.
    curtain->getAnimation()->play("closed");
    for (int i = 0; i < 20; ++i) {
        frame = drawFrame();
    }
    EXPECT_TRUE(colorNear(at(*frame, 100, 200), left));
    EXPECT_TRUE(colorNear(at(*frame, 540, 200), right));

    curtain->getAnimation()->play("out");
    for (int i = 0; i < 40; ++i) {
        frame = drawFrame();
    }
    // Once open, no part of the curtain may remain on the screen, not even at its edges.
    EXPECT_EQ(countNonBlack(*frame), 0);
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), black));
}

TEST_F(ContentPackTest, TheEmptyLayoutCoversTheScreenAndLetsTouchesThrough) {
    Widget* root = LayoutReader::widgetFromFile("studio/ui/empty.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_TRUE(root->getChildren().empty());

    int touchesBeneath = 0;
    auto* beneath = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    // The counter is captured by reference and therefore has to outlive the touches dispatched
    // below. Returning true claims the touch.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touchesBeneath;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
    scene()->addChild(beneath, 0);
    // The layout lies above the listening layer, so a touch at the centre falls on it first. It
    // must not swallow the touch.
    scene()->addChild(root, 1);
    // Both nodes must be on stage before touches are sent, and a frame sees to that.
    drawFrame();

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(TouchPhase::Began, 0, {320, 480});
    dispatcher->dispatchTouch(TouchPhase::Ended, 0, {320, 480});
    // Only the begin handler counts, so the full press and release adds 1.
    EXPECT_EQ(touchesBeneath, 1);
}

TEST_F(ContentPackTest, TheBathBubblesRiseFromTheEmitter) {
    ParticleSystemQuad* bubbles = ParticleSystemQuad::create("particle/bath_bubble.plist");
    ASSERT_NE(bubbles, nullptr);
    bubbles->setPosition(320, 200);
    scene()->addChild(bubbles);
    RefPtr<Image> frame;
    // Lets the emitter run for 90 frames, so that there are enough bubbles in the air to judge by.
    for (int i = 0; i < 90; ++i) {
        frame = drawFrame();
    }
    ASSERT_GT(bubbles->getParticleCount(), 5);
    for (const Particle& particle : bubbles->getParticles()) {
        // The emitter is at y 200, and the 10 points of slack allow for bubbles that start
        // slightly below it.
        EXPECT_GT(particle.position.y, 200.0f - 10.0f);
    }
    EXPECT_GT(countNonBlack(*frame), 0);
    // Nothing is drawn well below the emitter.
    for (float x = 0; x < 640; x += 8) {
        EXPECT_TRUE(colorNear(at(*frame, x, 120), {0, 0, 0, 255})) << x;
    }
}

// --- The generator on manifests of its own ----------------------------------------------------------

class ContentGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the running test, so the tests do not share a folder. What an earlier run
        // may have left there is removed first.
        folder = fs::temp_directory_path() / (std::string("content_") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "manifest");
        const std::string font = Label::findDefaultFontFile();
        // A failed ASSERT here keeps the test body from running, so the painter is not used
        // without a font.
        ASSERT_FALSE(font.empty()) << "the DejaVu fonts are needed to write names on pictures";
        ASSERT_TRUE(text.open(font)) << text.error();
    }
    void TearDown() override { fs::remove_all(folder); }

    void manifest(const std::string& name, const std::string& json) {
        // Opening the file empties it, so writing the same name again replaces the earlier
        // manifest. The temporary stream closes at the end of the statement, and the text is on
        // disk before generate() reads it.
        std::ofstream(folder / "manifest" / name) << json;
    }

    // Reads the manifest folder and writes the tree to `out`; the faults of either step.
    std::vector<std::string> generate(const fs::path& out) {
        content::ManifestReader reader;
        // A reading fault returns before the generator is even created, so `out` is not touched.
        // An empty result from either path means success.
        if (!reader.readFolder(folder / "manifest")) {
            return reader.errors();
        }
        // The painter is given a pointer to the fixture's text painter, which lives longer than it
        // does.
        const content::PicturePainter painter(&text);
        content::ContentGenerator generator(painter);
        generator.generate(reader.manifest(), out);
        return generator.errors();
    }

    // Lists each file as its path and size in one string, so a comparison notices missing, extra
    // and resized files but not changed bytes of equal length. Folders are left out.
    static std::set<std::string> filesIn(const fs::path& tree) {
        std::set<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(tree)) {
            if (item.is_regular_file()) {
                files.insert(fs::relative(item.path(), tree).generic_string() + " " +
                             std::to_string(fs::file_size(item.path())));
            }
        }
        return files;
    }

    fs::path folder;
    content::TextPainter text;
};

constexpr const char* kPictureA = R"({"path": "ui/a.png", "size": [40, 20], "color": [10, 20, 30]})";
// Expands to three files, 0.png, 1.png and 2.png, because the count starts at 0.
constexpr const char* kPictureB =
    R"({"path": "content/b/{n}.png", "size": [8, 8], "color": "#ff000080", "count": 3, "first": 0})";
constexpr const char* kTable = R"({"path": "content/t.csv", "rows": [["id", "name"], [1, "a, b"]]})";

TEST_F(ContentGeneratorTest, EntriesSplitOverFilesGiveTheSameTreeAsOneFile) {
    manifest("all.json", std::string(R"({"pictures": [)") + kPictureA + "," + kPictureB +
                             R"(], "tables": [)" + kTable + "]}");
    ASSERT_EQ(generate(folder / "one"), std::vector<std::string>{});

    // Without this the entries would be declared in two files at once, and the second run would
    // not test the split alone.
    fs::remove(folder / "manifest" / "all.json");
    manifest("a.json", std::string(R"({"pictures": [)") + kPictureA + "]}");
    // The extra "note" key must be accepted without a fault.
    manifest("b.json", std::string(R"({"note": "second half", "pictures": [)") + kPictureB +
                           R"(], "tables": [)" + kTable + "]}");
    ASSERT_EQ(generate(folder / "two"), std::vector<std::string>{});

    const std::set<std::string> one = filesIn(folder / "one");
    EXPECT_EQ(filesIn(folder / "two"), one);
    // One plain picture, three from the sequence and one table.
    EXPECT_EQ(one.size(), 5u);
    for (const char* top : {"content", "studio", "bg", "ui", "particle", "sound", "moregames"}) {
        EXPECT_TRUE(fs::is_directory(folder / "two" / top)) << top;
    }
    Image sequence;
    // The last picture of the sequence. Its colour "#ff000080" must come back as full red at alpha
    // 128.
    ASSERT_TRUE(sequence.initWithImageFile((folder / "two" / "content/b/2.png").string()));
    EXPECT_EQ(sequence.getPixel(4, 4), Color4B(255, 0, 0, 128));
    // The cell with a comma is quoted and the number is not. Each row ends with CR LF, the last
    // one too.
    EXPECT_EQ(readText(folder / "two" / "content/t.csv"), "id,name\r\n1,\"a, b\"\r\n");
}

TEST_F(ContentGeneratorTest, AFaultNamesTheFileAndEntryAndLeavesTheOldTreeWhole) {
    // This file stays in the folder throughout. The cases that clash with ui/a.png, by a second
    // declaration or a path beneath it, need it there.
    manifest("good.json", std::string(R"({"pictures": [)") + kPictureA + "]}");
    ASSERT_EQ(generate(folder / "assets"), std::vector<std::string>{});
    const std::set<std::string> before = filesIn(folder / "assets");

    struct Case {
        const char* json;
        const char* fault;
    };
    // Each row holds a single fault and a piece of the message it must cause. Some break the JSON
    // itself, including 1e400, which is too large for a double; others break a rule on paths,
    // sizes, colours or cells, or clash with good.json.
    const Case cases[] = {
        {R"({"pictures": [{"path": "a.png", "size": [1, 1], "color": [0, 0, 0]}]})", "top folder"},
        {R"({"pictures": [{"path": "ui/../x.png", "size": [1, 1], "color": [0, 0, 0]}]})", ".."},
        {R"({"pictures": [{"path": "/ui/x.png", "size": [1, 1], "color": [0, 0, 0]}]})", "relative"},
        {R"({"pictures": [{"path": "ui/x.gif", "size": [1, 1], "color": [0, 0, 0]}]})", ".png"},
        {R"({"pictures": [{"path": "ui/x.png", "size": [0, 1], "color": [0, 0, 0]}]})", "size"},
        {R"({"pictures": [{"path": "ui/x.png", "size": [1, 1]}]})", "color"},
        {R"({"pictures": [{"path": "ui/x.png", "size": [1, 1], "color": "#12345"}]})", "#rrggbb"},
        {R"({"pictures": [{"path": "ui/x.png", "size": [1, 1], "color": [0, 0, 0], "shape": "star"}]})",
         "shape"},
        {R"({"pictures": [{"path": "ui/x.png", "size": [1, 1], "colour": [0, 0, 0]}]})", "colour"},
        {R"({"pictures": [{"path": "ui/x.png", "count": 2, "size": [1, 1], "color": [0, 0, 0]}]})", "{n}"},
        {R"({"pictures": [{"path": "ui/a.png", "size": [2, 2], "color": [0, 0, 0]}]})",
         "declared differently"},
        {R"({"texts": [{"path": "ui/a.png", "text": "x"}]})", "also declared"},
        {R"({"texts": [{"path": "ui/a.png/inside.txt", "text": "x"}]})", "inside the file"},
        {R"({"pictures": {}})", "list"},
        {R"({"sounds": []})", "sounds"},
        {R"({"pictures": [)", "not valid JSON"},
        {R"({"pictures": [{"path": "ui/a.png", "size": [1e400, 2]}]})", "not valid JSON"},
        {R"({"particles": [{"path": "particle/p.plist", "emitter": {"capacity": 1}}]})", "life"},
        {R"({"particles": [{"path": "particle/p.plist", "emitter": {"capacity": 1, "life": 1}, "picture": {"size": [4, 4], "color": [0, 0, 0]}}]})",
         "texture"},
        {R"({"armatures": [{"path": "studio/a.ExportJson", "export": {"armatures": [{"bones": []}]}}]})",
         "name"},
        {R"({"armatures": [{"path": "studio/a.ExportJson", "export": {"armatures": [{"name": "x", "bones": [{"name": "b", "displays": [{"type": "armature", "armature": "y", "picture": {"size": [1, 1], "color": [0, 0, 0]}}]}]}]}}]})",
         "image display"},
        {R"({"tables": [{"path": "content/t.csv", "rows": [["say \"hi\""]]}]})", "quotes"},
        {R"({"tables": [{"path": "content/t.csv", "rows": [[true]]}]})", "strings or numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The same name is written in each round, so one bad file at a time stands beside
        // good.json.
        manifest("zz_bad.json", c.json);
        const std::vector<std::string> errors = generate(folder / "assets");
        // One fault must give one message, without others following from it.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
        EXPECT_NE(errors[0].find("manifest/zz_bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        // The tree from the good manifest must stay as it was, whether the fault is found on
        // reading or on generating.
        EXPECT_EQ(filesIn(folder / "assets"), before);
    }
}

TEST_F(ContentGeneratorTest, ARemovedEntryLeavesNoStaleFile) {
    manifest("m.json", std::string(R"({"pictures": [)") + kPictureA + R"(], "tables": [)" + kTable + "]}");
    ASSERT_EQ(generate(folder / "assets"), std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(folder / "assets/content/t.csv"));
    // Replaces the manifest with one that no longer has the table. The next run must then drop the
    // table's file, not just write the picture.
    manifest("m.json", std::string(R"({"pictures": [)") + kPictureA + "]}");
    ASSERT_EQ(generate(folder / "assets"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / "assets/content/t.csv"));
    EXPECT_TRUE(fs::exists(folder / "assets/ui/a.png"));
    // No sibling folder of this name may be left beside the finished tree.
    EXPECT_FALSE(fs::exists(folder / "assets.new"));
}

TEST_F(ContentGeneratorTest, PicturesAreFlatShapesWithTheirNameWritten) {
    struct Case {
        const char* shape;
        bool cornerCovered;
    };
    const Case cases[] = {{"rect", true}, {"ellipse", false}, {"rounded", false}};
    const content::PicturePainter painter(&text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        content::PictureEntry drawing;
        drawing.path = "ui/x.png";
        drawing.width = 200;
        drawing.height = 100;
        drawing.color = {20, 40, 160, 255};
        // Wrapping the literal in std::string compares the text; comparing two char pointers would
        // compare addresses.
        drawing.shape = c.shape == std::string("rect")      ? content::PictureEntry::Shape::Rect
                        : c.shape == std::string("ellipse") ? content::PictureEntry::Shape::Ellipse
                                                            : content::PictureEntry::Shape::Rounded;
        // Counts near-white pixels in the middle fifth of the height, rows 40 to 59 of 100. All
        // three channels must exceed 200, which the fill colour (20, 40, 160) does not. Four bytes
        // make a pixel, so pixel (x, y) begins at (y * width + x) * 4.
        const auto inkInMiddleRow = [&](const content::PictureEntry& picture) {
            const std::vector<uint8_t> rgba = painter.paint(picture);
            int ink = 0;
            for (int x = 0; x < picture.width; ++x) {
                for (int y = picture.height * 4 / 10; y < picture.height * 6 / 10; ++y) {
                    const uint8_t* p = &rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
                    ink += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
                }
            }
            return ink;
        };
        drawing.label = "";
        // Without a label nothing light may appear, which shows that the pixels counted next come
        // from the text.
        EXPECT_EQ(inkInMiddleRow(drawing), 0);
        drawing.label = "button";
        EXPECT_GT(inkInMiddleRow(drawing), 50) << "light text on a dark picture";

        const std::vector<uint8_t> rgba = painter.paint(drawing);
        // Byte 3 is the alpha of the top left pixel: opaque for the rectangle, empty for the two
        // shapes that leave the corner open.
        EXPECT_EQ(rgba[3], c.cornerCovered ? 255 : 0);
        // As JPEG the outside is white, since JPEG has no alpha.
        drawing.path = "bg/x.jpg";
        const std::vector<uint8_t> jpeg = painter.paint(drawing);
        // Only the path's ending has changed since the last paint, and that alone turns the open
        // corner from transparent to opaque white.
        EXPECT_EQ(Color4B(jpeg[0], jpeg[1], jpeg[2], jpeg[3]),
                  c.cornerCovered ? Color4B(20, 40, 160, 255) : Color4B(255, 255, 255, 255));
    }
}

TEST_F(ContentGeneratorTest, TheSameManifestGivesTheSameBytes) {
    manifest("all.json", std::string(R"({"pictures": [)") + kPictureA + "," + kPictureB +
                             R"(], "tables": [)" + kTable + "]}");
    ASSERT_EQ(generate(folder / "first"), std::vector<std::string>{});
    ASSERT_EQ(generate(folder / "second"), std::vector<std::string>{});
    const std::set<std::string> files = filesIn(folder / "first");
    // Equal lists first, so every file of the first tree surely has a partner in the second. The
    // loop then compares the bytes, which filesIn() does not look at.
    ASSERT_EQ(filesIn(folder / "second"), files);
    for (const auto& item : fs::recursive_directory_iterator(folder / "first")) {
        if (item.is_regular_file()) {
            const fs::path relative = fs::relative(item.path(), folder / "first");
            EXPECT_EQ(readText(item.path()), readText(folder / "second" / relative)) << relative;
        }
    }
}

} // namespace
} // namespace engine
