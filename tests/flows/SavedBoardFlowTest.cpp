// A board in progress survives closing the game: it is kept in its own record, offered on the next
// Play, and dropped with a log line when it cannot be that level's board.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/GameSaveData.h"
#include "controller/AutoPlayer.h"
#include "board/SavedBoard.h"
#include "engine/Application.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "flows/ScreenFlow.h"
#include "platform/Device.h"
#include "screens/ScreenStyle.h"

namespace {
constexpr const char* kPrompt = "Canvas/UITipContinue";

struct SavedBoardFlow : ScreenFlow {
    // Takes the first free pair of the board with two taps.
    void MatchOnePair() {
        auto board = game->Board();
        const auto& tiles = board["tiles"];
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j)
                if (tiles[i]["free"] && tiles[j]["free"] && tiles[i]["face"] == tiles[j]["face"]) {
                    game->TapTile(tiles[i]["layer"], tiles[i]["row"], tiles[i]["col"]);
                    game->TapTile(tiles[j]["layer"], tiles[j]["row"], tiles[j]["col"]);
                    Settle(2);
                    return;
                }
        FAIL() << "no free pair";
    }
    // What must come back: every tile with its face, marks and selection, the history, the budget.
    static nlohmann::ordered_json Kept(nlohmann::ordered_json board) {
        return {{"tiles", board["tiles"]}, {"history", board["history"]}, {"redealTimes", board["redealTimes"]},
                {"shuffleCover", board["shuffleCover"]}, {"mode", board["mode"]}, {"level", board["level"]}};
    }
    bool Stored() const { return game->Dump()["stores"].contains(SavedBoard::kSaveName); }
    // From the home screen: Play, and Continue on the prompt it must offer, to the board.
    void ContinueFromPlay() {
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        ASSERT_TRUE(Shown(kPrompt));
        Tap("Canvas/UITipContinue/Panel/Continue");
        Settle(3);
        ASSERT_TRUE(Shown("Canvas/UIGame"));
    }
};
}  // namespace

TEST_F(SavedBoardFlow, ABoardLeftAfterThreeMatchesComesBackAfterARelaunch) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 2);
    for (int i = 0; i < 3; ++i) MatchOnePair();
    game->Tap("Canvas/UIGame/BottomBar/Hint");   // a hint mark
    Settle();
    // An open selection too: the first free tile that is not hinted.
    const auto hinted = game->Board();
    for (const auto& t : hinted["tiles"])
        if (t["free"] && !t["hinted"]) {
            game->TapTile(t["layer"], t["row"], t["col"]);
            break;
        }
    const auto before = Kept(game->Board());
    ASSERT_EQ(before["history"].size(), 4u) << "three pairs and the selection";
    ASSERT_TRUE(Stored()) << "written after the matches";

    game->Relaunch();
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    ASSERT_NO_FATAL_FAILURE(ContinueFromPlay());
    EXPECT_EQ(Kept(game->Board()), before);

    // The history is live: undo lets the selection go and brings the third pair back down.
    game->Tap("Canvas/UIGame/BottomBar/Undo");
    Settle(2);
    const auto undone = game->Board();
    EXPECT_EQ(undone["history"].size(), 2u);
    EXPECT_EQ(undone["tiles"].size(), before["tiles"].size() + 2);
    for (const auto& back : before["history"][2]) {
        UIMahjong* mj = game->Tile(back[0], back[1], back[2]);
        EXPECT_FALSE(mj->isMoving);
        EXPECT_NEAR(mj->gameObject()->transform.anchoredPosition.y, -UIMahjong::kRowStep * mj->mRowindex(), 0.5f)
            << "back on its place";
    }
    // Back out of the level: the way back is the level select's, and a desktop keeps the board left
    // (the simulated phone gives it up: OnThePhoneBackGivesTheBoardUp). Play offers it again.
    const auto left = Kept(game->Board());
    Back();
    Settle(2);
    EXPECT_TRUE(Shown("Canvas/UILevel"));
    ASSERT_TRUE(Stored());
    for (int i = 0; i < 3 && !Shown("Canvas/UIHome"); ++i) {
        Back();
        Settle();
    }
    ASSERT_TRUE(Shown("Canvas/UIHome"));
    ASSERT_NO_FATAL_FAILURE(ContinueFromPlay());
    EXPECT_EQ(Kept(game->Board()), left);
}

TEST_F(SavedBoardFlow, OnThePhoneBackGivesTheBoardUp) {
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    game = std::make_unique<GameHarness>(phone);
    game->Play(Define::GameMode::normal, 1, 2);
    MatchOnePair();
    ASSERT_TRUE(Stored());
    Back();
    Settle(2);
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    EXPECT_FALSE(Stored());
}

// Enter on the prompt to a kept board that takes taps: in a window within one slide of the layers (the
// prompt and the home screen go at once, every layer comes in together); the phone keeps the whole
// opening: the prompt's and the home screen's closing, the pause and each layer after the one below.
TEST_F(SavedBoardFlow, AKeptBoardTakesTapsWithinASlideInAWindowAndAfterTheWholeOpeningOnThePhone) {
    for (const char* device : {"desktop", "android-sim"}) {
        SCOPED_TRACE(device);
        const bool phone = std::string(device) == "android-sim";
        platform::DeviceOptions options;
        options.name = device;
        game = std::make_unique<GameHarness>(options);
        Settle();
        if (Shown("Canvas/UITipDailyLogin")) {
            Tap("Canvas/UITipDailyLogin/Panel/OK");
            Settle();
        }
        game->Play(Define::GameMode::normal, 17, 60);   // 144 tiles in several layers
        Settle(4);
        MatchOnePair();
        // Where the tiles stand on the screen is left out: the phone's bars are not up at the same time.
        const auto placeless = [](nlohmann::ordered_json kept) {
            for (auto& t : kept["tiles"]) t.erase("rect");
            return kept;
        };
        const auto before = placeless(Kept(game->Board()));
        game->Relaunch();
        Settle(3);
        if (Shown("Canvas/UITipDailyLogin")) {
            Tap("Canvas/UITipDailyLogin/Panel/OK");
            Settle();
        }
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        ASSERT_TRUE(Shown(kPrompt));
        engine::Input::QueueKeyDown(engine::KeyCode::Return);
        engine::Input::QueueKeyUp(engine::KeyCode::Return);
        const double pressed = engine::Time::time();
        UIGame& screen = game->game();
        const auto takesTaps = [&] {
            return screen.IsShow() && screen.TakesTileTaps() && screen.IsBoardSettled() && !Shown(kPrompt) &&
                   !Shown("Canvas/UIHome");
        };
        for (int frame = 0; frame < 60 * 10 && !takesTaps(); ++frame) Step();
        ASSERT_TRUE(takesTaps());
        const double took = engine::Time::time() - pressed;
        const int layers = screen.mTotalLayers;
        ASSERT_GE(layers, 3);
        if (phone) {
            // 0.25 s the prompt's closing, 0.2 s the home screen's, 1 s before the lowest layer and 0.2 s
            // for each layer; a few frames for the routines' frame steps.
            const double opening = ScreenStyle::kPopupOpenSeconds + ScreenStyle::kScreenOpenSeconds + 1.0 + 0.2 * layers;
            EXPECT_GE(took, opening);
            EXPECT_LE(took, opening + 6.0 / 60);
        } else {
            EXPECT_LE(took, 0.3);
        }
        // The board is the kept one, and Enter on the prompt did nothing on it.
        EXPECT_TRUE(placeless(Kept(game->Board())) == before);
        EXPECT_TRUE(game->Board()["focus"].is_null());
        // And it takes a tap: the first free tile is selected.
        for (const auto& t : game->Board()["tiles"])
            if (t["free"] && !t["selected"]) {
                game->TapTile(t["layer"], t["row"], t["col"]);
                EXPECT_EQ(game->Board()["history"].size(), before["history"].size() + 1) << "an open selection";
                break;
            }
        game.reset();
    }
}

TEST_F(SavedBoardFlow, NewGameDealsAfreshAndForgetsTheBoard) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 2);
    MatchOnePair();
    const auto left = game->Board();
    game->Relaunch();
    Settle();
    Tap("Canvas/UIHome/Content/Daily");   // another kind: no prompt
    Settle();
    EXPECT_FALSE(Shown(kPrompt));
    Back();
    Settle();
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    ASSERT_TRUE(Shown(kPrompt));
    Tap("Canvas/UITipContinue/Panel/NewGame");
    Settle();
    EXPECT_TRUE(Shown("Canvas/UIMenu")) << "the usual path";
    EXPECT_FALSE(Stored());
    game->Play(Define::GameMode::normal, 1, 2);
    EXPECT_EQ(game->Board()["history"].size(), 0u) << "a fresh deal";
    EXPECT_EQ(game->Board()["tiles"].size(), left["tiles"].size() + 2);
}

TEST_F(SavedBoardFlow, AWonLevelClearsTheRecord) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 2);
    MatchOnePair();
    ASSERT_TRUE(Stored());
    ASSERT_TRUE(AutoPlayer::Solve(game->game(), [] { engine::Application::RunFrame(); }).cleared);
    Settle(2);
    EXPECT_TRUE(game->Board()["won"]);
    EXPECT_FALSE(Stored());
}

// Each damage to a stored record: no prompt, the usual path, a log line, and the record gone.
TEST_F(SavedBoardFlow, ADamagedOrMismatchedRecordIsDroppedWithALogLine) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 2);
    MatchOnePair();
    const std::string good = game->Dump()["stores"][SavedBoard::kSaveName].dump();
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* logged;
        const char* button = "Play";
        const char* usual = "Canvas/UIMenu";
    };
    const Case cases[] = {
        {"not JSON", nullptr, "SavedBoard: unreadable text"},
        {"a tile off the layout", [](nlohmann::json& r) { r["tiles"][0]["layer"] = 8; r["tiles"][0]["row"] = 15; }, "no tile of the layout"},
        {"an odd face count", [](nlohmann::json& r) { r["tiles"][0]["face"] = 40; }, "is there"},
        {"a tile twice", [](nlohmann::json& r) { r["tiles"][1] = r["tiles"][0]; }, "two tiles at"},
        {"tiles missing", [](nlohmann::json& r) { r["history"] = nlohmann::json::array(); }, "tiles of the layout are missing"},
        {"another level's board", [](nlohmann::json& r) { r["level"] = 3; }, "is dropped"},
        {"a pair of two faces", [](nlohmann::json& r) { r["history"][0][1]["face"] = 41; r["tiles"][0]["face"] = 41; },
         "two faces"},
        {"no such level", [](nlohmann::json& r) { r["mode"] = 21; }, "no such level"},
        {"a daily of another day", [](nlohmann::json& r) { r["kind"] = 1; r["mode"] = 1; r["level"] = 77; },
         "not today's unfinished challenge", "Daily", "Canvas/UIDaily"},
        {"a kind never played", [](nlohmann::json& r) { r["kind"] = 2; }, "a kind of game that is not played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "{not json";
        if (c.damage) {
            auto record = nlohmann::json::parse(good);
            c.damage(record);
            text = record.dump();
        }
        game->Relaunch();
        engine::PreferenceStore::Shared().SetString(SavedBoard::kSaveName, text);
        Settle();
        log.Clear();
        Tap(std::string("Canvas/UIHome/Content/") + c.button);
        Settle();
        EXPECT_FALSE(Shown(kPrompt));
        EXPECT_TRUE(Shown(c.usual));
        EXPECT_TRUE(log.Contains(c.logged)) << text;
        EXPECT_FALSE(Stored());
    }
}

// A daily is offered by Daily, answered here with Enter, and leads back to the daily screen.
TEST_F(SavedBoardFlow, ADailyBoardIsOfferedByDailyAndNotByPlay) {
    BootToHome();
    const int task = User().dailyEasyTask->id;
    game->Play(Define::GameMode::daily, 1, task);
    MatchOnePair();
    const auto before = Kept(game->Board());
    game->Relaunch();
    Settle();
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    EXPECT_FALSE(Shown(kPrompt));
    Back();
    Settle();
    ASSERT_TRUE(Shown("Canvas/UIHome"));
    Tap("Canvas/UIHome/Content/Daily");
    Settle();
    ASSERT_TRUE(Shown(kPrompt));
    engine::Input::QueueKeyDown(engine::KeyCode::Return);
    Step();
    Settle(3);
    ASSERT_TRUE(Shown("Canvas/UIGame"));
    EXPECT_EQ(game->Board()["kind"], "daily");
    EXPECT_EQ(Kept(game->Board()), before);
    Back();
    Settle(2);
    EXPECT_TRUE(Shown("Canvas/UIDaily"));
    EXPECT_TRUE(Stored()) << "a desktop keeps the board left";
}

// The record follows the board without a quit: after a match, an undo and a shuffle.
TEST_F(SavedBoardFlow, TheRecordIsWrittenAfterEveryMatchUndoAndShuffle) {
    BootToHome();
    game->Play(Define::GameMode::normal, 1, 2);
    EXPECT_FALSE(Stored()) << "a fresh deal is written with its first change";
    auto record = [&] { return game->Dump()["stores"][SavedBoard::kSaveName]; };
    auto faces = [](const nlohmann::ordered_json& tiles) {
        std::vector<int> list;
        for (const auto& t : tiles) list.push_back(t["face"]);
        return list;
    };
    MatchOnePair();
    EXPECT_EQ(record()["history"].size(), 1u);
    game->Tap("Canvas/UIGame/BottomBar/Undo");
    Settle();
    EXPECT_EQ(record()["history"].size(), 0u);
    EXPECT_EQ(record()["tiles"].size(), game->Board()["tiles"].size());
    game->Tap("Canvas/UIGame/BottomBar/Shuffle");
    Settle();
    Tap("Canvas/UIShuffle/Panel/Yes");
    Settle(4);
    EXPECT_EQ(record()["shuffleCover"], true);
    EXPECT_EQ(faces(record()["tiles"]), faces(game->Board()["tiles"])) << "the faces of the new deal";
}

// A restart replaces the kept board the moment its new deal is on the screen. At every frame from the
// press, what a kill would leave on disk is either the board before the press with its time (the
// restart not yet dealt) or the board on the screen with the time from zero; relaunched from what is on
// disk then, Continue brings back the restarted board. The Restart button and Ctrl+R alike.
TEST_F(SavedBoardFlow, AKillAfterARestartContinuesTheRestartedBoardFromZero) {
    constexpr int kFrames = 90;   // the layers' slide-out, the new deal and its slide-in, with room
    auto places = [](const nlohmann::ordered_json& tiles) {
        std::vector<std::vector<int>> out;
        for (const auto& t : tiles) out.push_back({t["layer"], t["row"], t["col"], t["face"]});
        return out;
    };
    auto recorded = [](const SavedBoard::Record& r) {
        std::vector<std::vector<int>> out;
        for (const auto& t : r.tiles) out.push_back({t.layer, t.row, t.col, t.face});
        return out;
    };
    const std::function<void()> restarts[] = {
        [&] { Tap("Canvas/UIGame/BottomBar/RestartGroup/Restart"); },
        [&] {
            engine::Input::QueueKeyDown(engine::KeyCode::R, engine::KeyMod::kCtrl);
            engine::Input::QueueKeyUp(engine::KeyCode::R);
            Step();
        },
    };
    for (const auto& restart : restarts) {
        BootToHome();
        game->Play(Define::GameMode::normal, 1, 2);
        MatchOnePair();
        MatchOnePair();
        Settle(6);
        MatchOnePair();   // the time kept with it is past 6 seconds
        const std::optional<SavedBoard::Record> old = SavedBoard::Read();
        ASSERT_TRUE(old && old->history.size() == 3u);
        const std::optional<double> oldTime = SavedBoard::ReadElapsed(*old);
        ASSERT_TRUE(oldTime && *oldTime > 6.0);

        restart();
        // Pairs were taken: the restart asks first, and Enter answers.
        ASSERT_TRUE(Shown("Canvas/UITipRestart"));
        engine::Input::QueueKeyDown(engine::KeyCode::Return, engine::KeyMod::kNone);
        engine::Input::QueueKeyUp(engine::KeyCode::Return);
        Step();
        bool dealt = false;
        for (int frame = 0; frame <= kFrames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " after the restart");
            const auto board = game->Board();
            const std::optional<SavedBoard::Record> onDisk = SavedBoard::Read();
            ASSERT_TRUE(onDisk.has_value()) << "a kill now would leave no board to continue";
            const std::optional<double> time = SavedBoard::ReadElapsed(*onDisk);
            if (board["history"].empty()) {
                dealt = true;
                EXPECT_TRUE(onDisk->history.empty()) << "the pairs taken before the restart are still kept";
                EXPECT_EQ(recorded(*onDisk), places(board["tiles"]));
                EXPECT_TRUE(time && *time < 2.0) << "the time before the restart is still kept";
            } else {
                ASSERT_FALSE(dealt) << "the old board came back";
                EXPECT_EQ(recorded(*onDisk), recorded(*old));
                EXPECT_TRUE(time && *time == *oldTime);
            }
            Step();
        }
        ASSERT_TRUE(dealt);
        Settle(3);   // the layers at rest, where a continued board's tiles stand
        const auto restarted = Kept(game->Board());

        // Killed here: the relaunch finds the store as it is now.
        engine::PreferenceStore& store = engine::PreferenceStore::Shared();
        const std::optional<std::string> boardText = store.GetString(SavedBoard::kSaveName);
        const std::optional<std::string> timeText = store.GetString(SavedBoard::kTimeName);
        ASSERT_TRUE(boardText && timeText);
        game->Relaunch();
        store.SetString(SavedBoard::kSaveName, *boardText);
        store.SetString(SavedBoard::kTimeName, *timeText);
        Settle();
        ASSERT_NO_FATAL_FAILURE(ContinueFromPlay());
        EXPECT_EQ(Kept(game->Board()), restarted);
        EXPECT_LT(game->Board()["elapsed"].get<double>(), 5.0) << "the clock from zero, plus the moment since";
    }
}
