/*
 * Runs the content generator on small JSON manifests and checks the files it writes and the errors
 * it reports. Each test writes a manifest with manifest() and calls generate(), which reads the
 * folder, paints and checks the content, and returns the error lines. An empty list means success.
 * The tool table tests build their JSON from a header and one row, and damage one part at a time
 * so that an error can be traced to it. Manifest and output share one temporary folder for each
 * test.
 */
#include "content/generator/ContentGenerator.h"
#include "content/generator/ManifestReader.h"
#include "content/generator/PicturePainter.h"
#include "content/generator/TextPainter.h"
#include "content/generator/ToolTableCheck.h"
#include "engine/renderer/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

// The generator on small manifests of the tool scenes' kinds: tool tables, brush pictures, inset
// shapes and two-number picture sets. No font: the pictures carry no names.
class ToolContentTest : public ::testing::Test {
protected:
    // Manifests go under `manifest` and output under `assets`. The assets folder is not created
    // here, so its existence shows that the generator wrote something. The names set here are the
    // ones a tool row may use; the effects and the logics are separate lists.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("toolcontent_") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "manifest");
        names.effects = {"Default_1", "Before_1", "Using_1", "After_1", "Click_1"};
        names.logics = {"OperateLogic"};
    }
    void TearDown() override { fs::remove_all(folder); }

    // Overwrites the previous manifest, so a test may call this repeatedly. The temporary stream
    // closes at the end of the statement, before generate() reads the file.
    void manifest(const std::string& json) { std::ofstream(folder / "manifest" / "tools.json") << json; }
    // Errors from either stage come back through the same list: if reading fails, the generator
    // does not run and the reader's errors are returned.
    std::vector<std::string> generate() {
        content::ManifestReader reader;
        if (!reader.readFolder(folder / "manifest")) {
            return reader.errors();
        }
        const content::PicturePainter painter(nullptr);
        content::ContentGenerator generator(painter);
        // The names have to be set before generate(), where the tool tables are checked against
        // them.
        generator.setRuntimeNames(names);
        generator.generate(reader.manifest(), folder / "assets");
        return generator.errors();
    }

    fs::path folder;
    content::ToolTableCheck::RuntimeNames names;
};

// Twenty columns in the order of toolRow's cells. The line break inside the raw string is plain
// white space to JSON.
const std::string kHeader =
    R"(["tag", "defaultImg", "selectImg", "useImg", "page", "defaultEffect", "beforeEffect",
  "usingEffect", "afterEffect", "clickEffect", "logic", "particle", "boneName", "soundLoop", "soundClick",
  "dragPoint", "responsePoint", "actionPoint", "targetPath", "brushPath"])";

// One tool row; `bad` replaces the cell of that column index.
std::string toolRow(int badColumn = -1, const std::string& bad = "") {
    // Index 0 is the tag and index 12 the bone name. The click effect "none" is not among the
    // registered effects, yet this row counts as correct, so the word stands for no effect. Empty
    // cells are accepted for the second image, the click sound and the two paths at the end.
    std::vector<std::string> cells = {"sponge",
                                      "bath/sponge.png",
                                      "",
                                      "bath/sponge_u.png",
                                      "1",
                                      "Default_1",
                                      "Before_1",
                                      "Using_1",
                                      "After_1",
                                      "none",
                                      "OperateLogic",
                                      "particle/foam.plist",
                                      "{body,arm}",
                                      "sound/scrub.mp3",
                                      "",
                                      "{0.5,0}",
                                      "{0.5,0.5}",
                                      "{0,0}",
                                      "",
                                      ""};
    // -1 marks an undamaged row. The replacement text could not serve as that mark, because an
    // empty cell is itself one of the faults tested. An index of 20 or more would write past the
    // cells.
    if (badColumn >= 0) {
        cells[static_cast<std::size_t>(badColumn)] = bad;
    }
    std::string row = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each cell becomes a quoted JSON string, the page number too. Nothing is escaped, so a
        // cell must not contain quotes or backslashes.
        row += (i ? ", \"" : "\"") + cells[i] + "\"";
    }
    return row + "]";
}

// Lists the two pictures and the particle that the good row names, so a picture or particle error
// comes from a changed cell. Picture cells leave out the leading `content/`: "bath/sponge.png"
// refers to content/bath/sponge.png, whereas the particle is named by its full path. The row's
// sound is not listed and still passes.
std::string toolManifest(const std::string& header, const std::string& row) {
    return R"({ "pictures": [
        { "path": "content/bath/sponge.png", "size": [40, 40], "color": [200, 200, 0] },
        { "path": "content/bath/sponge_u.png", "size": [40, 40], "color": [200, 100, 0] } ],
      "particles": [ { "path": "particle/foam.plist", "emitter": { "capacity": 4, "life": 1 } } ],
      "tables": [ { "path": "content/bath/BathConfigs.csv", "tools": true, "rows": [ )" +
           header + ", " + row + " ] } ] }";
}

TEST_F(ToolContentTest, AToolTableWithKnownNamesAndFilesGenerates) {
    manifest(toolManifest(kHeader, toolRow()));
    EXPECT_EQ(generate(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(folder / "assets/content/bath/BathConfigs.csv"));
}

TEST_F(ToolContentTest, AMisspeltCellFailsNamingFileRowAndColumn) {
    // `column` counts from 0, as toolRow does. `fault` is the part of the message that must appear
    // after the file and table have been named.
    struct Case {
        int column;
        const char* cell;
        const char* fault;
    };
    // "Using_l" ends in a letter l instead of the digit 1. Columns 9 and 10 are given a name from
    // the other list, which shows that effects and logics are not interchangeable. The row number
    // in the message does not count the header, so the only tool is row 1.
    const Case cases[] = {
        {7, "Using_l", "row 1, column \"usingEffect\": \"Using_l\" is no registered effect"},
        {9, "OperateLogic", "column \"clickEffect\": \"OperateLogic\" is no registered effect"},
        {10, "Before_1", "column \"logic\": \"Before_1\" is no registered logic"},
        {10, "", "column \"logic\": \"\" is no registered logic"},
        {1, "bath/spnge.png", "column \"defaultImg\": picture \"bath/spnge.png\" is not in the pack"},
        {1, "", "column \"defaultImg\": a tool needs its default picture"},
        {3, "bath/none.png", "column \"useImg\": picture \"bath/none.png\" is not in the pack"},
        {11, "particle/fom.plist", "column \"particle\": particle \"particle/fom.plist\" is not in the pack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        manifest(toolManifest(kHeader, toolRow(c.column, c.cell)));
        const std::vector<std::string> errors = generate();
        // One wrong cell gives exactly one error, with no follow-up errors from the rest of the
        // row.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("manifest/tools.json: tables[0]: content/bath/BathConfigs.csv"),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        // An error keeps the whole output back, including the pictures that are correct. The cases
        // can share a folder because none of them writes to it.
        EXPECT_FALSE(fs::exists(folder / "assets"));
    }
}

TEST_F(ToolContentTest, TheHeaderIsCheckedAgainstTheTableFormat) {
    std::string misspelt = kHeader;
    // Ten characters are the eight letters and both quotes. Only the case of one letter changes,
    // so column names are compared exactly.
    misspelt.replace(misspelt.find("\"boneName\""), 10, "\"bonename\"");
    manifest(toolManifest(misspelt, toolRow()));
    std::vector<std::string> errors = generate();
    // One misspelling is reported from both sides, as an unknown column and as a missing one.
    // Column 13 counts from 1, so it is index 12 in toolRow.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("header column 13 \"bonename\" is no tool table column"), std::string::npos);
    EXPECT_NE(errors[1].find("the header lacks the column \"boneName\""), std::string::npos);

    // The bath's table has no "tag" column; both forms are tables of the format.
    std::string withoutTag = kHeader;
    // Header and row must lose the same column, or the cells would shift against their names.
    // Seven characters cover the quoted tag, the comma and the space; in the row the erase starts
    // at 1 to keep the opening bracket.
    withoutTag.erase(withoutTag.find("\"tag\", "), 7);
    std::string row = toolRow();
    row.erase(1, std::string("\"sponge\", ").size());
    manifest(toolManifest(withoutTag, row));
    EXPECT_EQ(generate(), std::vector<std::string>{});
}

TEST_F(ToolContentTest, RuntimeNameListsAreReadStrictly) {
    const auto names =
        content::ToolTableCheck::parseNames("effect After_1\nlogic OperateLogic\neffect Using_1\n");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->effects, (std::set<std::string>{"After_1", "Using_1"}));
    EXPECT_EQ(names->logics, std::set<std::string>{"OperateLogic"});
    // One unknown kind rejects the whole list, including the valid line before it, and so does a
    // kind with no name after it. A partly read list would otherwise make good cells look
    // unregistered.
    EXPECT_FALSE(content::ToolTableCheck::parseNames("effect After_1\nlogc OperateLogic\n").has_value());
    EXPECT_FALSE(content::ToolTableCheck::parseNames("effect\n").has_value());
}

TEST_F(ToolContentTest, BrushesFallOffInsetShapesKeepAMarginAndGridsNumberTwice) {
    // With two numbers in `count`, the first is for {p} and the second for {n}. Numbering starts
    // at 1 unless `first` says otherwise: a count of [1, 2] from [0, 5] gives 0/5 and 0/6.
    manifest(R"({ "pictures": [
        { "path": "content/brush/soft.png", "size": [21, 21], "color": [255, 255, 255], "shape": "ellipse",
          "falloff": "radial", "label": "" },
        { "path": "content/brush/inset.png", "size": [20, 20], "color": [0, 0, 255], "inset": 4, "label": "" },
        { "path": "content/tools/{p}_{n}.png", "size": [4, 4], "color": [9, 9, 9], "count": [2, 3] },
        { "path": "content/pages/{p}/{n}.png", "size": [4, 4], "color": [9, 9, 9], "count": [1, 2], "first": [0, 5] }
      ] })");
    ASSERT_EQ(generate(), std::vector<std::string>{});
    Image soft;
    ASSERT_TRUE(soft.initWithImageFile((folder / "assets/content/brush/soft.png").string()));
    // The picture is 21 pixels wide, so pixel 10 is the exact centre and the radius is 10.5. A
    // straight-line fall would give alpha of about 255 at the centre, 134 at pixel 15 and 12 at
    // pixel 20; the bounds leave room around these values.
    const int centre = soft.getPixel(10, 10).a;
    const int halfway = soft.getPixel(15, 10).a;
    const int rim = soft.getPixel(20, 10).a;
    EXPECT_GT(centre, 230);
    EXPECT_GT(halfway, 80);
    EXPECT_LT(halfway, 160);
    EXPECT_LT(rim, 20);
    EXPECT_EQ(soft.getPixel(0, 0).a, 0);

    Image inset;
    ASSERT_TRUE(inset.initWithImageFile((folder / "assets/content/brush/inset.png").string()));
    // An inset of 4 leaves rows and columns 0 to 3 clear. Pixel 2 lies in that margin on either
    // axis, and (5, 5) is inside the shape at full colour.
    EXPECT_EQ(inset.getPixel(2, 10).a, 0);
    EXPECT_EQ(inset.getPixel(10, 2).a, 0);
    EXPECT_EQ(inset.getPixel(5, 5), Color4B(0, 0, 255, 255));

    for (int p = 1; p <= 2; ++p) {
        for (int n = 1; n <= 3; ++n) {
            EXPECT_TRUE(fs::exists(folder / "assets/content/tools" /
                                   (std::to_string(p) + "_" + std::to_string(n) + ".png")));
        }
    }
    // This file would exist if the two counts were swapped.
    EXPECT_FALSE(fs::exists(folder / "assets/content/tools/3_1.png"));
    EXPECT_TRUE(fs::exists(folder / "assets/content/pages/0/5.png"));
    EXPECT_TRUE(fs::exists(folder / "assets/content/pages/0/6.png"));

    // Two numbers need both placeholders in the path, and an inset of 4 on each side of 8 pixels
    // leaves 8 - 2 * 4 = 0 to paint. Both errors come from one run, so the first does not end the
    // checking.
    manifest(
        R"({ "pictures": [ { "path": "content/x/{n}.png", "size": [4, 4], "color": [9, 9, 9], "count": [2, 2] },
        { "path": "ui/y.png", "size": [8, 8], "color": [9, 9, 9], "inset": 4 } ] })");
    const std::vector<std::string> errors = generate();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"{p}\" and \"{n}\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"inset\""), std::string::npos) << errors[1];
}

TEST_F(ToolContentTest, LayoutsAreLoadedWithTheEngineReaderAndTheirLookedUpWidgetsFound) {
    const std::string layout =
        R"({ "version": 1, "root": { "kind": "Layout", "name": "root", "size": [640, 960],
        "children": [ { "kind": "Button", "name": "btn_yes", "position": [220, 400], "size": [120, 80] } ] } })";
    // `widgets` lists the names that must be found in the layout. The same layout passes with
    // "btn_yes" and fails below once "btn_no" is added.
    manifest(R"({ "layouts": [ { "path": "studio/ui/popup.json", "widgets": ["btn_yes"], "layout": )" +
             layout + " } ] }");
    EXPECT_EQ(generate(), std::vector<std::string>{});

    manifest(
        R"({ "layouts": [ { "path": "studio/ui/popup.json", "widgets": ["btn_yes", "btn_no"], "layout": )" +
        layout + " } ] }");
    std::vector<std::string> errors = generate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"studio/ui/popup.json\" has no widget \"btn_no\""), std::string::npos)
        << errors[0];

    // This one fails while loading, before any widget lookup, as it lists no widgets.
    manifest(
        R"({ "layouts": [ { "path": "studio/ui/bad.json", "layout": { "version": 1, "root": { "kind": "Slider" } } } ] })");
    errors = generate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"studio/ui/bad.json\" would not load"), std::string::npos) << errors[0];
}

} // namespace
