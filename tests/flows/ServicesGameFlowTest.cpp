// The services inside real play on the simulated phone: the result dialog's share button through the
// share sheet to the gift, and the level and board events as the device records them; on the desktop
// the share button stays hidden.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "board/UIShuffle.h"
#include "engine/core/Log.h"
#include "platform/SimShareClient.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipScore.h"
#include "services/DeviceGame.h"
#include "services/FBSdk.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;
constexpr Define::GameMode kDaily = Define::GameMode::daily;
using Values = std::vector<std::string>;

// Plays the level on a board of one pair and matches it; returns once it is won.
void Win(GameHarness& game, int mode, int level) {
    game.Play(kNormal, mode, level);
    game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
    game.TapTile(0, 4, 2);
    game.TapTile(0, 4, 8);
    for (int i = 0; i < 200 && !game.game().mWin; ++i) game.Step();
    ASSERT_TRUE(game.game().mWin);
}

// Wins a level that is not a tenth one; returns once the result dialog is up.
void WinToResult(GameHarness& game, int mode, int level) {
    Win(game, mode, level);
    UITipScore* score = game.control().uitipscore.get();
    for (int i = 0; i < 300 && !score->IsShow(); ++i) game.Step();
    ASSERT_TRUE(score->IsShow());
    game.Advance(0.5);   // opened
}

std::vector<std::pair<std::string, std::string>> LevelCalls(const DeviceGame& device, std::size_t from) {
    std::vector<std::pair<std::string, std::string>> out;
    const auto lines = device.Recorded();
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string method = lines[i]["method"];
        if (method == "startLevel" || method == "finishLevel" || method == "failLevel")
            out.emplace_back(method, lines[i]["value"]);
        else if (method == "onEvent" && (lines[i]["key"] == "HitTip" || lines[i]["key"] == "Shuffle"))
            out.emplace_back(lines[i]["key"], lines[i]["value"]);
    }
    return out;
}

TEST(ServicesInPlay, TheResultsShareButtonLeadsThroughTheSheetToTheGiftOncePerDay) {
    DeviceGame device;
    device.Boot();
    GameHarness& game = *device.game;
    WinToResult(game, 1, 2);
    UITipScore& score = *game.control().uitipscore;
    const std::string button = score.mCanShare->Path();
    ASSERT_TRUE(game.IsActive(button));
    game.Tap(button);
    ASSERT_TRUE(game.IsActive("Device/ShareSheet"));
    game.Tap(button);   // a second tap under the open sheet starts nothing
    EXPECT_EQ(DeviceGame::Device().share()->requests(), 1);
    EXPECT_EQ(DeviceGame::Device().Command("share ok"), "");
    game.Step();
    EXPECT_EQ(device.Events("FaceBookShare"), (Values{"Enter", "Success"}));
    EXPECT_TRUE(game.control().uiTipGetGiftAds->IsShow());
    EXPECT_FALSE(game.IsActive(button));   // shared today
    EXPECT_TRUE(FBSdk::Instance()->TodayShareSuccess());

    // The next day the button is offered again when the result opens.
    game.env().SetDate({2026, 12, 24});
    score.Close(false, false, nullptr);
    game.control().uiTipGetGiftAds->Close(false, false, nullptr);
    game.Step();
    WinToResult(game, 1, 3);
    EXPECT_TRUE(game.IsActive(button));
}

TEST(ServicesInPlay, OnTheDesktopTheResultOffersNoShare) {
    GameHarness game;
    WinToResult(game, 1, 2);
    EXPECT_FALSE(game.IsActive(game.control().uitipscore->mCanShare->Path()));
}

TEST(ServicesInPlay, LevelAndBoardEventsReachTheRecordedFile) {
    DeviceGame device;
    device.Boot();
    GameHarness& game = *device.game;
    engine::LogCapture log;
    using Calls = std::vector<std::pair<std::string, std::string>>;

    std::size_t from = device.Recorded().size();
    game.Play(kNormal, 2, 5);
    game.game().ReStartGame();   // unwon: a failure, then the level starts again
    game.Advance(2);
    EXPECT_EQ(LevelCalls(device, from), (Calls{{"startLevel", "65"}, {"failLevel", "65"}, {"startLevel", "65"}}));
    EXPECT_TRUE(log.Contains("UmengStartLevel umengid: 65"));

    from = device.Recorded().size();
    Win(game, 20, 60);
    EXPECT_EQ(LevelCalls(device, from), (Calls{{"startLevel", "1200"}, {"finishLevel", "1200"}}));
    game.Advance(1);
    game.control().uiTipGetGift->Close(false, false, nullptr);

    // A daily game: no level events; the hint and the shuffle count with the daily record's id.
    from = device.Recorded().size();
    game.Play(kDaily, 3, 7);
    game.game().HitTip();
    game.game().Shuffle();
    game.Advance(0.3);
    game.control().uiShuffle->Yes();
    game.Advance(0.5);
    game.game().ReStartGame();
    game.Advance(2);
    EXPECT_EQ(LevelCalls(device, from), (Calls{{"HitTip", "127"}, {"Shuffle", "127"}}));
}
}  // namespace
