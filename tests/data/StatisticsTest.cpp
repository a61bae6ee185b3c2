/*
 * Checks the counts of battles started and won, the rated flag, and how a stored record is loaded,
 * replaced or repaired. Tests change the counts through stats() or plant text under the key,
 * restart the environment, and compare both the getters and the stored text. Log captures are
 * opened before the call that is expected to log.
 */
#include <gtest/gtest.h>

#include "data/DataStatistics.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestEnvironment.h"

namespace {
constexpr const char* kKey = "DataStatistics";
constexpr const char* kFresh = R"({"isRated":false,"playtimes":0,"wintimes":0})";

struct StatisticsTest : ::testing::Test {
    TestEnvironment env;
    DataStatistics& stats() { return *DataStatistics::Instance(); }
    std::string Stored() { return GameSaveData::Instance()->GetData(kKey); }
};
}  // namespace

TEST_F(StatisticsTest, FirstLaunchStoresAFreshRecord) {
    EXPECT_TRUE(stats().IsFirstPlay());
    EXPECT_FALSE(stats().isRated());
    EXPECT_EQ(Stored(), kFresh);
}

TEST_F(StatisticsTest, StartsAndWinsAreCountedAndKept) {
    engine::LogCapture log;
    stats().StartBattle("Adorable");
    // The log line carries the count from before the increment: it says 0 while playTimes() is
    // then 1.
    EXPECT_TRUE(log.Contains("StartBattle playtimes: 0"));
    EXPECT_FALSE(stats().IsFirstPlay());
    EXPECT_EQ(stats().playTimes(), 1);
    EXPECT_FALSE(stats().IsFirstWin());
    stats().WinBattle("Adorable");
    // True only while the win count is exactly 1: false at 0, true after the first win and after a
    // restart, false again at 2.
    EXPECT_TRUE(stats().IsFirstWin());
    stats().SetRated();
    env.Restart();
    EXPECT_EQ(Stored(), R"({"isRated":true,"playtimes":1,"wintimes":1})");
    EXPECT_TRUE(stats().IsFirstWin());
    stats().WinBattle("Adorable");
    EXPECT_FALSE(stats().IsFirstWin());
    EXPECT_EQ(stats().winTimes(), 2);
}

TEST_F(StatisticsTest, UnreadableTextIsLoggedAndReplacedByAFreshRecord) {
    for (const char* text : {"{not json", "[1,2]", R"({"playtimes":"many"})"}) {
        engine::PreferenceStore::Shared().SetString(kKey, text);
        engine::LogCapture log;
        env.Restart();
        // Touches the instance so that the record has been loaded before the log is examined.
        stats();
        EXPECT_TRUE(log.Contains("InitData exception = ")) << text;
        EXPECT_EQ(stats().playTimes(), 0) << text;
        EXPECT_EQ(Stored(), kFresh) << text;
    }
}

TEST_F(StatisticsTest, CountsOutOfRangeAreRepairedOnLoadAndNeverWrapRound) {
    struct Case { const char* text; const char* logged; int plays, wins; };
    // A count below the range is raised to 0 and one above it is lowered to 999999999; the count
    // beside it, 2 or 9, is kept.
    for (const Case& c : {Case{R"({"playtimes":-4,"wintimes":2})", "DataStatistics repair: playtimes -4 is outside", 0, 2},
                          Case{R"({"playtimes":9,"wintimes":2147483647})", "wintimes 2147483647 is outside", 9, 999999999}}) {
        engine::PreferenceStore::Shared().SetString(kKey, c.text);
        engine::LogCapture log;
        env.Restart();
        stats();
        EXPECT_EQ(log.Count(c.logged), 1u) << c.text;
        EXPECT_EQ(stats().playTimes(), c.plays) << c.text;
        EXPECT_EQ(stats().winTimes(), c.wins) << c.text;
    }
    // The last case left the wins at the upper limit, so one more win must change nothing, in
    // memory or after a restart.
    stats().WinBattle("Adorable");
    EXPECT_EQ(stats().winTimes(), 999999999);
    env.Restart();
    EXPECT_EQ(stats().winTimes(), 999999999);
}
