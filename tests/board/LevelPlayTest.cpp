// The level in play without a view: what a start, a restart and a win write to the stores.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/LevelPlay.h"
#include "board/SavedBoard.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataStatistics.h"
#include "engine/core/Random.h"
#include "support/GameHarness.h"
#include "support/TestEnvironment.h"

namespace {
constexpr int kFaces = 36;

struct LevelPlayTest : ::testing::Test {
    TestEnvironment env;
    LevelPlay play{[](int max) { return engine::Random::Range(0, max); }};

    static LevelRequest Level(int level) {
        DataGameModeSave* mode = DataGameProgress::Instance()->GetAllDataGameModeList().front();
        LevelRequest request;
        request.kind = Define::GameMode::normal;
        request.modeName = mode->gameModeName;
        request.mode = mode->id;
        request.level = level;
        return request;
    }
    // A level start over `grid` as the game screen makes it.
    void Start(const LevelRequest& request, const BoardRules::Grid& grid, bool restart = false) {
        play.Request(request);
        play.Begin(restart);
        play.Deal(grid, kFaces);
        play.Dealt(nullptr, false);
    }
    // `seconds` of play on a desktop board in sight.
    void Play(double seconds) {
        BoardClock::Play p;
        p.desktop = p.shown = p.dealt = true;
        play.Tick(seconds, p);
    }
    void TakePair() {
        const auto pair = play.Model().FindHint();
        ASSERT_TRUE(pair.has_value());
        play.Tap(pair->first);
        play.Tap(pair->second);
    }
};

// Four loose tiles in a row: two pairs, any order clears them.
const BoardRules::Grid kTwoPairs = GameHarness::Grid({{0, 4, 2}, {0, 4, 6}, {0, 4, 10}, {0, 4, 14}});
const BoardRules::Grid kOnePair = GameHarness::Grid({{0, 4, 2}, {0, 4, 8}});
}  // namespace

TEST_F(LevelPlayTest, ARestartReplacesTheKeptBoardWithItsDealAndTheTimeFromZero) {
    Start(Level(1), kTwoPairs);
    EXPECT_FALSE(SavedBoard::Read()) << "a fresh deal is written with its first change";
    Play(30);
    ASSERT_NO_FATAL_FAILURE(TakePair());
    ASSERT_EQ(SavedBoard::Read()->history.size(), 1u);

    // The same level again: the model's restart, written at once.
    const int started = DataStatistics::Instance()->playTimes();
    Start(Level(1), kTwoPairs, /*restart=*/true);
    const std::optional<SavedBoard::Record> kept = SavedBoard::Read();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->history.empty());
    EXPECT_EQ(kept->tiles.size(), 4u);
    EXPECT_EQ(SavedBoard::ReadElapsed(*kept), 0.0);
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), started + 1) << "a restart is a new start";

    // A restart asked for while another level is requested is that level's fresh start: nothing of it is
    // kept until its first change, and the other level's board stays.
    ASSERT_NO_FATAL_FAILURE(TakePair());
    Start(Level(2), kTwoPairs, /*restart=*/true);
    ASSERT_TRUE(SavedBoard::Read().has_value());
    EXPECT_EQ(SavedBoard::Read()->level, 1);
    EXPECT_EQ(SavedBoard::Read()->history.size(), 1u);
}

TEST_F(LevelPlayTest, AWinIsStoredOnceWithItsFiguresAndTheBestTime) {
    struct Case {
        double seconds;
        int best;
        std::optional<int> previous;
        bool newBest;
    };
    const Case cases[] = {{40, 40, std::nullopt, true}, {55, 40, 40, false}, {20, 20, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " seconds");
        const int won = DataStatistics::Instance()->winTimes();
        Start(Level(1), kOnePair);
        Play(c.seconds);
        ASSERT_NO_FATAL_FAILURE(TakePair());
        EXPECT_TRUE(play.WinStored());
        play.StoreWin();   // the end of the last flight asks again
        EXPECT_EQ(DataStatistics::Instance()->winTimes(), won + 1) << "counted once";
        const LevelPlay::Result& result = play.WinResult();
        EXPECT_EQ(result.seconds, static_cast<int>(c.seconds));
        EXPECT_EQ(result.best, c.best);
        EXPECT_EQ(result.previousBest, c.previous);
        EXPECT_EQ(result.newBest, c.newBest);
        EXPECT_EQ(play.BestTime(), c.best);
        EXPECT_FALSE(SavedBoard::Read()) << "a won board is not kept";
    }
    EXPECT_EQ(DataGameProgress::Instance()->GetGameLevelData(Level(1).modeName, 1)->levelState,
              Define::LevelState::isFinish);
}
