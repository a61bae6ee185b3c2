// What a win earns: gifts, progress, the daily task and the order of the dialogs.
#include <gtest/gtest.h>

#include "board/LevelEnd.h"

namespace {
using Dialog = LevelEnd::Dialog;
using Task = LevelEnd::DailyTask;
// Feeds a table of wins to LevelEnd::Of and compares each outcome with the expected gift, daily
// task, dialogs and star count. A normal win can add a star, earn a hint and announce a new mode,
// while a daily win pays by the name of its difficulty and leaves the stars alone. Flags that
// depend only on the kind of game are checked in the loop, outside the table.
constexpr auto kNormal = Define::GameMode::normal;
constexpr auto kDaily = Define::GameMode::daily;
// Keyed by star count: a first win at 11 stars ends on 12 and finds "2.Intermediate".
const std::map<int, std::string> kModeDic = {{12, "2.Intermediate"}, {40, "3.Regular"}};
}  // namespace

TEST(LevelEnd, EveryWinByTheTable) {
    struct Case {
        const char* what;
        LevelEnd::Win win;
        bool hasGift;
        int hints;
        const char* text;
        Task task;
        // Compared as a vector, so the order in which the dialogs appear counts as well as their
        // presence.
        std::vector<Dialog> dialogs;
        int starsAfter;
    };
    const char* gift = "Congratulations!\nGot a gift!";
    const char* done = "Congratulations!\nCompleted the Daily level!";
    // Levels 20 and 60 earn a hint on the first win, levels 1, 5 and 12 do not. A daily won before
    // still has a gift dialog, with other text and 0 hints.
    const Case cases[] = {
        {"level 20, first win", {kNormal, "1.Novice", 20, false, 5, &kModeDic}, true, 1, gift, Task::none,
         {Dialog::gift, Dialog::rate, Dialog::score}, 6},
        {"level 20 again", {kNormal, "1.Novice", 20, true, 5, &kModeDic}, false, 0, "", Task::none,
         {Dialog::rate, Dialog::score}, 5},
        {"level 60, first win", {kNormal, "3.Regular", 60, false, 0, &kModeDic}, true, 1, gift, Task::none,
         {Dialog::gift, Dialog::rate, Dialog::score}, 1},
        {"level 5", {kNormal, "1.Novice", 5, false, 0, &kModeDic}, false, 0, "", Task::none,
         {Dialog::rate, Dialog::score}, 1},
        {"level 1, no mode dictionary", {kNormal, "1.Novice", 1, false, 0, nullptr}, false, 0, "", Task::none,
         {Dialog::rate, Dialog::score}, 1},
        {"a first win that reaches 12 stars", {kNormal, "1.Novice", 12, false, 11, &kModeDic}, false, 0, "", Task::none,
         {Dialog::rate, Dialog::score, Dialog::newMode}, 12},
        {"a repeated win at 12 stars shows the notice again", {kNormal, "1.Novice", 3, true, 12, &kModeDic}, false, 0, "",
         Task::none, {Dialog::rate, Dialog::score, Dialog::newMode}, 12},
        {"daily easy", {kDaily, "DailyEasy", 4, false, 0, nullptr}, true, 3, gift, Task::easy, {Dialog::gift}, 0},
        {"daily normal", {kDaily, "DailyNormal", 61, false, 0, nullptr}, true, 5, gift, Task::normal, {Dialog::gift}, 0},
        {"daily hard", {kDaily, "DailyHard", 120, false, 0, nullptr}, true, 10, gift, Task::hard, {Dialog::gift}, 0},
        {"a daily already won", {kDaily, "DailyHard", 120, true, 0, nullptr}, true, 0, done, Task::none, {Dialog::gift}, 0},
        {"a daily of another name", {kDaily, "Daily", 1, false, 0, nullptr}, false, 0, "", Task::none, {}, 0},
    };
    for (const Case& c : cases) {
        const LevelEnd::Outcome out = LevelEnd::Of(c.win);
        EXPECT_EQ(out.hasGift, c.hasGift) << c.what;
        EXPECT_EQ(out.gift.hints, c.hints) << c.what;
        EXPECT_EQ(out.gift.text, c.text) << c.what;
        EXPECT_EQ(out.finishTask, c.task) << c.what;
        EXPECT_EQ(out.dialogs, c.dialogs) << c.what;
        EXPECT_EQ(out.starsAfter, c.starsAfter) << c.what;
        // These follow the kind alone: a repeated normal win is still reported, and a daily with
        // no gift still has giftClosesScreen set.
        const bool daily = c.win.kind == kDaily;
        EXPECT_EQ(out.reportFinish, !daily) << c.what;
        EXPECT_EQ(out.markFinished, !daily) << c.what;
        EXPECT_EQ(out.giftClosesScreen, daily) << c.what;
    }
    // The indexes follow the table's order, so a row inserted above them shifts what is tested.
    // Row 5 ends on 12 stars, a key of the dictionary; row 0 ends on 6, which is not.
    EXPECT_EQ(LevelEnd::Of(cases[5].win).unlockMode, "2.Intermediate");
    EXPECT_EQ(LevelEnd::Of(cases[0].win).unlockMode, "");
}
