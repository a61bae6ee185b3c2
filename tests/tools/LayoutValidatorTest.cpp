/*
 * Tests layout checking at three levels: the structural rules on bare tile lists, the solver on
 * small boards, and the whole validator on a directory of chapter files. The directory test first
 * writes a full set of distinct, valid layouts, then damages chosen lines and one file, so that
 * every reported violation can be traced to one deliberate change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LayoutFile.h"
#include "LayoutSolver.h"
#include "LayoutValidator.h"

namespace {

// Steps by two columns because a tile is two cells wide: from 0 to 6 gives columns 0, 2, 4 and 6.
// Equal ends give a single tile.
std::vector<TilePos> Row(int layer, int row, int from, int to) {
    std::vector<TilePos> tiles;
    for (int c = from; c <= to; c += 2) tiles.push_back({layer, row, c});
    return tiles;
}

std::vector<TilePos> Join(std::vector<TilePos> a, const std::vector<TilePos>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(LayoutValidatorStructure, NamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<TilePos> tiles;
        std::string reason;  // empty: valid
    };
    // A tile covers two by two cells. Over tiles at columns 0 and 2, one at column 3 has nothing
    // under column 4, and one at column 35 or row 15 ends one cell outside the grid.
    const Case cases[] = {
        {"flat row", Row(0, 0, 0, 6), ""},
        {"half-offset pyramid", Join(Row(0, 0, 0, 6), Row(1, 0, 1, 5)), "odd number of tiles (7)"},
        {"resting on two halves", Join(Row(0, 0, 0, 2), Join(Row(1, 0, 1, 1), Row(0, 4, 0, 0))), ""},
        {"none", {}, "no tiles"},
        {"overlap", {{0, 0, 0}, {0, 1, 1}}, "overlaps the tile at row 1, column 1"},
        {"floating half", Join(Row(0, 0, 0, 2), Row(1, 0, 3, 3)), "does not rest fully"},
        {"hanging a row down", Join(Row(0, 0, 0, 2), Row(1, 1, 0, 0)), "does not rest fully"},
        {"gap in the layers", Join(Row(0, 0, 0, 0), Row(2, 0, 0, 0)), "layer 1 is empty under tiles on layer 2"},
        {"past the last column", {{0, 0, 35}, {0, 0, 0}}, "reaches outside the grid"},
        {"past the last row", {{0, 15, 0}, {0, 0, 0}}, "reaches outside the grid"},
        {"too many", [] {
             std::vector<TilePos> t;
             // Eight rows of 18 tiles make exactly 144; the two on layer 1 bring the count to 146.
             for (int r = 0; r <= 14; r += 2) t = Join(t, Row(0, r, 0, 34));
             return Join(t, Row(1, 0, 0, 2));
         }(), "more than 144 tiles (146)"},
    };
    for (const Case& c : cases) {
        const auto reasons = LayoutValidator::CheckStructure(c.tiles);
        if (c.reason.empty()) {
            EXPECT_TRUE(reasons.empty()) << c.name << ": " << (reasons.empty() ? "" : reasons.front());
            continue;
        }
        bool found = false;
        // One layout can break several rules at once, so a match in any of the reported reasons is
        // enough.
        for (const auto& r : reasons) found = found || r.find(c.reason) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": expected \"" << c.reason << "\", got "
                           << (reasons.empty() ? "nothing" : reasons.front());
    }
}

TEST(LayoutSolverTest, FindsAClearingOrderOrProvesThereIsNone) {
    // Two towers of two and a pair of loose tiles: solvable, but not by taking the loose pair first.
    const std::vector<TilePos> towers = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {1, 0, 0}, {1, 0, 10}};
    // Order matters here: pairing one tower's top and then its base with the two loose tiles
    // leaves the other tower with a single free tile.
    const auto solved = LayoutSolver::Solve(towers);
    ASSERT_TRUE(solved.solved);
    // Replays the answer on a fresh board, so each pair must be free at its own turn and not just
    // at the start.
    BoardRules board(towers);
    for (const auto& [a, b] : solved.pairs) {
        ASSERT_TRUE(board.IsFree(a) && board.IsFree(b) && board.IsPresent(a) && board.IsPresent(b));
        board.Remove(a);
        board.Remove(b);
    }
    // Zero tiles left shows that the pairs cover the whole layout and not only a legal beginning.
    EXPECT_EQ(board.PresentCount(), 0);

    // A tower of three over one loose tile can never be cleared: its top is the only free tile but one,
    // and after any pair a single free tile is left over a covered one.
    const std::vector<TilePos> stuck = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 10}};
    const auto none = LayoutSolver::Solve(stuck);
    EXPECT_FALSE(none.solved);
    // Tells a finished search that found no order from one that stopped early.
    EXPECT_FALSE(none.gaveUp);
}

TEST(LayoutValidatorFiles, ReportsFileLineAndReason) {
    const auto dir = std::filesystem::temp_directory_path() / "layoutgen-test-validate";
    std::filesystem::remove_all(dir);
    const auto& chapters = LayoutFile::Chapters();
    // Every chapter gets the right number of good layouts, all different: two loose tiles in two of the
    // 8 x 17 places of the bottom layer.
    int a = 0, b = 1;
    for (const ChapterInfo& chapter : chapters) {
        std::vector<std::string> lines;
        for (int i = 0; i < chapter.levels; ++i) {
            // A place number becomes an even row and column, so different places never overlap:
            // place 18 is row 2, column 2.
            lines.push_back(LayoutFile::Format({{0, a / 17 * 2, a % 17 * 2}, {0, b / 17 * 2, b % 17 * 2}}));
            // Walks through the pairs with a < b: after (0, 135) comes (1, 2). The 136 places give
            // 9180 pairs, enough for the 1560 layouts without a repeat.
            if (++b == 136) b = ++a + 1;
        }
        ASSERT_TRUE(LayoutFile::WriteLines(LayoutFile::PathOf(dir, chapter), lines, nullptr));
    }
    // Then break a few.
    auto novice = *LayoutFile::ReadLines(LayoutFile::PathOf(dir, chapters[0]), nullptr);
    novice[1] = LayoutFile::Format({{0, 0, 0}, {1, 0, 0}});  // a tower of two: only one free tile ever
    novice[4] = novice[3];
    novice[6] = "1,0";
    LayoutFile::WriteLines(LayoutFile::PathOf(dir, chapters[0]), novice, nullptr);
    std::filesystem::remove(LayoutFile::PathOf(dir, chapters[21]));

    LayoutValidator::Options options;
    options.deals = 20;
    const auto report = LayoutValidator::Validate(dir, options);
    EXPECT_FALSE(report.Ok());
    // Matches file and line exactly but the reason only as a part of the text.
    auto has = [&report](const std::string& file, int line, const std::string& reason) {
        for (const auto& v : report.violations)
            if (v.file == file && v.line == line && v.reason.find(reason) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("normal/1.Novice.txt", 2, "cannot be cleared"));
    EXPECT_TRUE(has("normal/1.Novice.txt", 2, "dead end in all 10 attempts in 20 of 20 deals"));
    EXPECT_TRUE(has("normal/1.Novice.txt", 5, "same layout as normal/1.Novice.txt line 4"));
    EXPECT_TRUE(has("normal/1.Novice.txt", 7, "2 cells, not 144"));
    EXPECT_TRUE(has("daily/2.dailylv2.txt", 0, "cannot be read"));
    std::ostringstream printed;
    LayoutValidator::Print(report, printed);
    EXPECT_EQ(report.violations.size(), 5u) << printed.str();
    // Only the line that does not parse drops out of the 60; the tower and the duplicate still
    // count as levels.
    EXPECT_EQ(report.chapters[0].levels, 59);
    // All 20 failures come from the tower, as the other layouts are just two loose tiles.
    EXPECT_EQ(report.chapters[0].failedDeals, 20);
}
