// The application controller: what the scene start leaves, the pulse, stars, the reward's gift, pause.
#include <gtest/gtest.h>

#include "ads/AdSdk.h"
#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "board/UIShuffle.h"
#include "screens/UIQuitWindow.h"
#include "screens/UITipScore.h"
#include "screens/UITipRate.h"
#include "ads/UIMore.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/SelfAdInterstitial.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "engine/Application.h"
#include "engine/core/EventBus.h"
#include "engine/core/Scene.h"
#include "screens/UIHome.h"
#include "screens/UIOption.h"
#include "screens/UITipDailyLogin.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipVideoOpen.h"
#include "support/GameHarness.h"

TEST(UIControlTest, TheSceneStartLeavesOnlyTheHomeScreenOpen) {
    GameHarness game;
    UIControl& control = game.control();
    EXPECT_EQ(UIControl::gUIControl.get(), &control);
    EXPECT_EQ(control.deviceType, Define::DeviceType::phone);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(control.canvas.get(), engine::SceneManager::FindPath("Canvas"));
    // These windows exist from the start even though they are closed; the dialogs list further
    // down names only what is open.
    EXPECT_TRUE(control.uigame && control.uiShuffle && control.uiTipGetGiftAds && control.uiQuitWindow &&
                control.uiTipDailyLogin && control.uitipscore);
    EXPECT_TRUE(control.uiMore && control.uiAdQuit);
    EXPECT_FALSE(control.uiAdInterstitial);   // made under the canvas on first need
    EXPECT_EQ(game.Dump()["dialogs"], nlohmann::ordered_json::array({"Canvas/UIHome"}));
    EXPECT_EQ(control.gameMode, Define::GameMode::normal);
    EXPECT_EQ(control.mPresentLevelId, 0);
    // Exactly one listener, because a second one would give the reward twice for each video.
    EXPECT_EQ(engine::EventBus::ListenerCount(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE), 1u);
}

TEST(UIControlTest, ThePulseRunsFromZeroToMinusFiftyAndBack) {
    GameHarness game;
    UIControl& control = game.control();
    // A fixed start, at 0 and rising, since the scene has already moved the pulse by some frames.
    control.mAlpha = 0;
    control.mAlphaRise = true;
    std::vector<float> seen;
    for (int i = 0; i < 104; ++i) {
        game.Step();
        seen.push_back(control.mAlpha);
    }
    // The first step still rises to 1 before the pulse turns, then it falls by 1 a frame: index 51
    // is 1 - 51 = -50. From there it climbs back to 0 at index 101 and turns at once, so 1 is not
    // seen again and a full round takes 100 frames.
    EXPECT_EQ(seen[0], 1.f);
    EXPECT_EQ(seen[1], 0.f);
    EXPECT_EQ(seen[2], -1.f);
    EXPECT_EQ(seen[51], -50.f);
    EXPECT_EQ(seen[52], -49.f);
    EXPECT_EQ(seen[101], 0.f);
    EXPECT_EQ(seen[102], -1.f);
}

TEST(UIControlTest, StarsCountFinishedLevels) {
    GameHarness game;
    UIControl& control = game.control();
    EXPECT_EQ(control.GetPresentStar(), 0);
    auto* progress = DataGameProgress::Instance();
    auto modes = progress->GetAllDataGameModeList();
    progress->SetGameModeLevelState(modes[0]->gameModeName, 1, Define::LevelState::isFinish);
    progress->SetGameModeLevelState(modes[0]->gameModeName, 2, Define::LevelState::isFinish);
    progress->SetGameModeLevelState(modes[2]->gameModeName, 1, Define::LevelState::isFinish);
    // The total runs over all modes: two levels in the first and one in the third make 3, while
    // the per-mode count below sees only its own 2.
    EXPECT_EQ(control.GetPresentStar(), 3);
    EXPECT_EQ(control.GetGameModeLevelStar(modes[0]->gameModeName), 2);
    // An unknown mode counts as 0 stars and is not an error.
    EXPECT_EQ(control.GetGameModeLevelStar("no such mode"), 0);
}

TEST(UIControlTest, AFinishedVideoClosesItsNoticeAndGivesFiveHintsEachTime) {
    GameHarness game;
    game.Advance(1);   // the first day's login reward has credited its hints
    UIControl& control = game.control();
    // Opened here so that the finished video has a notice to close. Both windows open before the
    // sounds are counted, which leaves the gift's own sound as the only one added.
    control.ShowTipVideoOpen(false, nullptr, nullptr);
    control.ShowOption(false, nullptr, nullptr);
    const size_t sounds = GameHarness::Played("se_blockani");
    // Read after the login reward has been credited, or its hints would be mixed into the
    // difference checked at the end.
    const int hints = DataGameUser::Instance()->GetDataGameUser().Hints;
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    // No frame is stepped between sending and checking, so the listener must have done its work by
    // the time Send returns.
    EXPECT_FALSE(control.uiTipVideoOpen->IsShow());
    UITipGetGift& gift = *control.uiTipGetGiftAds;
    EXPECT_TRUE(gift.IsShow());
    EXPECT_EQ(gift.mTipsNum->text, "+5");
    EXPECT_EQ(gift.mTipsDesc->text, "Congratulations!\nGot a gift!");
    EXPECT_EQ(GameHarness::Played("se_blockani"), sounds + 1);
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    // The window keeps to 5 and does not add up to 10; the hint total at the end shows that the
    // first gift was not lost by this.
    EXPECT_EQ(gift.tipsNum, 5);
    game.Advance(0.5);
    // The half seconds around the button let the window finish opening before the press and
    // closing after it.
    gift.OKBtn();
    game.Advance(0.5);
    // The second reward came while the first was still open: both are the player's.
    EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, hints + 10);
}

TEST(UIControlTest, GiftsAndTheLoginRewardOpenWithTheirSetting) {
    GameHarness game;
    UIControl& control = game.control();
    control.ShowGetGiftReward(4);
    EXPECT_TRUE(control.uiTipGetGiftReward->IsShow());
    EXPECT_EQ(control.uiTipGetGiftReward->mTipsNum->text, "+4");
    // Set before the window opens, because the day it shows, mDate, has to follow this count.
    DataGameUser::Instance()->GetDataGameUser().continuousLoginTimes = 3;
    control.ShowTipDailyLogin(false, nullptr, nullptr);
    EXPECT_TRUE(control.uiTipDailyLogin->IsShow());
    EXPECT_EQ(control.uiTipDailyLogin->mDate, 3);
    // Counted after the gift and login windows have opened, so the three added sounds belong to
    // the three windows below, one each.
    const size_t sounds = GameHarness::Played("se_blockani");
    control.ShowTipScore(false, nullptr, nullptr);
    control.ShowTipRate(false, nullptr, nullptr);
    control.ShowTipGetGift(false, nullptr, nullptr);
    EXPECT_EQ(GameHarness::Played("se_blockani"), sounds + 3);
}

TEST(UIControlTest, PauseAndResumeReachTheAdManagerOnceEach) {
    GameHarness game;
    // Drops whatever the scene start has already recorded, so that the counts below cover just
    // this one pause and resume.
    game.analytics().calls.clear();
    game.Pause();
    game.Resume();
    EXPECT_EQ(game.analytics().Of("onPause").size(), 1u);
    EXPECT_EQ(game.analytics().Of("onResume").size(), 1u);
}
