// A stop at the wrong moment loses nothing the player earned: the game is closed (a relaunch) at every
// frame of a confirmed shuffle, while a win's gift is shown, and the back key is pressed at every tenth
// of a second of the last pair's flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SavedBoard.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "data/DataStatistics.h"
#include "flows/ScreenFlow.h"
#include "screens/UILevel.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipScore.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;
constexpr Define::GameMode kDaily = Define::GameMode::daily;

struct StopSafety : ScreenFlow {
    UIGame& Board() { return game->game(); }
    // The stored board's tiles as place and face, in the board's order.
    static std::vector<std::vector<int>> Faces(const nlohmann::ordered_json& tiles) {
        std::vector<std::vector<int>> out;
        for (const auto& t : tiles) out.push_back({t["layer"], t["row"], t["col"], t["face"]});
        return out;
    }
    std::optional<SavedBoard::Record> Stored() { return SavedBoard::Read(); }
    static std::vector<std::vector<int>> Faces(const SavedBoard::Record& r) {
        std::vector<std::vector<int>> out;
        for (const auto& t : r.tiles) out.push_back({t.layer, t.row, t.col, t.face});
        return out;
    }
    int Hints() { return User().Hints; }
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
        auto record = Stored();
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
