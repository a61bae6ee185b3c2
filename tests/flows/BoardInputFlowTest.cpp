// The board's input as a player gives it: the keyboard focus after a match, and the automation's
// commands that stand for a tap, a key or a button, which act only where that input would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controller/BoardAutomation.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "engine/input/Input.h"
#include "flows/ScreenFlow.h"
#include "screens/UIOption.h"

namespace {
struct BoardInput : ScreenFlow {
    void SetUp() override {
        BootToHome();
        game->Play(Define::GameMode::normal, 1, 1);
    }
    UIGame& Board() { return game->game(); }
    void Press(engine::KeyCode key) {
        engine::Input::QueueKeyDown(key);
        engine::Input::QueueKeyUp(key);
        Step();
    }
    void FocusOn(TilePos p) { ASSERT_EQ(BoardAutomation::FocusOn(p.layer, p.row, p.column), ""); }
    UIMahjong* At(TilePos p) { return game->Tile(p.layer, p.row, p.column); }
};
}  // namespace

// Four loose tiles, two pairs: A and B show face 3, C and D face 5. B's nearest free tile is C, A's is D.
TEST_F(BoardInput, AfterAMatchTheFocusMovesAtOnceToTheFreeTileNearestTheFocusedOne) {
    constexpr TilePos kA{0, 4, 2}, kB{0, 4, 10}, kC{0, 4, 14}, kD{0, 8, 2};
    struct Case {
        const char* name;
        TilePos focused;    // the tile the focus frames when the pair is completed
        bool secondByKey;   // the pair's second tile is taken with Enter (else by a tap)
        TilePos next;       // where the focus goes
    };
    for (Case c : {Case{"second tile by Enter", kB, true, kC}, Case{"first tile focused, second tapped", kA, false, kD}}) {
        SCOPED_TRACE(c.name);
        game->SetBoard({kA, kB, kC, kD}, {});
        // Creation order: rows from the top, within a row from the right.
        game->SetFaces({5, 3, 3, 5});
        ASSERT_EQ(At(kA)->mSuit(), 3);
        ASSERT_EQ(At(kC)->mSuit(), 5);
        if (c.secondByKey) {
            game->TapTile(kA.layer, kA.row, kA.column);
            FocusOn(kB);
            Press(engine::KeyCode::Return);
        } else {
            FocusOn(kA);
            Press(engine::KeyCode::Return);
            game->TapTile(kB.layer, kB.row, kB.column);
        }
        ASSERT_EQ(Board().mjPairList.size(), 1u);
        ASSERT_EQ(Board().mjPairList.back().size(), 2u) << "the pair is matched";
        UIMahjong* next = At(c.next);
        EXPECT_EQ(Board().Focused(), next) << "the focus moved with the match, not seconds later";
        EXPECT_EQ(game->Board()["focus"], (nlohmann::ordered_json::array({c.next.layer, c.next.row, c.next.column})));
        Press(engine::KeyCode::Return);
        EXPECT_EQ(Board().Selected(), next) << "Enter takes the tile the focus moved to";
        Settle(3);
    }
}

// Each command that stands for an input is refused, with a message, where that input would find
// nothing or be ignored; the board and the hints stay as they were.
TEST_F(BoardInput, CommandsStandingForAnInputActOnlyWhereTheInputWould) {
    struct Case {
        const char* name;
        std::function<void(BoardInput&)> moment;   // brings the board to the moment of the command
        std::function<std::string()> command;
        const char* refused;
        bool hint = false;
    };
    auto tapFree = [this] {
        for (UIMahjong* mj : Board().uiMjList)
            if (mj->mCanMatch()) return BoardAutomation::TapTile(mj->mLayer(), mj->mRowindex(), mj->mColumnindex());
        return std::string("no free tile");
    };
    auto justPlayed = [](BoardInput& t) {
        ASSERT_EQ(BoardAutomation::Play(Define::GameMode::normal, 1, 2), "");
        t.Step(3);   // 0.05 s: the layers are not in yet
    };
    auto shuffleConfirmed = [](BoardInput& t) {
        ASSERT_EQ(BoardAutomation::PressShuffle(true), "");
        t.Step();   // the confirmation is closing
    };
    auto slidingOut = [](BoardInput& t) {
        ASSERT_EQ(BoardAutomation::PressShuffle(true), "");
        t.Settle(0.45);   // closed; the layers wait to go out for the deal
        ASSERT_FALSE(t.Shown("Canvas/UIShuffle"));
    };
    auto underOptions = [](BoardInput& t) {
        t.Control().ShowOption(false, nullptr, nullptr);
        t.Step();
    };
    const Case cases[] = {
        {"a tap before the layers are in", justPlayed, tapFree, "a tap finds no part of the tile"},
        {"a hint as the shuffle's confirmation closes", shuffleConfirmed, &BoardAutomation::PressHint,
         "another dialog is open above the board", true},
        {"a hint while the layers go out", slidingOut, &BoardAutomation::PressHint, "the layers are going out", true},
        {"an undo while the layers go out", slidingOut, &BoardAutomation::PressUndo, "the layers are going out"},
        {"a tap while the layers go out", slidingOut, tapFree, "the layers are going out"},
        {"a tap under the options", underOptions, tapFree, "another dialog is open above the board"},
        {"a focus under the options", underOptions, [] { return BoardAutomation::FocusOn(0, 0, 0); },
         "another dialog is open above the board"},
        {"a hint under the options", underOptions, &BoardAutomation::PressHint, "another dialog is open above the board",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->Play(Define::GameMode::normal, 1, 2);
        c.moment(*this);
        const auto before = game->Board();
        const int hints = User().Hints;
        const std::string error = c.command();
        EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        Step();
        EXPECT_EQ(User().Hints, hints);
        EXPECT_EQ(game->Board()["history"], before["history"]);
        const auto after = game->Board();
        for (const auto& tile : after["tiles"]) EXPECT_FALSE(tile["hinted"]);
        // For a hint the player's own key finds the same: H changes nothing either.
        if (c.hint) {
            Press(engine::KeyCode::H);
            EXPECT_EQ(User().Hints, hints);
        }
        if (Shown("Canvas/UIOption")) Control().uioption->Close(false, false, nullptr);
        Settle(3);
    }
    // At rest, the same commands act.
    game->Play(Define::GameMode::normal, 1, 2);
    EXPECT_EQ(tapFree(), "");
    const int hints = User().Hints;
    EXPECT_EQ(BoardAutomation::PressHint(), "");
    EXPECT_EQ(User().Hints, hints - 1);
}
