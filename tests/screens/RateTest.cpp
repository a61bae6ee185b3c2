// The rating prompt's rules and its stars.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "screens/RateController.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipRate.h"
#include "support/GameHarness.h"

// Exercises RateController directly, then the whole prompt as GameHarness runs it: a star click
// closes UITipRate, UITipGetGift hands out the hints, and only then does the caller's callback
// run. The controller is a singleton whose saved state the tests read and reset.
TEST(RateTest, WithoutTheRewardBoardNothingIsAskedOrCounted) {
    GameHarness game;
    RateController* rate = RateController::Instance();
    engine::LogCapture log;
    EXPECT_FALSE(rate->IsShowRate());
    EXPECT_EQ(rate->saveData.askedRateTime, 0);
    EXPECT_TRUE(log.Contains("AdSdk RateController IsShowRate show self ad: False, saveData.isRated: False"));
    EXPECT_TRUE(log.Contains("AdSdk RateController not allow to rate or already rated!"));
}

TEST(RateTest, RatingIsRecordedAndFourStarsOpenTheStore) {
    GameHarness game;
    RateController* rate = RateController::Instance();
    engine::SystemUrl::ClearRecorded();
    rate->Rate(3);
    EXPECT_TRUE(rate->rated());
    // Three stars are recorded without opening an address; the fourth makes the difference.
    EXPECT_TRUE(engine::SystemUrl::Recorded().empty());
    rate->Rate(4);
    ASSERT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(engine::SystemUrl::Recorded()[0].rfind("market://details?id=", 0), 0u);
    // The rating has to survive a restart, so the instance is fetched again afterwards.
    game.Relaunch();
    EXPECT_TRUE(RateController::Instance()->rated());
}

TEST(RateTest, AStarClosesThePromptThenGivesTwoHintsAndGoesOn) {
    GameHarness game;
    UIControl& control = game.control();
    UITipRate& prompt = *control.uiTipRate;
    int continued = 0;
    prompt.SetClickCallback([&] { ++continued; });
    control.ShowTipRate(true, nullptr, nullptr);
    game.Advance(0.5);
    for (auto& star : prompt.mStars) EXPECT_FALSE(star->isOn());   // it always opens empty
    // Taken before the click, so the check for two more hints does not depend on the starting
    // amount.
    const int hints = DataGameUser::Instance()->GetDataGameUser().Hints;
    prompt.mStars[2]->Click();
    game.Advance(0.5);
    EXPECT_FALSE(prompt.IsShow());
    UITipGetGift& gift = *control.uiTipGetGift;
    ASSERT_TRUE(gift.IsShow());
    EXPECT_EQ(gift.mTipsDesc->text, "Congratulations!\nThanks for your appraise!");
    // The gift is still open, so the callback has to wait for its OK button.
    EXPECT_EQ(continued, 0);
    gift.OKBtn();
    game.Advance(0.5);
    EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, hints + 2);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(RateController::Instance()->rated());

    // The close button (or the back key) goes on at once without rating.
    RateController::Instance()->saveData.isRated = false;
    control.ShowTipRate(true, nullptr, nullptr);
    game.Advance(0.5);
    game.Back();
    // Checked before time advances: the callback runs with the back key itself, while the prompt
    // is given half a second to disappear.
    EXPECT_EQ(continued, 2);
    game.Advance(0.5);
    EXPECT_FALSE(prompt.IsShow());
    EXPECT_FALSE(RateController::Instance()->rated());
}
