/*
 * Feeds ToolTableLoader small comma-separated tables and checks the page bar, the tools and the
 * log lines that come out. toolRow builds a data row in the column order of kHeader, table writes
 * the rows to a file, and load turns that file into a bar and puts it on the scene. Page changes
 * land in pageCalls unless a test brings its own callback. The last test presses and releases a
 * loaded tool to show that its effects and logic are connected.
 */
#include "ToolStage.h"

#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

class ToolTableLoaderTest : public ToolStage {
protected:
    // Rows joined with CR LF, as the game's tables are written.
    void table(const std::string& path, const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) {
            text += row + "\r\n";
        }
        file(path, text);
    }
    // The options come by value, so filling in the page callback leaves the caller's copy alone. A
    // null bar is passed back without being added to the scene, so the caller can assert on it.
    ToolPageControl* load(const std::string& path, ToolTableLoader::Options options = {}) {
        if (!options.pageChange) {
            options.pageChange = [this](int page) { pageCalls.push_back(page); };
        }
        ToolPageControl* bar = ToolTableLoader::loadTools(path, 300, 12, options);
        if (bar != nullptr) {
            scene()->addChild(bar, 10);
        }
        return bar;
    }
    std::vector<int> pageCalls;
};

// Columns in their own order, "brushPath" missing, "tag" present.
const std::string kHeader =
    "logic,page,tag,defaultImg,selectImg,useImg,defaultEffect,beforeEffect,usingEffect,"
    "afterEffect,clickEffect,particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,"
    "actionPoint,targetPath";

// The cells must stay in kHeader's order. The bones and the three points are quoted because they
// hold a comma, which would otherwise split the cell and shift every later column. The tag also
// goes into the click sound and the target path, so a test can tell which row a tool was filled
// from.
std::string toolRow(const std::string& page, const std::string& tag,
                    const std::string& picture = "tools/normal.png", const std::string& bones = "\"{a,b}\"") {
    return "TestLogic," + page + "," + tag + "," + picture +
           ",tools/select.png,tools/use.png,TestDefault,TestBefore,TestUsing,TestAfter,TestClick,," + bones +
           ",sound/loop.mp3,sound/click_" + tag + ".mp3,\"{0.5,0}\",\"{0.5,0.75}\",\"{0.25,1}\",target/" +
           tag + ".png";
}

TEST_F(ToolTableLoaderTest, RowsBecomeToolsOnTheirPagesAndBadRowsAreSkipped) {
    table("content/test/Configs.csv", {
                                          kHeader,
                                          toolRow("1", "a"),
                                          toolRow("1", "b"),
                                          toolRow("3", "c"), // opens page 2
                                          toolRow("2", "d"), // joins it
                                          toolRow("0", "e"), // the first page
                                          toolRow("x", "f"), // no number: the first page
                                          toolRow("99999999999", "g"),
                                          toolRow("2", "h", "tools/none.png"),
                                          toolRow("2", "i", ""),
                                      });
    engine::LogCapture log;
    ToolTableLoader::Options options;
    options.readTag = true;
    std::vector<std::string> added;
    options.toolAdded = [&added](Tool* tool) { added.push_back(tool->getToolTag()); };
    ToolPageControl* bar = load("content/test/Configs.csv", options);
    ASSERT_NE(bar, nullptr);

    ASSERT_EQ(bar->getPageCount(), 2);
    // Tools on a page count from 1, and the null that getTool gives past the last one ends the
    // walk.
    auto tags = [bar](int page) {
        std::vector<std::string> list;
        for (int i = 1; bar->getTool(page, i) != nullptr; ++i) {
            list.push_back(bar->getTool(page, i)->getToolTag());
        }
        return list;
    };
    // Within a page the tools keep table order, so "e" and "f" follow "a" and "b" although the
    // rows of page 2 stand between them.
    EXPECT_EQ(tags(1), (std::vector<std::string>{"a", "b", "e", "f"}));
    EXPECT_EQ(tags(2), (std::vector<std::string>{"c", "d"}));
    // The callback follows the rows, not the pages, and is not called for the three skipped rows.
    EXPECT_EQ(added, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(manager()->getTools().size(), 6u);
    // With the header as row 0, "g" is row 7 and "h" is row 8. The empty picture of "i" ends in
    // the message that Tool::create logs for an empty normal image.
    EXPECT_TRUE(log.contains("row 7: page \"99999999999\" is out of range; row skipped"));
    EXPECT_TRUE(log.contains("row 8: picture tools/none.png cannot be loaded; row skipped"));
    EXPECT_TRUE(log.contains("normal image shold not be nullptr!"));
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    EXPECT_EQ(bar->getTool(1, 1)->getPositionY(), 12.0f) << "the margin bottom";

    Tool* d = bar->getTool("d");
    ToolBean* bean = d->getToolBean();
    EXPECT_EQ(bean->boneName, "{a,b}");
    EXPECT_EQ(bean->targetPath, "target/d.png");
    EXPECT_EQ(bean->soundLoop, "sound/loop.mp3");
    EXPECT_EQ(bean->soundClick, "sound/click_d.mp3");
    EXPECT_EQ(bean->brushPath, "") << "a missing column reads as empty text";
    EXPECT_EQ(d->getDragPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(d->getResponsePoint(), Vec2(0.5f, 0.75f));
    EXPECT_EQ(d->getActionPoint(), Vec2(0.25f, 1));
    EXPECT_EQ(d->getUseSprite()->getAnchorPoint(), Vec2(0.5f, 0));

    // One name, one index, shared by every row.
    EXPECT_EQ(manager()->getBeforeNames(), std::vector<std::string>{"TestBefore"});
    EXPECT_EQ(d->getBeforeState(), bar->getTool("a")->getBeforeState());
    // Each logic saw the empty bean at registration, then its row.
    const std::vector<std::string>& seen = tooltest::RecordLogic::refreshes;
    // Six tools with two refreshes each make 12; the first two entries are the pair of tool "a".
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(seen[1], "{a,b}");
    // The default effect ran once per tool, before it had a page.
    EXPECT_EQ(std::count(tooltest::journal().begin(), tooltest::journal().end(), "default"), 6);
}

TEST_F(ToolTableLoaderTest, TheBathLoaderReadsNoTagAndAnUnreadableTableGivesAnEmptyBar) {
    table("content/test/Bath.csv", {kHeader, toolRow("1", "sponge")});
    ToolPageControl* bar = load("content/test/Bath.csv");
    ASSERT_EQ(bar->getPageCount(), 1);
    // Without readTag the cell "sponge" is ignored and the tool has the tag "tag".
    EXPECT_EQ(bar->getTool(1, 1)->getToolTag(), "tag");

    ToolPageControl* none = load("content/test/Missing.csv");
    ASSERT_NE(none, nullptr);
    // The current page index is 1 even with no pages, so the index alone does not prove that a
    // page exists.
    EXPECT_EQ(none->getPageCount(), 0);
    EXPECT_EQ(none->getCurPageIndex(), 1);

    table("content/test/Header.csv", {kHeader});
    EXPECT_EQ(load("content/test/Header.csv")->getPageCount(), 0);
}

TEST_F(ToolTableLoaderTest, PageCellsParseLeadingDigitsWithinBounds) {
    struct PageCase {
        const char* cell;
        std::optional<int> page;
    };
    // Text without leading digits counts as 0, while an empty result is kept for numbers that do
    // not fit an int: 2147483647 passes and one more does not. The limit is on the value, not the
    // length, so a long run of zeros before 7 still gives 7.
    const std::vector<PageCase> cases = {
        {"3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" 2", 2},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"000000000000000000007", 7},
        {"99999999999999999999999", std::nullopt},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(ToolTableLoader::parsePage(c.cell), c.page);
    }
}

TEST_F(ToolTableLoaderTest, TheToolsOfALoadedTableWork) {
    table("content/test/Configs.csv", {kHeader, toolRow("1", "a"), toolRow("1", "b")});
    ToolPageControl* bar = load("content/test/Configs.csv");
    frames(1);
    // Loading has already written entries such as "default"; taking them out leaves only those of
    // the click for the comparison below.
    takeJournal();
    const Vec2 onFirst = bar->getTool(1, 1)->convertToWorldSpace(Vec2(50, 50));
    press(onFirst);
    release(onFirst);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"before", "logic click", "click"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
}

} // namespace
