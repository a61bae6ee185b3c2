// The board model on the other desktop games' layouts: the genre's free-tile rule over a layout's own
// size (half-offset neighbours, a tile resting on two half-offset tiles, boards wider than the chapters'
// 36 columns), and a deal that can always be cleared, its search fallback included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <sstream>

#include "controller/Autoplay.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "controller/LayoutAutoplay.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "layoutfiles/GnomeMahjonggMapReader.h"
#include "layoutfiles/KMahjonggLayoutReader.h"
#include "layoutfiles/LayoutLibrary.h"
#include "support/GameHarness.h"
#include "support/TestEnvironment.h"

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts";
constexpr int kFaces = 36;

Board::RandomSource Seeded(std::uint64_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine](int max) { return std::uniform_int_distribution<int>(0, max - 1)(*engine); };
}
// Always the first free tile: the same draws at every attempt.
Board::RandomSource First() {
    return [](int) { return 0; };
}

PeerLayout Layout(std::vector<PeerTile> tiles) {
    PeerLayout layout;
    layout.name = layout.id = "test";
    layout.source = "test.layout";
    std::sort(tiles.begin(), tiles.end());
    for (const PeerTile& t : tiles) {
        layout.width = std::max(layout.width, t.x + PeerLayout::kTileSide);
        layout.height = std::max(layout.height, t.y + PeerLayout::kTileSide);
        layout.depth = std::max(layout.depth, t.z + 1);
    }
    layout.tiles = std::move(tiles);
    return layout;
}

std::vector<TilePos> Places(const PeerLayout& layout) {
    std::vector<TilePos> places;
    for (const PeerTile& t : layout.tiles) places.push_back({t.z, t.y, t.x});
    return places;
}

// Which tiles are free, by the counted rule and by the marking of the whole set, which must agree.
std::vector<bool> FreeFlags(const std::vector<TilePos>& tiles, BoardRules::Geometry geometry) {
    const BoardRules rules(tiles, geometry);
    const std::vector<TileMask> marks = BoardRules::CheckMask(tiles, geometry);
    std::vector<bool> free;
    for (int i = 0; i < rules.Size(); ++i) {
        EXPECT_EQ(rules.IsFree(i), marks[i].free) << "tile " << i << ": the counted rule and the marking differ";
        free.push_back(rules.IsFree(i));
    }
    return free;
}

// Takes the dealt pairs off in deal order, as a player could: each must be a free pair of one face.
void ExpectClearedByItsDeal(Board& board, const Board::DealReport& report) {
    ASSERT_FALSE(report.budgetSpent);
    ASSERT_FALSE(report.attempts.empty());
    const Board::Attempt& last = report.attempts.back();
    ASSERT_EQ(last.outcome == DealOutcome::Cleared || last.outcome == DealOutcome::OddTile, true);
    EXPECT_EQ(board.TilesLeft(), board.Size() % 2 == 0 ? board.Size() : board.Size() - 1);
    for (const auto& [a, b] : last.pairs) ASSERT_TRUE(board.Match(a, b)) << "pair " << a << "," << b;
    EXPECT_TRUE(board.Won());
}
}  // namespace

TEST(PeerBoardRule, FreeTilesByTheGenresRule) {
    struct Case {
        const char* what;
        std::vector<PeerTile> tiles;   // sorted (layer, row, column)
        std::vector<bool> free;
    };
    const std::vector<Case> cases = {
        {"half-offset neighbours block the middle tile's two sides",
         {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}}, {true, true, false}},
        {"a neighbour two rows off does not touch", {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}}, {true, true, true}},
        {"a tile resting on two half-offset tiles covers both",
         {{0, 0, 0}, {2, 1, 0}, {1, 1, 1}}, {false, false, true}},
        {"a tile half a tile over one corner covers it; two units over does not",
         {{0, 0, 0}, {4, 0, 0}, {1, 1, 1}}, {false, true, true}},
        {"a row of 22 tiles, 44 units wide: only its ends are free",
         [] {
             std::vector<PeerTile> row;
             for (int x = 0; x <= 42; x += 2) row.push_back({x, 0, 0});
             return row;
         }(),
         [] {
             std::vector<bool> free(22, false);
             free.front() = free.back() = true;
             return free;
         }()},
        {"columns 36 and beyond are places of their own",
         {{36, 0, 0}, {38, 0, 0}, {40, 0, 0}, {0, 2, 0}, {2, 2, 0}, {4, 2, 0}}, {true, false, true, true, false, true}},
        {"a cover many layers up", {{0, 0, 0}, {0, 0, 11}}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PeerLayout layout = Layout(c.tiles);
        EXPECT_EQ(FreeFlags(Places(layout), BoardRules::Geometry::Fitting(layout.width, layout.depth)), c.free);
        Board board(Seeded(1), kFaces);
        board.StartPeerLayout(layout);
        for (int i = 0; i < board.Size(); ++i) EXPECT_EQ(board.IsFree(i), c.free[i]) << "on the board, tile " << i;
    }
}

// The chapters' grid keeps its own rule: at its 36-column edge a neighbour test reaches into the next row.
TEST(PeerBoardRule, TheChaptersEdgeWrapsAndTheGenresDoesNot) {
    // Left neighbour at column 32; column 0 of the next row is the wrapped "right neighbour" of column 34.
    const std::vector<TilePos> tiles = {{0, 0, 32}, {0, 0, 34}, {0, 1, 0}};
    EXPECT_EQ(FreeFlags(tiles, {}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(FreeFlags(tiles, BoardRules::Geometry::Fitting(36, 1)), (std::vector<bool>{true, true, true}));
}

// Where the two rules could differ, no shipped level has a tile: no neighbour test of theirs wraps, so the
// chapters' rule gives what the genre's would on every board and every part of one.
TEST(PeerBoardRule, EveryShippedLevelKeepsAwayFromTheColumnsWhereTheRulesDiffer) {
    TestEnvironment env;
    DataLevelCsv* levels = DataLevelCsv::Instance();
    levels->InitAll();
    int layouts = 0;
    for (const auto& [kind, chapters, count] : {std::tuple{"normal", 20, 60}, std::tuple{"daily", 3, 120}})
        for (int chapter = 1; chapter <= chapters; ++chapter)
            for (int level = 1; level <= count; ++level) {
                const std::vector<TilePos> tiles = BoardRules::BuildTiles(levels->GetLevelData(kind, chapter, level));
                ASSERT_FALSE(tiles.empty()) << kind << " " << chapter << "/" << level;
                ++layouts;
                for (const TilePos& t : tiles)
                    ASSERT_LE(t.column, BoardRules::kColumns - 3) << kind << " " << chapter << "/" << level;
                ASSERT_EQ(FreeFlags(tiles, {}), FreeFlags(tiles, BoardRules::Geometry::Fitting(BoardRules::kColumns, BoardRules::kLayers)))
                    << kind << " " << chapter << "/" << level;
            }
    EXPECT_EQ(layouts, 1560);
}

TEST(PeerBoardRule, TheFixturesTileOnTwoHalfOffsetTilesCoversBoth) {
    const auto layout = KMahjonggLayoutReader::ReadFile(kFixtures / "pair.layout");
    ASSERT_TRUE(layout);
    // (0,0) and (4,0) below, (2,2) below between them, (1,1) on layer 1 over (0,0) and (2,2).
    ASSERT_EQ(layout->tiles, (std::vector<PeerTile>{{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {1, 1, 1}}));
    Board board(Seeded(1), kFaces);
    board.StartPeerLayout(*layout);
    EXPECT_EQ(std::vector<bool>({board.IsFree(0), board.IsFree(1), board.IsFree(2), board.IsFree(3)}),
              (std::vector<bool>{false, true, false, true}));
}

TEST(PeerBoardDeal, EveryFixtureDealsABoardItsOwnDealClears) {
    std::vector<PeerLayout> layouts;
    for (const char* file : {"pair.layout", "classic.layout", "maps.map"})
        for (LayoutLibrary::Entry& e : LayoutLibrary::ReadFile(kFixtures / file)) layouts.push_back(std::move(e.layout));
    ASSERT_EQ(layouts.size(), 4u);
    // Odd: three in a row, whose middle tile is left over.
    layouts.push_back(Layout({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    for (const PeerLayout& layout : layouts)
        for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(layout.source.string() + " " + layout.id + " seed " + std::to_string(seed));
            Board board(Seeded(seed), kFaces);
            const Board::DealReport report = board.StartPeerLayout(layout);
            ExpectClearedByItsDeal(board, report);
            // The restart deals the same layout again, fresh.
            Board again(Seeded(seed), kFaces);
            again.StartPeerLayout(layout);
            ExpectClearedByItsDeal(again, again.Restart());
        }
}

// A restart of a layout file is a fresh board: no history and nothing left to redo from the last one.
TEST(PeerBoardDeal, ARestartForgetsTheHistoryAndWhatCouldBeRedone) {
    Board board(Seeded(7), kFaces);
    board.StartPeerLayout(Layout({{0, 0, 0}, {2, 0, 0}, {6, 0, 0}, {8, 0, 0}}));
    const std::optional<std::pair<int, int>> pair = board.FindHint();
    ASSERT_TRUE(pair);
    ASSERT_TRUE(board.Match(pair->first, pair->second));
    ASSERT_TRUE(board.Undo().changed());
    ASSERT_TRUE(board.CanRedo());
    board.Restart();
    EXPECT_FALSE(board.CanRedo());
    EXPECT_TRUE(board.History().empty());
    EXPECT_EQ(board.TilesLeft(), 4);
}

// A tower of two beside two loose tiles: drawing the loose pair first leaves the tower, a dead end, and the
// first-tile draws do that every time. The chapters' deal spends its budget; a peer layout's deal searches.
TEST(PeerBoardDeal, WhenTheBudgetIsSpentTheSearchDealsABoardThatClears) {
    const PeerLayout layout = Layout({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {4, 0, 1}});
    Board chapters(First(), kFaces);
    EXPECT_TRUE(chapters.Start(GameHarness::Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {1, 0, 4}})).budgetSpent);

    Board board(First(), kFaces);
    const Board::DealReport report = board.StartPeerLayout(layout);
    EXPECT_TRUE(report.searched);
    ASSERT_EQ(report.attempts.size(), static_cast<size_t>(Board::kDealAttempts) + 1);
    for (size_t i = 0; i + 1 < report.attempts.size(); ++i) EXPECT_EQ(report.attempts[i].outcome, DealOutcome::DeadEnd);
    ExpectClearedByItsDeal(board, report);

    // The shuffle has no attempt left and searches at once.
    Board shuffled(First(), kFaces);
    shuffled.StartPeerLayout(layout);
    const auto again = shuffled.Shuffle();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->searched);
    ExpectClearedByItsDeal(shuffled, *again);

    // A layout no order clears: the search finds nothing and the report says so.
    Board tower(First(), kFaces);
    const Board::DealReport none = tower.StartPeerLayout(Layout({{0, 0, 0}, {0, 0, 1}}));
    EXPECT_TRUE(none.searched);
    EXPECT_TRUE(none.budgetSpent);
}

TEST(PeerBoardDeal, TheSearchFindsAClearingOrderOrSaysThereIsNone) {
    struct Case {
        const char* what;
        std::vector<TilePos> tiles;
        DealOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"two towers of three", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 4}, {1, 0, 4}, {2, 0, 4}}, DealOutcome::Cleared},
        {"three in a row: the middle one is left", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, DealOutcome::OddTile},
        {"one tower of two", {{0, 0, 0}, {1, 0, 0}}, DealOutcome::NoFreeTile},
        {"a tower of three beside one tile", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 4}}, DealOutcome::NoFreeTile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardRules rules(c.tiles, BoardRules::Geometry::Fitting(8, 3));
        const DealAttempt found = rules.DealBySearch(Seeded(1));
        EXPECT_EQ(found.outcome, c.outcome);
        EXPECT_EQ(rules.PresentCount(), rules.Size()) << "the rules are left with every tile";
        if (c.outcome == DealOutcome::NoFreeTile) {
            EXPECT_TRUE(found.pairs.empty());
            continue;
        }
        for (const auto& [a, b] : found.pairs) {
            ASSERT_TRUE(rules.IsPresent(a) && rules.IsPresent(b) && rules.IsFree(a) && rules.IsFree(b));
            rules.Remove(a);
            rules.Remove(b);
        }
        EXPECT_EQ(rules.PresentCount(), c.outcome == DealOutcome::OddTile ? 1 : 0);
        EXPECT_EQ(found.oddTile >= 0 && rules.IsPresent(found.oddTile), c.outcome == DealOutcome::OddTile);
    }
}

TEST(PeerAutoplay, PlaysEveryLayoutOfAFolderAndNamesItsFileAndMap) {
    std::string error;
    const auto levels = Autoplay::ParseLevels("file:" + kFixtures.string(), error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ(levels->front().file, kFixtures.string());
    for (const char* bad : {"file:", "1:1-2,file:x"}) EXPECT_FALSE(Autoplay::ParseLevels(bad, error)) << bad;

    std::ostringstream out;
    EXPECT_EQ(LayoutAutoplay::Run(kFixtures, out), 0);
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // classic.layout, maps.map (two maps), pair.layout, by file name; then the summary.
    ASSERT_EQ(lines.size(), 5u) << out.str();
    const std::vector<std::pair<std::string, std::string>> named = {
        {"classic.layout", ""}, {"maps.map", "steps"}, {"maps.map", "twins"}, {"pair.layout", ""}};
    for (size_t i = 0; i < named.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        EXPECT_EQ(std::filesystem::path(lines[i]["file"].get<std::string>()).filename(), named[i].first);
        EXPECT_EQ(lines[i].value("map", ""), named[i].second);
        EXPECT_TRUE(lines[i]["cleared"].get<bool>());
        EXPECT_EQ(lines[i]["moves"].get<int>() * 2, lines[i]["tiles"].get<int>());
    }
    EXPECT_EQ(lines[1]["tiles"], 10);
    EXPECT_TRUE(lines[4]["summary"].get<bool>());
    EXPECT_EQ(lines[4]["levels"], 4);
    EXPECT_EQ(lines[4]["cleared"], 4);

    // A path with nothing to read is a failure, not an empty success.
    std::ostringstream none;
    engine::LogCapture log;
    EXPECT_EQ(LayoutAutoplay::Run(kFixtures / "no-such.layout", none), 1);
    EXPECT_TRUE(log.Contains("no-such.layout: there is no such file; not read"));
}

// Every layout the peers ship, when their packages are installed here.
TEST(PeerAutoplay, EveryInstalledPeerLayoutIsCleared) {
    const std::vector<std::filesystem::path> folders = {"/usr/share/kmahjongg/layouts", "/usr/share/gnome-mahjongg/maps"};
    std::vector<LayoutLibrary::Entry> entries;
    for (const auto& folder : folders)
        if (std::filesystem::is_directory(folder))
            for (const auto& file : LayoutLibrary::Files(folder))
                for (LayoutLibrary::Entry& e : LayoutLibrary::ReadFile(file)) entries.push_back(std::move(e));
    if (entries.empty()) GTEST_SKIP() << "the kmahjongg and gnome-mahjongg layout packages are not installed";
    for (const LayoutLibrary::Entry& e : entries) {
        const LayoutAutoplay::Stats stats = LayoutAutoplay::Play(e.layout, Seeded(7));
        EXPECT_TRUE(stats.cleared) << e.layout.source << " " << e.key;
    }
}
