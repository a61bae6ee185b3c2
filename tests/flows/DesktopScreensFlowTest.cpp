// The desktop's additions to the screens: the statistics view and its dump section, the how-to-play
// guide and when it opens, the home's video button, and the level select's best times and next level.
// The simulated phone keeps its screens as they are.
#include <gtest/gtest.h>

#include <set>

#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "data/DataBestTimes.h"
#include "data/DataGuide.h"
#include "data/DataLoginStreak.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "flows/ScreenFlow.h"
#include "screens/UIGuide.h"
#include "screens/UIStatistics.h"
#include "support/GameProcess.h"

namespace {
constexpr const char* kGuide = "Canvas/UIGuide";
constexpr const char* kStats = "Canvas/UIStatistics";
// The trailing slash lets a test append a level's own path directly, as in "Level1/Visual/Best".
constexpr const char* kLevelPage = "Canvas/UILevel/Content/Pager/Strip/Page1/";

// The desktop fixture adds board, dialog and label helpers to the shared screen flow. The guide's
// asked-for flag is set through a static call and not through the game object, so TearDown clears
// it; left on, it would make the guide due in a later headless test that expects it to stay shut.
struct DesktopScreensFlowTest : ScreenFlow {
    void TearDown() override { UIGuide::SetAskedFor(false); }
    // Plays the level on a board of one pair and matches it.
    void Win(int mode, int level) {
        game->Play(Define::GameMode::normal, mode, level);
        // The level's own deal is replaced by two loose tiles with the same face, 3, in one row at
        // columns 2 and 8, so two taps clear the board whatever was dealt.
        game->SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        game->TapTile(0, 4, 2);
        game->TapTile(0, 4, 8);
        // The win may come some frames after the second tap. The loop stops at the first frame
        // that shows it, and the cap of 200 keeps a win that never comes from hanging the test;
        // the assertion below then reports it.
        for (int i = 0; i < 200 && !game->game().mWin; ++i) Step();
        ASSERT_TRUE(game->game().mWin);
        Settle(3);
    }
    std::string Text(const std::string& path) const {
        engine::GameObject* object = game->Find(path);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    void CloseAll() {
        // The screen itself is an entry in the dump's dialogs, so stopping at one leaves it
        // standing and backs out only of what lies over it. At most four presses are made, so a
        // dialog that ignores the back key cannot hang the test.
        for (int i = 0; i < 4 && game->Dump()["dialogs"].size() > 1; ++i) {
            Back();
            Settle();
        }
    }
    void OpenOptions() {
        Tap("Canvas/UIHome/Content/Options");
        Settle();
        ASSERT_TRUE(Shown("Canvas/UIOption"));
    }
    // The level select of the first mode, as the mode menu opens it.
    void OpenLevelSelect() {
        // The mode is set before the call because ShowLevel is not told here which mode to show.
        Control().mPresentMode = Progress().GetAllDataGameModeList()[0];
        Control().ShowLevel(false, nullptr, nullptr);
        Settle();
        ASSERT_TRUE(Shown("Canvas/UILevel"));
    }
};

// The phone's world: the simulated device with its own ad manager.
struct PhoneScreensFlowTest : ::testing::Test {
    // The harness is built in SetUp with the phone's options and not taken from the desktop
    // fixture, so these tests use the harness's own calls, such as Advance, in place of the Settle
    // and Shown helpers.
    std::unique_ptr<GameHarness> game;
    void SetUp() override {
        platform::DeviceOptions phone;
        phone.name = "android-sim";
        game = std::make_unique<GameHarness>(phone);
        game->Advance(1);
        // The tap is made only if the login reward is up, and the second Advance gives it time to
        // close before home is checked.
        if (game->IsActive("Canvas/UITipDailyLogin")) game->Tap("Canvas/UITipDailyLogin/Panel/OK");
        game->Advance(1);
        ASSERT_TRUE(game->IsActive("Canvas/UIHome"));
    }
};
}  // namespace

// Three starts and two wins are set up, then the same figures are read twice, first from the dump
// and then from the labels of the statistics view.
TEST_F(DesktopScreensFlowTest, TheStatsSectionAndTheViewGiveTheSameFigures) {
    BootToHome();
    nlohmann::ordered_json stats = game->Dump()["stats"];
    EXPECT_EQ(stats["started"], 0);
    EXPECT_TRUE(stats["winRate"].is_null());   // no game yet: no rate
    EXPECT_EQ(stats["streak"], 1);            // this day counts
    Win(1, 1);
    CloseAll();
    Win(1, 2);
    CloseAll();
    game->Play(Define::GameMode::normal, 1, 3);   // started, not won
    CloseAll();
    // The two wins kept their times (a few seconds each); a slower time does not replace one.
    DataBestTimes::Instance()->Offer("normal-1-1", 142);
    // The key of a daily board carries its difficulty and board number: "daily-3-45" must show in
    // the view as "Daily Hard  Board 45".
    DataBestTimes::Instance()->Offer("daily-3-45", 301);

    // The dump is a snapshot held by value, so it has to be taken again to see the games played
    // since.
    stats = game->Dump()["stats"];
    EXPECT_EQ(stats["shown"], false);
    EXPECT_EQ(stats["started"], 3);
    EXPECT_EQ(stats["won"], 2);
    // Two wins in three starts are 66.67 percent, given as the whole number 67.
    EXPECT_EQ(stats["winRate"], 67);
    EXPECT_EQ(stats["streak"], 1);
    EXPECT_EQ(stats["longestStreak"], 1);
    ASSERT_EQ(stats["best"].size(), 3u);
    // Which of the two wins was faster is not fixed, so their keys are compared as a set. Only the
    // daily board's 301 seconds have a sure place, the last.
    std::set<std::string> wins;
    for (int i = 0; i < 2; ++i) {
        wins.insert(stats["best"][i]["level"].get<std::string>());
        // Level 1 was also offered 142 seconds. A value under 60 shows that the offer did not
        // replace the win's own time.
        EXPECT_LT(stats["best"][i]["seconds"].get<int>(), 60) << "a win's own time, not the slower offer";
    }
    EXPECT_EQ(wins, (std::set<std::string>{"normal-1-1", "normal-1-2"}));
    EXPECT_LE(stats["best"][0]["seconds"], stats["best"][1]["seconds"]);   // fastest first
    EXPECT_EQ(stats["best"][2], nlohmann::ordered_json::parse(R"({"level":"daily-3-45","seconds":301})"));
    // The view's first row depends on which win was faster, so the expected label and time are
    // derived from the dump's first entry.
    const std::string fastest = stats["best"][0]["level"] == "normal-1-1" ? "Adorable  Level 1" : "Adorable  Level 2";
    const std::string fastestTime = DataBestTimes::FormatTime(stats["best"][0]["seconds"].get<int>());

    Control().ShowOption(true, nullptr, nullptr);   // over whatever screen is up
    Settle();
    Tap("Canvas/UIOption/Panel/Statistics");
    Settle();
    ASSERT_TRUE(Shown(kStats));
    EXPECT_EQ(game->Dump()["stats"]["shown"], true);
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/Started"), "3");
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/Won"), "2");
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/WinRate"), "67 %");
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/Streak"), "1 day");
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/BestLevel1"), fastest);
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/BestTime1"), fastestTime);
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/BestLevel3"), "Daily Hard  Board 45");
    // Three times are kept, so the fourth row is there but blank, and the note for an empty list
    // stays hidden.
    EXPECT_EQ(Text("Canvas/UIStatistics/Panel/BestTime4"), "");
    EXPECT_FALSE(Shown("Canvas/UIStatistics/Panel/NoBest"));
    Back();   // the back key closes it
    Settle();
    EXPECT_FALSE(Shown(kStats));
}

// Each relaunch on a new date stands for another day on which home is seen. 30 and 31 December and
// 1 January make a run of 3, so the count must carry over the end of the year.
TEST_F(DesktopScreensFlowTest, TheRunOfDaysFollowsTheDaysTheHomeScreenIsSeen) {
    BootToHome({2026, 12, 30});
    game->env().SetDate({2026, 12, 31});
    game->Relaunch();
    Settle();
    game->env().SetDate({2027, 1, 1});
    game->Relaunch();
    Settle();
    EXPECT_EQ(game->Dump()["stats"]["streak"], 3);
    // The days from 2 to 4 January are missed, so the run starts again at 1 while the longest run
    // keeps its 3.
    game->env().SetDate({2027, 1, 5});
    game->Relaunch();
    Settle();
    EXPECT_EQ(game->Dump()["stats"]["streak"], 1);
    EXPECT_EQ(game->Dump()["stats"]["longestStreak"], 3);
}

TEST_F(DesktopScreensFlowTest, TheGuideNeverOpensByItselfInAHeadlessRunThatDidNotAskForIt) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 1);
    EXPECT_FALSE(UIGuide::ShowOnFirstLevelIfDue());
    Settle();
    EXPECT_FALSE(Shown(kGuide));
    // A refused opening must not count as a closing, or the guide would never come up once it is
    // asked for.
    EXPECT_FALSE(DataGuide::Instance()->ClosedOnce());

    // Asked for, it opens on the first level until it has been closed once, also after a relaunch.
    UIGuide::SetAskedFor(true);
    EXPECT_TRUE(UIGuide::ShowOnFirstLevelIfDue());
    Settle();
    ASSERT_TRUE(Shown(kGuide));
    EXPECT_FALSE(UIGuide::ShowOnFirstLevelIfDue());   // already open
    // The tap turns from the rules page to the keys page inside the same dialog. The back key
    // below is thus pressed on the second page and must close the whole guide, not turn back a
    // page.
    Tap("Canvas/UIGuide/Panel/Rules/Keys");
    EXPECT_TRUE(Shown("Canvas/UIGuide/Panel/Keys"));
    EXPECT_FALSE(Shown("Canvas/UIGuide/Panel/Rules"));
    Back();
    Settle();
    EXPECT_FALSE(Shown(kGuide));
    EXPECT_TRUE(Shown("Canvas/UIGame"));   // the back key closed the guide, not the board
    EXPECT_TRUE(DataGuide::Instance()->ClosedOnce());
    // The guide is still asked for at this point and the first level is still up, so what holds it
    // back is the mark that it was closed once.
    EXPECT_FALSE(UIGuide::ShowOnFirstLevelIfDue());
    game->Relaunch();
    Settle();
    EXPECT_FALSE(UIGuide::ShowOnFirstLevelIfDue());
    EXPECT_FALSE(Shown(kGuide));
}

TEST_F(DesktopScreensFlowTest, TheAutomaticOpeningIsTheDesktopWindowsOnly) {
    // The first four flags stand in the order of IsDue's parameters, and the last is the expected
    // answer. Passing them in lets a headless test check the rule for a real window too. For
    // example, false, true, true, false is a headless desktop run that asked and has not closed
    // the guide, so it is due; on the phone even asking does not help.
    struct Case { bool phone, headless, asked, closed, due; };
    for (const Case& c : {Case{false, false, false, false, true}, Case{false, false, false, true, false},
                          Case{false, true, false, false, false}, Case{false, true, true, false, true},
                          Case{true, false, false, false, false}, Case{true, true, true, false, false}})
        EXPECT_EQ(UIGuide::IsDue(c.phone, c.headless, c.asked, c.closed), c.due)
            << c.phone << c.headless << c.asked << c.closed;
}

TEST_F(DesktopScreensFlowTest, HelpInTheOptionsOpensTheGuideAgainAfterItWasClosed) {
    BootToHome();
    // The guide is marked as closed beforehand, so this opening can only come from the Help button
    // and not from the first-level rule.
    DataGuide::Instance()->SetClosed();
    OpenOptions();
    Tap("Canvas/UIOption/Panel/Help");
    Settle();
    ASSERT_TRUE(Shown(kGuide));
    EXPECT_TRUE(Shown("Canvas/UIGuide/Panel/Rules"));   // from its first page
    Tap("Canvas/UIGuide/Panel/Rules/Skip");
    Settle();
    EXPECT_FALSE(Shown(kGuide));
    // Skip closes only the guide, and the options it was opened from are still up beneath it.
    EXPECT_TRUE(Shown("Canvas/UIOption"));
}

TEST_F(DesktopScreensFlowTest, F1OpensTheGuideOnAnyScreen) {
    BootToHome();
    const auto f1 = *engine::Input::ParseChord("f1");
    // The first round presses the key at home, the second on a board. Skip at the end of each
    // round closes the guide, so the next one starts without it.
    for (bool onBoard : {false, true}) {
        if (onBoard) game->Play(Define::GameMode::normal, 1, 1);
        engine::Input::QueueKeyDown(f1.key, f1.mods);
        Step(2);
        Settle();
        ASSERT_TRUE(Shown(kGuide)) << onBoard;
        engine::Input::QueueKeyDown(f1.key, f1.mods);   // once open, the key does nothing more
        Step(2);
        EXPECT_TRUE(Shown(kGuide));
        Tap("Canvas/UIGuide/Panel/Rules/Skip");
        Settle();
        EXPECT_FALSE(Shown(kGuide));
    }
}

TEST_F(DesktopScreensFlowTest, TheLevelSelectShowsBestTimesAndTheNextLevel) {
    BootToHome();
    FinishLevels("Adorable", 2);
    // Only level 1 is given a time, though two levels are finished, so level 2 shows that a
    // finished level without a time gets no best-time mark.
    DataBestTimes::Instance()->Offer("normal-1-1", 142);
    OpenLevelSelect();
    EXPECT_TRUE(Shown(std::string(kLevelPage) + "Level1/Visual/Best"));
    // 142 seconds are 2 minutes and 22 seconds.
    EXPECT_EQ(Text(std::string(kLevelPage) + "Level1/Visual/Best/Time"), "2:22");
    EXPECT_FALSE(Shown(std::string(kLevelPage) + "Level2/Visual/Best"));   // finished without a time
    // Levels 1 and 2 are finished, so the mark belongs on level 3, the first one still open, and
    // on none of the other three checked.
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(Shown(std::string(kLevelPage) + "Level" + std::to_string(level) + "/Visual/Next"), level == 3) << level;
}

TEST_F(DesktopScreensFlowTest, TheHomesVideoButtonIsLeftOutWhereNoVideoCanCome) {
    // The desktop's own ad manager, no stand-in: no network can bring a video.
    GameHarness desktop;
    desktop.Advance(1);
    if (desktop.IsActive("Canvas/UITipDailyLogin")) desktop.Tap("Canvas/UITipDailyLogin/Panel/OK");
    desktop.Advance(1);
    ASSERT_TRUE(desktop.IsActive("Canvas/UIHome"));
    EXPECT_FALSE(desktop.IsActive("Canvas/UIHome/Content/Video"));
    EXPECT_FALSE(desktop.IsActive("Canvas/UIHome/Content/VideoLabel"));
    EXPECT_TRUE(desktop.IsActive("Canvas/UIHome/Content/Options"));
    // With the video button gone, Options sits at offset 0; on the phone, where both are shown,
    // its offset is above 0.
    EXPECT_EQ(desktop.Find("Canvas/UIHome/Content/Options")->transform.anchoredPosition.x, 0.f);
}

TEST_F(PhoneScreensFlowTest, ThePhoneKeepsItsVideoButtonOptionsAndLevelSelect) {
    EXPECT_TRUE(game->IsActive("Canvas/UIHome/Content/Video"));
    EXPECT_TRUE(game->IsActive("Canvas/UIHome/Content/VideoLabel"));
    EXPECT_GT(game->Find("Canvas/UIHome/Content/Options")->transform.anchoredPosition.x, 0.f);
    game->Tap("Canvas/UIHome/Content/Options");
    game->Advance(1);
    ASSERT_TRUE(game->IsActive("Canvas/UIOption"));
    EXPECT_FALSE(game->IsActive("Canvas/UIOption/Panel/Statistics"));
    EXPECT_FALSE(game->IsActive("Canvas/UIOption/Panel/Help"));
    game->Back();
    game->Advance(1);

    DataGameProgress& progress = *DataGameProgress::Instance();
    // Level 1 is finished and timed as in the desktop's level select test, where such a level
    // shows its best time and the first unfinished one the next mark. Their absence below is
    // therefore the phone's doing and not a lack of data.
    progress.SetGameModeLevelState("Adorable", 1, Define::LevelState::isFinish);
    DataBestTimes::Instance()->Offer("normal-1-1", 142);
    game->control().mPresentMode = progress.GetAllDataGameModeList()[0];
    game->control().ShowLevel(false, nullptr, nullptr);
    game->Advance(1);
    ASSERT_TRUE(game->IsActive("Canvas/UILevel"));
    EXPECT_FALSE(game->IsActive(std::string(kLevelPage) + "Level1/Visual/Best"));
    EXPECT_FALSE(game->IsActive(std::string(kLevelPage) + "Level2/Visual/Next"));
    // Nor does the guide open by itself there.
    EXPECT_FALSE(UIGuide::ShowOnFirstLevelIfDue());
}

// The real game opening a level: the guide comes up by itself only where it is due, and once closed it
// stays closed on the next level and the next start.
TEST(GuideOnTheFirstLevel, OpensWhereDueAndNotAgainOnceClosed) {
    // The process id keeps test processes that run at the same time out of each other's folders,
    // and the removal below clears what an earlier process with the same id may have left.
    const auto root = std::filesystem::temp_directory_path() / ("tilestack-guide-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // Each call starts a new game process with a fixed seed and date. The folder name decides what
    // it remembers: runs with the same name share their saved data, runs with different names
    // start apart.
    auto run = [&](const std::string& folder, std::vector<std::string> more, const std::string& script) {
        std::vector<std::string> args{"--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir",
                                      (root / folder).string(), "--script", "-"};
        args.insert(args.end(), more.begin(), more.end());
        GameProcess game(args);
        return game.Input(script).Run();
    };
    const std::string open = "step 30\nplay normal 1 1\nwait 2\n";
    // The whole list is compared, in order, so this line also checks that the guide comes after
    // the board and that no other dialog is up.
    const std::string withGuide = "expect json /dialogs [\"Canvas/UIGame\", \"Canvas/UIGuide\"]\n";
    const std::string withoutGuide = "expect json /dialogs [\"Canvas/UIGame\"]\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool opens;
    };
    const Case cases[] = {
        {"headless, not asked", {}, false},
        {"headless, asked", {"--guide"}, true},
        {"the simulated phone, asked", {"--guide", "--device", "android-sim"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's description doubles as its folder name, so no case sees the data of another.
        const auto result = run(c.what, c.args, open + (c.opens ? withGuide : withoutGuide));
        EXPECT_EQ(result.code, 0) << result.out << result.err;
    }
    // Closed with the back key: not again on the next level, nor after a restart of the game.
    auto closed = run("closed", {"--guide"}, open + withGuide + "back\nwait 1\n" + withoutGuide +
                                                 "back\nwait 1\nplay normal 1 2\nwait 2\n" + withoutGuide);
    EXPECT_EQ(closed.code, 0) << closed.out << closed.err;
    // This run reuses the folder "closed" and asks for the guide again on the first level, so only
    // the mark saved by the process before it can keep the guide shut.
    auto again = run("closed", {"--guide"}, open + withoutGuide);
    EXPECT_EQ(again.code, 0) << again.out << again.err;
    std::filesystem::remove_all(root);
}
