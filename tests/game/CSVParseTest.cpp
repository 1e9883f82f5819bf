/*
 * Writes small CSV files into a temporary folder, loads them back through the engine's file search
 * and checks the cells that CSVParse hands out. The fixture builds the folder and points the
 * shared FileUtils at it, load turns a byte string into a table, and the tests query that table by
 * header name or by index. Rows count from the header as row 0, so the first data row is row 1.
 * FileUtils is a process-wide singleton, so its root and search path are set up and dropped around
 * each test.
 */
#include "Classes/codebase_mine/core/utils/CSVParse.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class CSVParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so two tests of this fixture do not
        // share files.
        root_ = fs::temp_directory_path() /
                ("csvparse-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left before the new tree is made.
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "bath");
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setAssetRoot(root_.string());
        // With this search path "bath/table.csv" resolves to content/bath/table.csv under the
        // root, which is where load writes.
        FileUtils::getInstance()->addSearchPath("content/");
    }
    void TearDown() override {
        AutoreleasePool::getInstance()->clear();
        FileUtils::getInstance()->reset();
        fs::remove_all(root_);
    }
    RefPtr<CSVParse> load(const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before create opens the file. Binary mode keeps CR and LF as given on platforms that
        // would translate them.
        std::ofstream(root_ / "content" / "bath" / "table.csv", std::ios::binary) << bytes;
        return RefPtr<CSVParse>(CSVParse::create("bath/table.csv"));
    }
    fs::path root_;
};

struct LineEndCase {
    const char* name;
    const char* bytes;
};

TEST_F(CSVParseTest, EveryLineEndGivesTheSameTable) {
    const LineEndCase cases[] = {
        {"CR LF", "name,value,note\r\na1,a2,\r\nb1,b2,bn\r\n"},
        {"CR", "name,value,note\ra1,a2,\rb1,b2,bn\r"},
        {"LF", "name,value,note\na1,a2,\nb1,b2,bn\n"},
        {"no final line end", "name,value,note\r\na1,a2,\r\nb1,b2,bn"},
        {"blank lines", "\r\nname,value,note\r\n\r\na1,a2,\n\nb1,b2,bn\r\n\r\n"},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<CSVParse> table = load(c.bytes);
        ASSERT_TRUE(table);
        // Blank lines add no row: the header and two data lines give 3 in all cases, even with
        // empty lines before, between and after them.
        EXPECT_EQ(table->getRows(), 3u);
        EXPECT_EQ(table->getCols(), 3);
        EXPECT_STREQ(table->getDatas(1, "name"), "a1");
        EXPECT_STREQ(table->getDatas(1, "value"), "a2");
        EXPECT_STREQ(table->getDatas(1, "note"), "");
        EXPECT_STREQ(table->getDatas(2, "name"), "b1");
        EXPECT_STREQ(table->getDatas(2, "note"), "bn");
        EXPECT_STREQ(table->getData(0, 1), "value");
    }
}

TEST_F(CSVParseTest, MissingCellsColumnsAndRowsGiveEmptyText) {
    RefPtr<CSVParse> table = load("id,name,boneName,particle\r\n1,brush\r\n2,comb,{a,b},none,extra\r\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getRows(), 3u);
    // Rows keep their own length; the widest one sets the column count.
    EXPECT_EQ(table->getCols(), 6);
    EXPECT_STREQ(table->getDatas(1, "name"), "brush");
    EXPECT_STREQ(table->getDatas(1, "boneName"), "");
    EXPECT_STREQ(table->getDatas(1, "particle"), "");
    EXPECT_STREQ(table->getDatas(1, "unknown"), "");
    EXPECT_STREQ(table->getDatas(5, "id"), "");
    // Braces do not group: "{a,b}" is cut at its comma, so boneName (column 2) gets "{a", particle
    // (column 3) gets "b}", and "extra" moves to index 5.
    EXPECT_STREQ(table->getDatas(2, "boneName"), "{a");
    EXPECT_STREQ(table->getDatas(2, "particle"), "b}");
    EXPECT_STREQ(table->getData(2, 5), "extra");
    EXPECT_STREQ(table->getData(2, 6), "");
    EXPECT_STREQ(table->getData(9, 0), "");
    EXPECT_EQ(table->findColsData(1, "boneName"), 2);
    // Header names match by case, and an unknown name gives -1.
    EXPECT_EQ(table->findColsData(1, "Name"), -1);
}

TEST_F(CSVParseTest, DuplicateHeaderNamesUseTheFirstColumn) {
    RefPtr<CSVParse> table = load("x,y,x\r\n1,2,3\r\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->findColsData(0, "x"), 0);
    EXPECT_STREQ(table->getDatas(1, "x"), "1");
}

struct SplitCase {
    const char* line;
    std::vector<std::string> fields;
};

TEST_F(CSVParseTest, SplitsPlainAndQuotedFields) {
    const SplitCase cases[] = {
        {"a,b", {"a", "b"}},
        {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},
        {"a", {"a"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"x,\"a,b\"", {"x", "a,b"}},
        {"\"\",c", {"", "c"}},
        // A quote inside a quoted field ends it; there is no doubled-quote escape.
        {"\"a\"\"b\",c", {"a", "b\"", "c"}},
        // No closing quote: an empty field, then the rest as plain fields.
        {"\"ab,c", {"", "ab", "c"}},
        {"", {}},
    };
    RefPtr<CSVParse> table = load("h\r\n");
    ASSERT_TRUE(table);
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> out;
        // split fills the vector passed in, so each case starts with an empty one.
        table->split(out, c.line);
        EXPECT_EQ(out, c.fields);
    }
}

TEST_F(CSVParseTest, QuotedCellsKeepTheirCommasInATable) {
    RefPtr<CSVParse> table = load("name,bones\r\nbrush,\"{arm,leg}\"\r\n");
    ASSERT_TRUE(table);
    EXPECT_STREQ(table->getDatas(1, "bones"), "{arm,leg}");
}

TEST_F(CSVParseTest, MissingOrEmptyFileGivesNullWithALogLine) {
    LogCapture capture;
    EXPECT_EQ(CSVParse::create("bath/absent.csv"), nullptr);
    EXPECT_TRUE(capture.contains("bath/absent.csv"));
    // A file that exists but holds no bytes gives null too, not a table with zero rows.
    EXPECT_FALSE(load(""));
}

TEST_F(CSVParseTest, ReloadingReplacesTheTable) {
    RefPtr<CSVParse> table = load("a,b,c\r\n1,2,3\r\n");
    ASSERT_TRUE(table);
    std::ofstream(root_ / "content" / "bath" / "other.csv", std::ios::binary) << "z\r\n9\r\n8\r\n7\r\n";
    ASSERT_TRUE(table->loadFile("bath/other.csv"));
    EXPECT_EQ(table->getRows(), 4u);
    // The width falls from 3 to 1, so the column count comes from the new file and is not a
    // maximum kept from the old one.
    EXPECT_EQ(table->getCols(), 1);
    EXPECT_STREQ(table->getDatas(3, "z"), "7");
    EXPECT_STREQ(table->getDatas(1, "a"), "");
}

} // namespace
