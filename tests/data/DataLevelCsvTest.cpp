/*
 * Writes small layout files, loads them with InitData and reads single levels back with
 * GetLevelData. A file is a chapter, a line in it a level, a comma parts the rows and each digit
 * is a cell; chapters and levels count from 1. InitData appends to the store shared through
 * Instance, so the order of the loads sets the chapter numbers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "support/TestEnvironment.h"

namespace {
// A small assets folder of our own, so the cases do not depend on the shipped layouts.
struct DataLevelCsvTest : ::testing::Test {
    // Declared before root, whose initialiser asks it for the data folder.
    TestEnvironment env;
    std::filesystem::path root = env.dataDir() / "assets";
    void Write(const std::string& rel, const std::string& text) {
        auto file = root / "Resources" / rel;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of the
        // statement, so the text is on disk before a load.
        std::ofstream(file, std::ios::binary) << text;
    }
    void SetUp() override { engine::Resources::SetRoot(root); }
    DataLevelCsv& store() { return *DataLevelCsv::Instance(); }
};
}  // namespace

TEST_F(DataLevelCsvTest, CrLfAndBlankLinesReadLikePlainLines) {
    Write("Level/normal/a.txt", "0110,1\n\n2,,0\n");
    Write("Level/normal/b.txt", "0110,1\r\n\r\n2,,0\r\n");
    store().InitData("normal", "a");
    store().InitData("normal", "b");
    ASSERT_EQ(store().normalLevelData.size(), 2u);
    EXPECT_EQ(store().normalLevelData[0], store().normalLevelData[1]);
    EXPECT_EQ(store().normalLevelData[0].size(), 2u);   // the blank line is not a level
    EXPECT_EQ(store().GetLevelData("normal", 1, 1), (std::vector<std::vector<int>>{{0, 1, 1, 0}, {1}}));
    // Level 2 is the third line of the file, as the blank one is skipped. Two commas in a row keep
    // an empty row, so the row below does not move up.
    EXPECT_EQ(store().GetLevelData("normal", 2, 2), (std::vector<std::vector<int>>{{2}, {}, {0}}));
}

TEST_F(DataLevelCsvTest, KindsAreSeparateAndChaptersCountInLoadOrder) {
    Write("Level/daily/d1.txt", "1\n");
    Write("Level/daily/d2.txt", "1\n1\n1\n1\n0101\n");
    store().InitData("daily", "d1");
    store().InitData("daily", "d2");
    store().InitData("rotate", "d1");   // nothing is loaded for other kinds
    EXPECT_TRUE(store().normalLevelData.empty());
    // The fifth line of the second daily file, which shows that chapter and level are not swapped.
    EXPECT_EQ(store().GetLevelData("daily", 2, 5), (std::vector<std::vector<int>>{{0, 1, 0, 1}}));
}

TEST_F(DataLevelCsvTest, UnknownKindChapterOrLevelGivesAnEmptyGridAndALogLine) {
    Write("Level/normal/a.txt", "1\n");
    store().InitData("normal", "a");
    // The log line repeats the numbers asked for, even a level of 0, which lies below the first.
    struct Case { const char* type; int chapter, level; const char* logged; };
    for (const Case& c : std::vector<Case>{{"normal", 2, 1, "GetLevelData chapter = 2, level = 1"},
                                           {"rotate", 1, 1, "GetLevelData chapter = 1, level = 1"},
                                           {"normal", 1, 2, "GetLevelData chapter = 1, level = 2"},
                                           {"normal", 1, 0, "GetLevelData chapter = 1, level = 0"}}) {
        engine::LogCapture log;
        EXPECT_TRUE(store().GetLevelData(c.type, c.chapter, c.level).empty());
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST_F(DataLevelCsvTest, AMissingFileKeepsTheChapterNumbersOfTheOthers) {
    Write("Level/normal/b.txt", "11\n");
    engine::LogCapture log;
    store().InitData("normal", "missing");
    store().InitData("normal", "b");
    EXPECT_TRUE(log.Contains("no layout file Level/normal/missing"));
    // The failed load still takes chapter 1, as an empty one, so the next file is chapter 2.
    EXPECT_TRUE(store().GetLevelData("normal", 1, 1).empty());
    EXPECT_EQ(store().GetLevelData("normal", 2, 1), (std::vector<std::vector<int>>{{1, 1}}));
}

TEST_F(DataLevelCsvTest, CharactersThatAreNotDigitsCountAsNoTile) {
    Write("Level/normal/a.txt", "1x1\n");
    store().InitData("normal", "a");
    // Capture starts after the load, so the complaint must come from GetLevelData. The bad cell
    // becomes 0 and keeps its place, so the last 1 stays in column 3.
    engine::LogCapture log;
    EXPECT_EQ(store().GetLevelData("normal", 1, 1), (std::vector<std::vector<int>>{{1, 0, 1}}));
    EXPECT_TRUE(log.Contains("not digits"));
}
