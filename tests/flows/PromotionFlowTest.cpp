#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/AdRewardBoard.h"
#include "ads/SelfAd.h"
#include "controller/UIControl.h"
#include "engine/ui/Button.h"
#include "support/GameHarness.h"

namespace {

// The desktop has no remote configuration, so nothing of the promotion starts.
TEST(PromotionFlow, TheDesktopFetchesNoCatalogueAndBuildsNoBoard) {
    GameHarness harness;
    harness.Advance(5);
    EXPECT_EQ(SelfAd::Existing(), nullptr);
    EXPECT_EQ(AdRewardBoard::Existing(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(harness.env().dataDir() / "cache"));
    nlohmann::ordered_json promo = harness.Dump()["promo"];
    EXPECT_EQ(promo["catalogue"], "none");
    EXPECT_EQ(promo["board"], nullptr);
    EXPECT_EQ(promo["cached"], nlohmann::ordered_json::array());
    EXPECT_FALSE(harness.Dump()["stores"].contains(AdRewardBoard::kSaveKey));
    // The quit dialog and the list wait, hidden, under the canvas.
    EXPECT_TRUE(harness.Find("Canvas/SelfAdQuitDialog") && !harness.IsActive("Canvas/SelfAdQuitDialog"));
    EXPECT_TRUE(harness.Find("Canvas/UIMore") && !harness.IsActive("Canvas/UIMore"));
    // The gift icon and the result dialog's trophy stay hidden.
    ASSERT_NE(harness.Find("Canvas/UIHome/Content/GiftIcon/Gift"), nullptr);
    EXPECT_FALSE(harness.IsActive("Canvas/UIHome/Content/GiftIcon/Gift"));
    UIControl::gUIControl->ShowTipScore(false, nullptr, nullptr);
    harness.Step(2);
    int trophies = 0;
    for (engine::Button* button : harness.Find("Canvas/UITipScore")->GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject()->name == "Trophy") {
            ++trophies;
            EXPECT_FALSE(button->gameObject()->activeInHierarchy());
        }
    EXPECT_EQ(trophies, 1);
}

}  // namespace
