/*
 * Checks the text form of levels: one comma-separated line of cells per layout, one file of such
 * lines per chapter. Formatting is tested by parsing the line back into tiles, refusals by the
 * reason they give, and reading by small files in a fresh temporary directory. The chapter table
 * is held to fixed names, paths and level counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LayoutFile.h"

namespace {

// Wipes the directory first, so files left by an earlier run cannot affect the result.
std::filesystem::path TempDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("layoutgen-test-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// `first` and then `count` cells holding `cell`.
std::string Cells(int count, const std::string& cell, const std::string& first = "") {
    std::string line = first;
    for (int i = 0; i < count; ++i) {
        // The first repeated cell gets a comma only after a non-empty `first`, so 143 repeats plus
        // `first` make 144 cells.
        if (i > 0 || !first.empty()) line += ',';
        line += cell;
    }
    return line;
}

}  // namespace

TEST(LayoutFile, FormatAndParseRoundTrip) {
    // Column 2 stands before column 0 because the final comparison is order-sensitive and
    // BuildTiles returns them that way.
    const std::vector<TilePos> tiles = {{0, 0, 2}, {0, 0, 0}, {0, 14, 34}, {3, 5, 7}, {8, 15, 1}};
    const std::string line = LayoutFile::Format(tiles);
    // Trailing empty columns are left out; an empty row is "0".
    EXPECT_EQ(line.substr(0, 6), "101,0,");
    std::string error;
    const auto grid = LayoutFile::Parse(line, &error);
    ASSERT_TRUE(grid) << error;
    EXPECT_EQ(BoardRules::BuildTiles(*grid), tiles);
}

TEST(LayoutFile, ParseRefusesMalformedLines) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // The last three lines have the full 144 cells, so the refusal must come from the one bad
    // cell.
    const Case cases[] = {
        {Cells(143, "0"), "143 cells"},
        {Cells(145, "0"), "145 cells"},
        {Cells(143, "0", "01a"), "holds 'a'"},
        {Cells(143, "0", "2"), "holds '2'"},
        {Cells(143, "0", std::string(37, '0')), "longer than 36"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LayoutFile::Parse(c.line, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string emptyFirst = Cells(143, "1");
    // The leading comma adds an empty cell to the 143 others, making 144.
    emptyFirst.insert(emptyFirst.begin(), ',');
    EXPECT_TRUE(LayoutFile::Parse(emptyFirst, nullptr)) << "an empty cell is an empty row";
}

TEST(LayoutFile, ReadLinesSkipsBlankLinesAndCarriageReturns) {
    const auto dir = TempDir("read");
    {
        // Binary mode keeps the line endings as written, and each temporary stream closes at the
        // end of its statement, before ReadLines opens the file.
        std::ofstream(dir / "crlf.txt", std::ios::binary) << "a\r\n\r\nb\r\n";
        std::ofstream(dir / "lf.txt", std::ios::binary) << "a\n\nb";
    }
    const auto crlf = LayoutFile::ReadLines(dir / "crlf.txt", nullptr);
    const auto lf = LayoutFile::ReadLines(dir / "lf.txt", nullptr);
    ASSERT_TRUE(crlf && lf);
    EXPECT_EQ(*crlf, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*crlf, *lf);
    std::string error;
    EXPECT_FALSE(LayoutFile::ReadLines(dir / "missing.txt", &error));
    EXPECT_FALSE(error.empty());
}

TEST(LayoutFile, ChapterTableNamesTheFilesInLoadOrder) {
    const auto& chapters = LayoutFile::Chapters();
    ASSERT_EQ(chapters.size(), 23u);
    EXPECT_EQ(LayoutFile::PathOf("Level", chapters.front()), std::filesystem::path("Level/normal/1.Novice.txt"));
    EXPECT_EQ(chapters[19].name, "20.Artist");
    EXPECT_EQ(LayoutFile::PathOf("Level", chapters.back()), std::filesystem::path("Level/daily/3.dailylv3.txt"));
    EXPECT_EQ(chapters.front().levels, 60);
    EXPECT_EQ(chapters.back().levels, 120);
}
