// The board's clock: when it runs, the time a win counts, the time kept beside a continued board, and
// the top bar's status line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/GameSaveData.h"
#include "board/BoardClock.h"
#include "board/SavedBoard.h"
#include "support/TestEnvironment.h"

namespace {
// A state in which the clock runs. The flags not set here keep their defaults, which must let it
// run, so a test can spoil one at a time.
BoardClock::Play InPlay() {
    BoardClock::Play play;
    play.desktop = play.shown = play.dealt = true;
    return play;
}

SavedBoard::Record Level(Define::GameMode kind, int mode, int level) {
    SavedBoard::Record record;
    record.kind = kind;
    record.mode = mode;
    record.level = level;
    return record;
}
}  // namespace

TEST(BoardClock, RunsOnlyWhileTheBoardIsInPlay) {
    struct Case {
        const char* what;
        void (*spoil)(BoardClock::Play&);
    };
    const Case stoppers[] = {
        {"on a phone", [](BoardClock::Play& p) { p.desktop = false; }},
        {"the screen not up", [](BoardClock::Play& p) { p.shown = false; }},
        {"no board dealt, or the board cleared", [](BoardClock::Play& p) { p.dealt = false; }},
        {"the level won", [](BoardClock::Play& p) { p.won = true; }},
        {"the window paused or unfocused", [](BoardClock::Play& p) { p.paused = true; }},
        {"the layers out", [](BoardClock::Play& p) { p.layersOut = true; }},
        {"a dialog over the board", [](BoardClock::Play& p) { p.dialogOver = true; }},
    };
    BoardClock clock;
    clock.Start();
    clock.Tick(1.25, InPlay());
    EXPECT_DOUBLE_EQ(clock.Elapsed(), 1.25);
    // Each case changes one flag of a running state, which proves that the flag stops the clock by
    // itself. The 10 s tick must leave the 1.25 s untouched.
    for (const Case& c : stoppers) {
        BoardClock::Play play = InPlay();
        c.spoil(play);
        EXPECT_FALSE(BoardClock::Runs(play)) << c.what;
        clock.Tick(10, play);
        EXPECT_DOUBLE_EQ(clock.Elapsed(), 1.25) << c.what;
    }
    // Stopped time is dropped, not owed: 1.25 + 0.5 gives 1.75, with none of the 10 s ticks added.
    clock.Tick(0.5, InPlay());
    EXPECT_DOUBLE_EQ(clock.Elapsed(), 1.75);
}

// The fraction is cut off, not rounded, and the result is raised to 1 if it is less: 1.99 counts
// 1, 81.9 counts 81, and 0 still counts 1.
TEST(BoardClock, AWinCountsWholeSecondsAndAtLeastOne) {
    struct Case {
        double played;
        int counted;
    };
    for (Case c : {Case{0, 1}, Case{0.4, 1}, Case{1.99, 1}, Case{81.9, 81}, Case{3725.5, 3725}}) {
        BoardClock clock;
        clock.Start();
        clock.Tick(c.played, InPlay());
        EXPECT_EQ(clock.WinSeconds(), c.counted) << c.played;
    }
}

TEST(BoardClock, AContinuedBoardGoesOnFromTheTimeKeptForItsLevel) {
    TestEnvironment env;
    const SavedBoard::Record board = Level(Define::GameMode::normal, 3, 12);
    BoardClock played;
    played.Start();
    played.Tick(95.5, InPlay());
    ASSERT_TRUE(SavedBoard::WriteElapsed(board, played.Elapsed()));
    EXPECT_TRUE(GameSaveData::Instance()->Exist(SavedBoard::kTimeName));
    // The restart comes between writing and reading, so the time has to come back from what was
    // saved.
    env.Restart();

    // The time kept is only the kept level's: a board of another level starts from nothing.
    struct Case {
        const char* what;
        const SavedBoard::Record& continued;
        std::optional<double> kept;
    };
    const SavedBoard::Record other = Level(Define::GameMode::normal, 3, 13);
    // Differs from the kept board in its kind alone, so mode and level numbers are not enough to
    // match.
    const SavedBoard::Record daily = Level(Define::GameMode::daily, 3, 12);
    for (const Case& c : {Case{"the same level", board, 95.5}, Case{"another level", other, std::nullopt},
                          Case{"a daily of the same numbers", daily, std::nullopt}}) {
        EXPECT_EQ(SavedBoard::ReadElapsed(c.continued), c.kept) << c.what;
    }
    BoardClock clock;
    clock.Tick(7, InPlay());   // a clock used before starts over
    // Start sets the time and does not add to it: the 7 s ticked before would otherwise make
    // 102.5.
    clock.Start(95.5);
    EXPECT_DOUBLE_EQ(clock.Elapsed(), 95.5);
}

// Hours appear once there are any: 3725 s is 1 h, 2 min and 5 s, so "1:02:05", while 600 s stays
// "10:00". Advice replaces the count when no pair is free but tiles remain: Shuffle while it is
// unused, Restart after that.
TEST(BoardClock, TheStatusLineShowsTheTimeAndThePairsOrWhatToDo) {
    struct Case {
        double elapsed;
        int pairs, tilesLeft;
        bool shuffleUsed;
        const char* text;
    };
    const Case cases[] = {
        {81.7, 5, 40, false, "1:21  -  5 pairs"},
        {0, 1, 2, false, "0:00  -  1 pair"},
        {3725, 12, 100, true, "1:02:05  -  12 pairs"},
        {59.99, 0, 4, false, "0:59  -  no free pair: Shuffle (S)"},
        {600, 0, 4, true, "10:00  -  no free pair: Restart (Ctrl+R)"},
        {30, 0, 0, true, "0:30  -  0 pairs"},   // cleared: nothing left to do
    };
    for (const Case& c : cases) EXPECT_EQ(BoardClock::StatusText(c.elapsed, c.pairs, c.tilesLeft, c.shuffleUsed), c.text);
}
