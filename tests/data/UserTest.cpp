/*
 * Takes the player's record through logins, shares, stock changes and damaged stored text, and
 * checks both the values in memory and the text left in storage. The tests set the date by hand
 * and reach the record through a singleton that is fetched again on each call. Many of them change
 * something, call env.Restart() and read the value back, which shows that the change was stored
 * and not just held in memory. The repair tests plant their text in the preference store before
 * the restart, because the record is checked as it is read.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/GameSaveData.h"
#include "data/Counter.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestEnvironment.h"

namespace {
using engine::Date;
using State = Define::LevelState;
constexpr const char* kKey = "DataGameUserSave";

// Google Test builds a new fixture for each test, so each one starts on 10 March 2026 with its own
// environment. The record itself is first made when a test calls user(), on whatever date is set
// by then.
struct UserTest : ::testing::Test {
    TestEnvironment env{Date{2026, 3, 10}};
    DataGameUser& user() { return *DataGameUser::Instance(); }
    // Gives a reference into the live record, so a test can assign a field directly and bypass the
    // limits and the saving of the methods. Fetch it again after a restart instead of keeping the
    // reference.
    DataGameUserSave& record() { return user().GetDataGameUser(); }
    std::string Stored() { return GameSaveData::Instance()->GetData(kKey); }
    // What the home screen does on a new day: the login, the counter and the three tasks.
    void ProcessDay(Date date) {
        // The date comes first because the login reads it. The counter must go up before the tasks
        // are made, since its value becomes their id: on a fresh record it goes from 0 to 1 and
        // all three tasks get id 1.
        env.SetDate(date);
        user().SetUserLoginTime();
        user().FinishDailyTimesPlus();
        const DataGameLevelSave task(record().finishDailyTimes, State::unLock);
        user().SetUserEasyDailyTask(task);
        user().SetUserNormalDailyTask(task);
        user().SetUserHardDailyTask(task);
    }
};
}  // namespace

// A new record holds the day before today as its login and share day, here 10 - 1 = 9, so the
// first login continues from yesterday and sharing is open at once. The whole text is compared, so
// renaming, reordering or adding a stored member fails here.
TEST_F(UserTest, FirstLaunchRecordComesFromTheLocalDate) {
    user();
    EXPECT_EQ(Stored(),
              R"({"loginTime":9,"shareTime":9,"continuousLoginTimes":0,"shareTimes":0,"Hints":5,"Shuffle":0,)"
              R"("Theme":1,"finishDailyTimes":0,"dailyEasyTask":null,"dailyNormalTask":null,"dailyHardTask":null})");
    EXPECT_EQ(user().GetUserEasyDailyTask(), nullptr);
}

TEST_F(UserTest, FirstDayOfAMonthStartsTheStreakCounterAndTasks) {
    // Must come before the first user() or record(), which makes the record. On the 1st the stored
    // day is 1 - 1 = 0, not the last day of March.
    env.SetDate({2026, 4, 1});
    EXPECT_EQ(record().loginTime, 0);
    ProcessDay({2026, 4, 1});
    env.Restart();
    EXPECT_EQ(user().GetContinuouseLoginTimes(), 1);
    EXPECT_EQ(record().finishDailyTimes, 1);
    for (DataGameLevelSave* task : {user().GetUserEasyDailyTask(), user().GetUserNormalDailyTask(),
                                    user().GetUserHardDailyTask()}) {
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(*task, DataGameLevelSave(1, State::unLock));
    }
    // No Save() follows, so the restart proves that finishing a task stores it. The easy task must
    // stay unLock, which shows that just the one task was touched.
    user().FinishNormalDailyTaskState();
    env.Restart();
    EXPECT_EQ(user().GetUserNormalDailyTask()->levelState, State::isFinish);
    EXPECT_EQ(user().GetUserEasyDailyTask()->levelState, State::unLock);
}

// Each case starts from a streak of 3, so 4 means it went on and 1 that it began again. On the
// 1st, the last day of the month before counts as yesterday: 28 February works for 1 March, while
// 29 January does not for 1 February.
TEST_F(UserTest, StreakGoesOnOrStartsAgainByDayOfMonth) {
    struct Case { Date last, today; int expected; };
    for (const Case& c : std::vector<Case>{
             {{2026, 3, 5}, {2026, 3, 6}, 4},     // yesterday
             {{2026, 3, 6}, {2026, 3, 8}, 1},     // a day missed
             {{2026, 1, 31}, {2026, 2, 1}, 4},    // month ends
             {{2026, 4, 30}, {2026, 5, 1}, 4},
             {{2026, 2, 28}, {2026, 3, 1}, 4},
             {{2026, 1, 29}, {2026, 2, 1}, 1},
             {{2026, 1, 31}, {2026, 2, 2}, 4},    // only days of the month are compared
             {{2026, 3, 29}, {2026, 4, 2}, 4},
             {{2026, 3, 20}, {2026, 3, 19}, 1},
         }) {
        env.SetDate(c.last);
        record().continuousLoginTimes = 3;
        record().loginTime = c.last.day;
        // The two fields were assigned by hand, so they have to be written out before the restart
        // reads the record back.
        user().Save();
        env.Restart();
        env.SetDate(c.today);
        user().SetUserLoginTime();
        EXPECT_EQ(user().GetContinuouseLoginTimes(), c.expected) << c.last.ToString() << " -> " << c.today.ToString();
        EXPECT_EQ(record().loginTime, c.today.day);
    }
}

TEST_F(UserTest, SevenConsecutiveDaysThenTheStreakBeginsAgain) {
    std::vector<int> positions;
    for (int d = 0; d < 9; ++d) {
        // Nine days from 27 March end on 4 April. The record is made on the 27th with the 26th as
        // its login day, so the first position is 0 + 1 = 1; the seventh falls on 2 April and the
        // next day is 1 again.
        ProcessDay(Date{2026, 3, 27}.AddDays(d));   // across the end of March
        positions.push_back(user().GetContinuouseLoginTimes());
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}

TEST_F(UserTest, DailyCounterWrapsAfter120) {
    struct Case { int before, after; };
    // After 120 comes 1, not 0, so a counter that has been raised is never 0 and can serve as a
    // task id.
    for (const Case& c : std::vector<Case>{{0, 1}, {119, 120}, {120, 1}}) {
        record().finishDailyTimes = c.before;
        user().FinishDailyTimesPlus();
        env.Restart();
        EXPECT_EQ(record().finishDailyTimes, c.after) << c.before;
    }
}

TEST_F(UserTest, SharingIsBlockedOnlyOnTheDayOfTheLastShare) {
    struct Case { int day; bool canShare; };
    user();   // the first launch on the 10th stores the 9th as the share day
    // The share day is tested for equality, not order: with 9 stored, the 8th is open although it
    // is lower. The month is not looked at either, so a 9 stored in March blocks 9 May.
    for (const Case& c : std::vector<Case>{{9, false}, {10, true}, {8, true}}) {
        env.SetDate({2026, 5, c.day});
        EXPECT_EQ(user().CanShare(), c.canShare) << c.day;
    }
    env.SetDate({2026, 5, 12});
    user().SetUserShareTime();
    env.Restart();
    EXPECT_FALSE(user().CanShare());
    EXPECT_EQ(record().shareTimes, 1);
    env.SetDate({2026, 5, 13});
    EXPECT_TRUE(user().CanShare());
}

TEST_F(UserTest, StockChangesAreStoredEvenBelowZero) {
    record().Hints = 0;
    user().AddUserHints(-1);
    user().AddUserShuffle(2);
    user().SetUserTheme(3);
    EXPECT_EQ(GameSaveData::Instance()->Load<DataGameUserSave>(kKey)->Hints, -1);   // stored as it is
    env.Restart();
    EXPECT_EQ(record().Hints, 0);   // and repaired, with a log line, when next read
    EXPECT_EQ(record().Shuffle, 2);
    EXPECT_EQ(record().Theme, 3);
    // Theme 4 is above the highest allowed, 3, so the setter leaves the old theme in place and
    // logs the refusal.
    engine::LogCapture log;
    user().SetUserTheme(4);
    EXPECT_EQ(record().Theme, 3);
    EXPECT_TRUE(log.Contains("no theme 4"));
}

TEST_F(UserTest, OutOfRangeStoredValuesAreRepairedAndLogged) {
    struct Case { const char* json; const char* logged; int theme, counter, easyId; };
    // Members absent from the text keep their fresh values, theme 1 and counter 0. A counter above
    // 120 is wrapped, 130 - 120 = 10, and a task with a bad id takes the day's counter, 121
    // becoming 7, or 1 when the counter is still 0.
    for (const Case& c : std::vector<Case>{
             {R"({"Theme":0})", "theme 0 is not one of 1 to 3, now 1", 1, 0, 0},
             {R"({"Theme":4,"finishDailyTimes":7})", "theme 4", 1, 7, 0},
             {R"({"finishDailyTimes":7,"dailyEasyTask":{"id":121,"levelState":1}})", "task level 121", 1, 7, 7},
             {R"({"finishDailyTimes":0,"dailyEasyTask":{"id":0,"levelState":2}})", "task level 0", 1, 0, 1},
             {R"({"finishDailyTimes":130})", "daily counter 130 is outside 0 to 120, now 10", 1, 10, 0},
             {R"({"continuousLoginTimes":-3,"Theme":2})", "login streak -3 is outside 0 to 7, now 1", 2, 0, 0},
         }) {
        engine::PreferenceStore::Shared().SetString(kKey, c.json);
        // Capturing starts before the restart and the first user(), so that what is logged while
        // the record is read is caught.
        engine::LogCapture log;
        env.Restart();
        user();
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        EXPECT_EQ(record().Theme, c.theme) << c.json;
        EXPECT_EQ(record().finishDailyTimes, c.counter) << c.json;
        // Here 0 means that there is no task. It can't be mistaken for a task's id, because an id
        // of 0 is repaired.
        EXPECT_EQ(user().GetUserEasyDailyTask() ? user().GetUserEasyDailyTask()->id : 0, c.easyId) << c.json;
        // The record read, so the stored text is kept as repaired, not as unreadable.
        const std::string backup = GameSaveData::Instance()->BackupKeyOf(kKey);
        // rfind with position 0 looks only at the start of the key, so this checks the prefix and
        // leaves open what follows ".repaired".
        EXPECT_EQ(backup.rfind(std::string(kKey) + ".repaired", 0), 0u) << c.json;
        EXPECT_EQ(GameSaveData::Instance()->GetData(backup), c.json);
    }
}

TEST_F(UserTest, CountersAndDaysOutOfRangeAreRepairedOnLoadWithALogLine) {
    struct Case { const char* json; const char* logged; int hints, shuffle, shares, loginDay; };
    for (const Case& c : std::vector<Case>{
             {R"({"loginTime":9,"Hints":2147483647})", "Hints 2147483647 is outside 0 to 999999999, now 999999999",
              Counter::kMax, 0, 0, 9},
             {R"({"loginTime":9,"Hints":-5})", "Hints -5 is outside 0 to 999999999, now 0", 0, 0, 0, 9},
             {R"({"loginTime":9,"Shuffle":-1})", "Shuffle -1 is outside", 5, 0, 0, 9},
             {R"({"loginTime":9,"shareTimes":1000000000})", "shareTimes 1000000000 is outside", 5, 0, Counter::kMax, 9},
             {R"({"loginTime":-3})", "loginTime -3 is not a day of the month, now 0", 5, 0, 0, 0},
             {R"({"loginTime":32})", "loginTime 32 is not a day of the month, now 0", 5, 0, 0, 0},
         }) {
        engine::PreferenceStore::Shared().SetString(kKey, c.json);
        engine::LogCapture log;
        env.Restart();
        user();
        // Exactly one line: a repair reported twice during one load would fail here.
        EXPECT_EQ(log.Count(c.logged), 1u) << c.json;
        EXPECT_EQ(record().Hints, c.hints) << c.json;
        EXPECT_EQ(record().Shuffle, c.shuffle) << c.json;
        EXPECT_EQ(record().shareTimes, c.shares) << c.json;
        EXPECT_EQ(record().loginTime, c.loginDay) << c.json;
        EXPECT_EQ(GameSaveData::Instance()->GetData(GameSaveData::Instance()->BackupKeyOf(kKey)), c.json);
    }
    // In range, nothing is said.
    engine::PreferenceStore::Shared().SetString(kKey, R"({"loginTime":0,"Hints":999999999,"shareTime":31})");
    // The planted values sit on the limits themselves, day 0, day 31 and 999999999, which shows
    // that both ends belong to the range.
    engine::LogCapture log;
    env.Restart();
    user();
    EXPECT_EQ(log.Count("repair"), 0u);
    EXPECT_EQ(record().Hints, Counter::kMax);
}

TEST_F(UserTest, AdditionsSaturateInsteadOfWrappingRound) {
    struct Case { int start, amount, want; };
    // The first case would overflow an int if it were simply added. Sums are held between -kMax
    // and kMax, so the lower limit here is not the 0 that loading enforces.
    for (const Case& c : std::vector<Case>{{std::numeric_limits<int>::max(), 30, Counter::kMax},
                                           {Counter::kMax - 10, 100, Counter::kMax},
                                           {Counter::kMax - 10, 10, Counter::kMax},
                                           {std::numeric_limits<int>::min(), -1, -Counter::kMax},
                                           {7, 30, 37}}) {
        // There is no restart in this loop, as loading would repair the start values and the
        // negative results before they could be compared.
        record().Hints = c.start;
        user().AddUserHints(c.amount);
        EXPECT_EQ(record().Hints, c.want) << c.start << " + " << c.amount;
        record().Shuffle = c.start;
        user().AddUserShuffle(c.amount);
        EXPECT_EQ(record().Shuffle, c.want) << c.start << " + " << c.amount;
    }
    record().shareTimes = std::numeric_limits<int>::max();
    user().SetUserShareTime();
    EXPECT_EQ(record().shareTimes, Counter::kMax);
}

TEST_F(UserTest, OneDamagedMemberCostsOnlyThatMember) {
    engine::PreferenceStore::Shared().SetString(
        kKey, R"({"loginTime":8,"Hints":42,"Theme":3,"Shuffle":"x","dailyEasyTask":{"id":"seven","levelState":1}})");
    engine::LogCapture log;
    env.Restart();
    user();
    EXPECT_EQ(record().Hints, 42);
    EXPECT_EQ(record().Theme, 3);
    EXPECT_EQ(record().loginTime, 8);
    EXPECT_EQ(record().Shuffle, 0);               // the damaged members keep their fresh values
    // The text has five members; loginTime, Hints and Theme can be read, while Shuffle and the
    // task's id are strings where numbers belong.
    EXPECT_TRUE(log.Contains("salvaged 3 of 5"));
    // The text is kept once, as unreadable.
    EXPECT_EQ(GameSaveData::Instance()->BackupKeyOf(kKey), std::string(kKey) + ".unreadable");
    EXPECT_FALSE(GameSaveData::Instance()->Exist(std::string(kKey) + ".repaired"));
}

TEST_F(UserTest, FinishingAMissingTaskIsLoggedAndChangesNothing) {
    // The record has to exist before its text is taken, or the first launch itself would change
    // what is stored.
    user();
    const std::string before = Stored();
    engine::LogCapture log;
    user().FinishHardDailyTaskState();
    EXPECT_TRUE(log.Contains("no daily hard task"));
    EXPECT_EQ(Stored(), before);
}
