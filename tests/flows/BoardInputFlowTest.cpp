// The board's input as a player gives it: the keyboard focus after a match, and the automation's
// commands that stand for a tap, a key or a button, which act only where that input would.
#include <gtest/gtest.h>

#include <string>

#include "board/BoardAutomation.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "engine/input/Input.h"
#include "flows/ScreenFlow.h"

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
