// Hints: what they cost, what they mark; the shuffle: faces kept, marks and selection dropped, once per
// level start; the buttons while the layers are out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "screens/UITipVideoAddHints.h"
#include "support/GameHarness.h"

namespace {
using Call = platform::RecordingAnalytics::Call;

platform::DeviceOptions On(bool phone) {
    platform::DeviceOptions device;
    if (phone) device.name = "android-sim";
    return device;
}

// The hints' stock and its video offer are the phone's (a window's hints never run out: see
// DesktopPlayAidsFlowTest); the rest holds in a window as on the phone.
template <bool kPhone>
struct HintFixture : ::testing::Test {
    GameHarness game{On(kPhone)};
    void SetUp() override { game.Play(Define::GameMode::normal, 2, 5); }   // level number 65
    UIGame& board() { return game.game(); }
    int& Hints() { return DataGameUser::Instance()->GetDataGameUser().Hints; }
    std::vector<UIMahjong*> Hinted() {
        std::vector<UIMahjong*> out;
        for (UIMahjong* mj : board().uiMjList)
            if (mj->mTip()) out.push_back(mj);
        return out;
    }
    std::map<int, int> Faces() {
        std::map<int, int> faces;
        for (UIMahjong* mj : board().uiMjList) ++faces[mj->mSuit()];
        return faces;
    }
};
using HintShuffleTest = HintFixture<false>;
using PhoneHintTest = HintFixture<true>;
}  // namespace

TEST_F(PhoneHintTest, WithoutHintsTheButtonOffersAVideoAndStillReports) {
    Hints() = 0;
    game.analytics().calls.clear();
    board().HitTip();
    EXPECT_TRUE(game.control().uiTipVideoAddHints->IsShow());
    EXPECT_TRUE(Hinted().empty());
    EXPECT_EQ(Hints(), 0);
    EXPECT_EQ(game.analytics().Of("onEvent"), (std::vector<Call>{{"onEvent", "HitTip", "65"}}));
}

TEST_F(PhoneHintTest, AHintMarksAFreePairPaysOnceAndAnotherMarksAnotherPair) {
    Hints() = 3;
    board().mBottomToggle->SetIsOn(true);   // the player raises the bars to reach the button
    game.Advance(1);
    ASSERT_TRUE(board().BarsShown());
    board().HitTip();
    auto first = Hinted();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->mSuit(), first[1]->mSuit());
    EXPECT_TRUE(first[0]->mCanMatch() && first[1]->mCanMatch());
    EXPECT_EQ(Hints(), 2);
    EXPECT_FALSE(board().mBottomToggle->isOn());    // the hint lowers the bars
    EXPECT_EQ(board().uiLevelTipNum->text, "3");    // and the number waits for them to rise again
    game.Advance(1);
    board().mBottomToggle->SetIsOn(true);
    EXPECT_EQ(board().uiLevelTipNum->text, "2");
    game.Advance(1);

    board().HitTip();
    auto both = Hinted();
    EXPECT_EQ(both.size(), 4u);
    EXPECT_EQ(Hints(), 1);
    for (UIMahjong* mj : first) EXPECT_NE(std::count(both.begin(), both.end(), mj), 0);
}

TEST_F(HintShuffleTest, NoFreePairMarksAndSpendsNothingButFlipsTheBars) {
    // A row of four, created from the right: the free ends show faces 1 and 2.
    game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}}, {1, 2, 1, 2});
    Hints() = 3;
    engine::LogCapture log;
    // Only the change is checked, so the test holds whichever way the toggle starts. Each face has
    // a twin here, but one tile of each pair is shut in between neighbours.
    const bool before = board().mBottomToggle->isOn();
    board().HitTip();
    EXPECT_TRUE(Hinted().empty());
    EXPECT_EQ(Hints(), 3);
    EXPECT_TRUE(log.Contains("No Pair Exist!"));
    EXPECT_NE(board().mBottomToggle->isOn(), before);
}

TEST_F(HintShuffleTest, AShuffleKeepsTheFacesDropsMarksAndIsCoveredUntilTheNextStart) {
    Hints() = 3;
    board().HitTip();
    UIMahjong* some = nullptr;
    // Picks a free tile that the hint did not mark, so that the mark and the selection sit on
    // different tiles and the shuffle has to drop both.
    for (UIMahjong* mj : board().uiMjList)
        if (mj->mCanMatch() && !mj->mTip()) some = mj;
    ASSERT_NE(some, nullptr);
    game.TapTile(some);
    const auto faces = Faces();
    const size_t tiles = board().uiMjList.size();
    // The hint above was reported too; without this the list would not hold the shuffle's event
    // alone.
    game.analytics().calls.clear();

    engine::LogCapture log;
    board().Shuffle();
    UIShuffle* dialog = game.control().uiShuffle.get();
    ASSERT_TRUE(dialog->IsShow());
    game.Advance(0.3);
    dialog->Yes();
    game.Advance(0.25);   // the dialog has closed: the layers are going out
    EXPECT_TRUE(board().mShuffleBtnMask->activeSelf());
    // The message has no space between its parts, and there is one suit per pair: 144 tiles would
    // give "restmjlist.Count = 144suitlist.Count = 72".
    EXPECT_TRUE(log.Contains("restmjlist.Count = " + std::to_string(tiles) + "suitlist.Count = " +
                             std::to_string(tiles / 2)));
    EXPECT_EQ(game.analytics().Of("onEvent"), (std::vector<Call>{{"onEvent", "Shuffle", "65"}}));
    // Out for the shuffle: hint, shuffle, undo and taps do nothing.
    const int hints = Hints();
    // These calls must come before Settle, while the shuffle is still under way.
    board().HitTip();
    board().BackStep();
    board().Shuffle();
    EXPECT_EQ(Hints(), hints);
    EXPECT_FALSE(dialog->IsShow());
    game.Settle();

    EXPECT_EQ(Faces(), faces);
    EXPECT_EQ(board().uiMjList.size(), tiles);
    EXPECT_TRUE(Hinted().empty());
    EXPECT_EQ(board().Selected(), nullptr);
    board().Shuffle();   // covered: no second shuffle
    EXPECT_FALSE(dialog->IsShow());
    board().ReStartGame();
    game.Advance(1);
    EXPECT_FALSE(board().mShuffleBtnMask->activeSelf());
}

TEST_F(HintShuffleTest, NoOnTheShuffleDialogChangesNothing) {
    std::vector<int> before;
    // Faces are kept in list order, which is stricter than Faces(): two tiles that swapped faces
    // would show here.
    for (UIMahjong* mj : board().uiMjList) before.push_back(mj->mSuit());
    board().Shuffle();
    game.Advance(0.3);
    game.control().uiShuffle->No();
    game.Advance(2);
    std::vector<int> after;
    for (UIMahjong* mj : board().uiMjList) after.push_back(mj->mSuit());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(board().mShuffleBtnMask->activeSelf());
    EXPECT_FALSE(game.control().uiShuffle->IsShow());
}
