// Whether a layout can be won, on a table of layouts: those that can, those that cannot with the simple
// reason where there is one, the odd and the empty; and the live check off the frame, which answers for
// the latest tiles only and stops the search it no longer needs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/BoardRules.h"
#include "editor/LayoutCheck.h"
#include "editor/LayoutVerdict.h"

namespace {
using State = LayoutVerdict::State;

// A row of `count` tiles side by side on layer 0.
std::vector<PeerTile> Row(int count, int y = 0) {
    std::vector<PeerTile> tiles;
    for (int i = 0; i < count; ++i) tiles.push_back({2 * i, y, 0});
    return tiles;
}

// Block of w x h tiles on layer z, from (x, y).
std::vector<PeerTile> Block(int x, int y, int z, int w, int h) {
    std::vector<PeerTile> tiles;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) tiles.push_back({x + 2 * i, y + 2 * j, z});
    return tiles;
}

std::vector<PeerTile> Join(std::initializer_list<std::vector<PeerTile>> parts) {
    std::vector<PeerTile> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The classic turtle's shape in half tiles: 144 tiles over five layers.
std::vector<PeerTile> Turtle() {
    std::vector<PeerTile> t;
    const int rows0[8] = {12, 8, 10, 12, 12, 10, 8, 12};
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < rows0[r]; ++i) t.push_back({2 + (12 - rows0[r]) + 2 * i, 2 * r, 0});
    t.push_back({0, 7, 0});
    t.push_back({26, 7, 0});
    t.push_back({28, 7, 0});
    auto layer = Block(8, 2, 1, 6, 6);
    auto layer2 = Block(10, 4, 2, 4, 4);
    auto layer3 = Block(12, 6, 3, 2, 2);
    t.insert(t.end(), layer.begin(), layer.end());
    t.insert(t.end(), layer2.begin(), layer2.end());
    t.insert(t.end(), layer3.begin(), layer3.end());
    t.push_back({13, 7, 4});
    return t;
}

TEST(LayoutVerdict, TellsOnATableOfLayouts) {
    struct Case {
        const char* what;
        std::vector<PeerTile> tiles;
        State state;
        const char* text;   // the whole text, or its start
    };
    const Case cases[] = {
        {"nothing yet", {}, State::CannotBeWon, "cannot be won: no tiles yet"},
        {"a pair", Row(2), State::CanBeWon, "can be won"},
        {"an odd row", Row(3), State::CannotBeWon, "cannot be won: an odd count (3 tiles)"},
        {"one tile", Row(1), State::CannotBeWon, "cannot be won: an odd count (1 tile)"},
        {"a block of 4 x 3 on a block of 2 x 1", Join({Block(0, 0, 0, 4, 3), Block(2, 2, 1, 2, 1)}), State::CanBeWon,
         "can be won"},
        {"the turtle", Turtle(), State::CanBeWon, "can be won"},
        {"two tiles stacked", {{0, 0, 0}, {0, 0, 1}}, State::CannotBeWon,
         "cannot be won: a stack of 2 tiles with no other tile to pair them with"},
        {"a stack two tiles deep above a lone tile, and one tile beside",
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {6, 0, 0}}, State::CannotBeWon,
         "cannot be won: a stack of 3 tiles with only 1 other tile to pair them with"},
        {"a stack resting half over on two tiles: the stack and either of them are never free together",
         {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}}, State::CannotBeWon,
         "cannot be won: a stack of 5 tiles with only 1 other tile to pair them with"},
        {"one tile over the seams of three: the only free one", {{4, 1, 0}, {3, 3, 0}, {5, 3, 0}, {4, 2, 1}},
         State::CannotBeWon, "cannot be won: the tile at x 4, y 2, layer 1 is the only one free at the start"},
        {"a stack of 2 with two to pair it with", {{0, 0, 0}, {0, 0, 1}, {6, 0, 0}, {10, 0, 0}}, State::CanBeWon,
         "can be won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutVerdict verdict = LayoutVerdict::Judge(c.tiles);
        EXPECT_EQ(verdict.state, c.state) << verdict.Text();
        EXPECT_EQ(verdict.Text(), c.text);
    }
}

TEST(LayoutVerdict, QuickAnswersOnlyWhatNeedsNoSearch) {
    EXPECT_EQ(LayoutVerdict::Quick({}).state, State::CannotBeWon);
    EXPECT_EQ(LayoutVerdict::Quick(Row(5)).state, State::CannotBeWon);
    EXPECT_EQ(LayoutVerdict::Quick(Row(4)).state, State::Checking);
    EXPECT_EQ(LayoutVerdict::Quick(Row(4)).Text(), "checking…");
}

TEST(LayoutVerdict, ARaisedStopEndsTheSearchWithoutAnAnswer) {
    std::atomic<bool> stop{true};
    // Far too many positions to search in the budget: only the stop can end it early.
    std::vector<TilePos> places;
    for (const PeerTile& t : Block(0, 0, 0, 12, 8)) places.push_back({t.z, t.y, t.x});
    BoardRules rules(places, BoardGeometry::Fitting(24, 1));
    BoardRules::SearchReport report;
    const auto random = [](int) { return 0; };
    rules.DealBySearch(random, 1'000'000, report, &stop);
    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(report.complete);
    EXPECT_LE(report.positions, 64);
    // Unstopped, the same search clears it and says so.
    stop = false;
    EXPECT_EQ(rules.DealBySearch(random, 1'000'000, report, &stop).outcome, DealOutcome::Cleared);
    EXPECT_TRUE(report.complete);
    EXPECT_FALSE(report.stopped);
}

// Waits for the check to answer, with a deadline that only a broken check reaches.
LayoutVerdict Answer(LayoutCheck& check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (check.Pending() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return check.Current();
}

TEST(LayoutCheck, AnswersForTheLatestTilesOnly) {
    LayoutCheck check;
    check.Start(Row(3));
    EXPECT_FALSE(check.Pending()) << "an odd count needs no search";
    EXPECT_EQ(check.Current().Text(), "cannot be won: an odd count (3 tiles)");

    // Edits one after another: each Start stops the check before it.
    check.Start(Turtle());
    check.Start({{0, 0, 0}, {0, 0, 1}});
    check.Start(Row(4));
    const LayoutVerdict last = Answer(check);
    EXPECT_EQ(last.state, State::CanBeWon);
    EXPECT_EQ(check.Started(), 4);

    check.Start({{0, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(Answer(check).Text(), "cannot be won: a stack of 2 tiles with no other tile to pair them with");
}

}  // namespace
