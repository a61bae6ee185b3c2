// A theme change on a board in play: in a window the tiles never leave their places (no frame shows an
// empty board) while their pictures change; the simulated phone's board slides away and comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "controller/UIControl.h"
#include "data/DataGameUser.h"
#include "engine/layout/Placement.h"
#include "platform/Device.h"
#include "support/GameHarness.h"

namespace {
// Where the tiles stand on the canvas, in the board's order.
std::vector<engine::Rect> Rects(const GameHarness& game) {
    std::vector<engine::Rect> rects;
    for (UIMahjong* mj : game.game().uiMjList) rects.push_back(engine::Placement::Of(mj->gameObject()).CanvasBounds());
    return rects;
}
}  // namespace

TEST(ThemeChange, InAWindowTheBoardStaysInSightWhileThePicturesChange) {
    struct Case {
        const char* device;
        bool staysInSight;
    };
    for (const Case& c : {Case{"desktop", true}, Case{"android-sim", false}}) {
        SCOPED_TRACE(c.device);
        platform::DeviceOptions device;
        device.name = c.device;
        GameHarness game(device);
        game.Play(Define::GameMode::normal, 1, 1);
        const auto before = Rects(game);
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(game.game().uiMjList.front()->mTheme, 1);
        DataGameUser::Instance()->SetUserTheme(2);
        game.control().ReskinBoard();
        bool left = false;
        for (int frame = 0; frame < 300; ++frame) {
            game.Step();
            const auto now = Rects(game);
            left = left || now != before;
            if (c.staysInSight) {
                ASSERT_TRUE(now == before) << "frame " << frame << " after the change: tiles left their places";
            }
            for (UIMahjong* mj : game.game().uiMjList)
                if (c.staysInSight) {
                    ASSERT_NE(mj->mImage->sprite, nullptr) << "frame " << frame;
                }
        }
        EXPECT_EQ(left, !c.staysInSight);
        EXPECT_EQ(Rects(game), before) << "back in place";
        for (UIMahjong* mj : game.game().uiMjList) {
            EXPECT_EQ(mj->mTheme, 2);
            ASSERT_GE(mj->mSuit(), 0);
            ASSERT_LT(mj->mSuit(), static_cast<int>(mj->mMahjongSuitList.size()));
            EXPECT_EQ(mj->mImage->sprite, mj->mMahjongSuitList[mj->mSuit()]) << "the new theme's picture";
        }
    }
}
