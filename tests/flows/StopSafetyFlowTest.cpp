// A stop at the wrong moment loses nothing the player earned: the game is closed (a relaunch) at every
// frame of a confirmed shuffle, while a win's gift is shown, and the back key is pressed at every tenth
// of a second of the last pair's flight.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "board/BoardAutomation.h"
#include "board/SavedBoard.h"
#include "board/UIGame.h"
#include "data/DataStatistics.h"
#include "engine/core/EventBus.h"
#include "flows/ScreenFlow.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"
#include "support/GameProcess.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;
constexpr Define::GameMode kDaily = Define::GameMode::daily;

struct StopSafety : ScreenFlow {
    UIGame& Board() { return game->game(); }
    // The tiles as place and face, in the board's order: of the dump's board, of a stored record.
    static std::vector<std::vector<int>> Faces(const nlohmann::ordered_json& tiles) {
        std::vector<std::vector<int>> out;
        for (const auto& t : tiles) out.push_back({t["layer"], t["row"], t["col"], t["face"]});
        return out;
    }
    static std::vector<std::vector<int>> Faces(const SavedBoard::Record& r) {
        std::vector<std::vector<int>> out;
        for (const auto& t : r.tiles) out.push_back({t.layer, t.row, t.col, t.face});
        return out;
    }
    int Hints() { return User().Hints; }
    // Plays the level on a board of one pair and takes it; returns with the last pair in flight.
    void TakeLastPair(Define::GameMode kind, int number, int level) {
        ASSERT_EQ(BoardAutomation::Play(kind, number, level), "");
        game->Settle();
        game->SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        game->TapTile(0, 4, 2);
        game->TapTile(0, 4, 8);
    }
    // The dialogs left on the canvas.
    std::vector<std::string> Dialogs() { return game->Dump()["dialogs"].get<std::vector<std::string>>(); }
    Define::LevelState State(int mode, int level) {
        return Progress().GetAllDataGameModeList()[mode - 1]->levels[level - 1].levelState;
    }
};
}  // namespace

// From the press of Yes until well after the new deal, a close at any frame keeps a board that either
// still has its shuffle and the old faces, or has spent it and shows the new ones.
TEST_F(StopSafety, AStopAtAnyFrameOfAConfirmedShuffleKeepsTheShuffleOrItsNewFaces) {
    constexpr int kFrames = 70;   // the dialog's close, the wait, the slide-out and the deal, with room
    int spent = 0;
    for (int frame = 0; frame <= kFrames; ++frame) {
        SCOPED_TRACE("closed " + std::to_string(frame) + " frames after Yes");
        BootToHome();
        game->Play(kNormal, 1, 2);
        const auto old = Faces(game->Board()["tiles"]);
        Tap("Canvas/UIGame/BottomBar/Shuffle");
        Settle();
        ASSERT_TRUE(Shown("Canvas/UIShuffle"));
        Tap("Canvas/UIShuffle/Panel/Yes");   // runs one frame
        Step(frame);
        game->Relaunch();
        auto record = SavedBoard::Read();
        ASSERT_TRUE(record.has_value());
        if (record->shuffleCover) {
            ++spent;
            EXPECT_NE(Faces(*record), old) << "the shuffle is spent but the faces are the old ones";
        } else {
            EXPECT_EQ(Faces(*record), old);
        }
    }
    EXPECT_GT(spent, 0) << "the window reaches past the new deal";
}

// Every gift that a dialog shows is credited by the time the dialog is up: closing the game then
// loses none of it, and a replay of the level does not give it again.
TEST_F(StopSafety, AGiftShownIsKeptWhenTheGameClosesUnderItsDialog) {
    struct Case {
        const char* what;
        int gift;
        std::function<void(StopSafety&)> open;   // brings the gift dialog up
        const char* dialog = "Canvas/UITipGetGift";
    };
    auto daily = [](int kind) {
        return [kind](StopSafety& t) {
            DataGameLevelSave* tasks[] = {&*t.User().dailyEasyTask, &*t.User().dailyNormalTask,
                                          &*t.User().dailyHardTask};
            t.TakeLastPair(kDaily, kind, tasks[kind - 1]->id);
        };
    };
    const Case cases[] = {
        {"the first win of a tenth level", 1, [](StopSafety& t) { t.TakeLastPair(kNormal, 2, 20); }},
        {"the easy daily", 3, daily(1)},
        {"the normal daily", 5, daily(2)},
        {"the hard daily", 10, daily(3)},
        {"a rating", 2,
         [](StopSafety& t) {
             t.Control().ShowTipRate(false, nullptr, nullptr);
             t.Control().uiTipRate->StarMark(5);
         }},
        {"a rewarded video", 5, [](StopSafety&) { engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE); },
         "Canvas/UITipGetGiftAds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootToHome();
        const int hints = Hints();
        c.open(*this);
        Settle(3);
        ASSERT_TRUE(Shown(c.dialog));
        game->Relaunch();
        EXPECT_EQ(Hints(), hints + c.gift);
    }
    // The tenth level, won and closed under its gift, then replayed: nothing more.
    BootToHome();
    TakeLastPair(kNormal, 2, 20);
    Settle(3);
    game->Relaunch();
    Settle();
    const int hints = Hints();
    EXPECT_EQ(State(2, 20), Define::LevelState::isFinish);
    TakeLastPair(kNormal, 2, 20);
    Settle(3);
    EXPECT_FALSE(Shown("Canvas/UITipGetGift"));
    EXPECT_EQ(Hints(), hints);
}

// The back key at every tenth of a second from the last pair's tap until its win's dialogs are up: the
// level is won and counted once, no dialog is left above the level select, and Next builds the next
// level on the game screen the player sees.
TEST_F(StopSafety, BackDuringTheLastPairsFlightKeepsTheWinAndLeavesNoDialogBehind) {
    for (int tenth = 0; tenth <= 20; ++tenth) {
        const double when = tenth / 10.0;
        SCOPED_TRACE("back " + std::to_string(when) + " s after the last tap");
        BootToHome();
        TakeLastPair(kNormal, 1, 5);
        Settle(when);
        Back();
        Settle(4);
        EXPECT_EQ(State(1, 5), Define::LevelState::isFinish);
        EXPECT_EQ(DataStatistics::Instance()->winTimes(), 1);
        // Once the result is up, the desktop's back key is its way back to the level select.
        for (const std::string& dialog : Dialogs())
            if (dialog != "Canvas/UIGame" && dialog != "Canvas/UITipScore" &&
                !(dialog == "Canvas/UILevel" && !Shown("Canvas/UIGame")))
                ADD_FAILURE() << dialog << " is open";
        if (!Shown("Canvas/UIGame")) {
            EXPECT_FALSE(Shown("Canvas/UITipScore")) << "the result stays over the level select";
            continue;
        }
        ASSERT_TRUE(Shown("Canvas/UITipScore"));
        Tap("Canvas/UITipScore/Panel/Next");
        Settle(3);
        EXPECT_TRUE(Shown("Canvas/UIGame"));
        EXPECT_EQ(game->Board()["level"], 6);
        EXPECT_FALSE(game->Board()["tiles"].empty());
    }
    // A result dialog over the level select (however it came there) builds no level with its Next.
    BootToHome();
    TakeLastPair(kNormal, 1, 7);
    Settle(4);
    ASSERT_TRUE(Shown("Canvas/UITipScore"));
    Control().uitipscore->Close(false, false, nullptr);
    Board().Close(false, true, nullptr);
    Step();
    Control().ShowTipScore(false, nullptr, nullptr);
    Step();
    Tap("Canvas/UITipScore/Panel/Next");
    Settle(2);
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    EXPECT_TRUE(Board().uiMjList.empty());
    EXPECT_TRUE(log.Contains("no level is built"));
}

// The player's own script through the real binary: the board solved, back 1.2 s later.
TEST_F(StopSafety, BackAfterSolvingKeepsTheWinInTheRealGame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tilestack-stop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameProcess run({"--headless", "--seed", "1", "--date", "2027-02-10", "--data-dir", dir.string(), "--script", "-"});
    auto result = run.Input("step 30\nplay normal 1 5\nwait 4\nsolve\nwait 1.2\nback\nwait 4\ndump\n").Run();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(result.code, 0) << result.err;
    const auto dump = nlohmann::json::parse(result.out.substr(result.out.find('{')));
    EXPECT_EQ(dump["stores"]["DataStatistics"]["wintimes"], 1);
    const auto dialogs = dump["dialogs"].get<std::vector<std::string>>();
    const bool onBoard = std::find(dialogs.begin(), dialogs.end(), "Canvas/UIGame") != dialogs.end();
    const bool result_ = std::find(dialogs.begin(), dialogs.end(), "Canvas/UITipScore") != dialogs.end();
    EXPECT_EQ(onBoard, result_) << dump["dialogs"].dump();
}
