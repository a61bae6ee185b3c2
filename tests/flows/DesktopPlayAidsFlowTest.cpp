// What a desktop player leans on when a board gets hard: hints that never run out (they cost time once the
// stock is spent), the dead end's way out, a restart of the same deal, the pause; and that the simulated
// phone keeps its own hints (the video's offer).
#include <gtest/gtest.h>

#include <string>

#include "board/UIGame.h"
#include "controller/UIControl.h"
#include "data/DataGameUser.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "support/GameHarness.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;
// Four loose tiles, two pairs: faces 3 3 5 5 in creation order.
constexpr std::initializer_list<TilePos> kTwoPairs = {{0, 4, 2}, {0, 4, 10}, {0, 8, 2}, {0, 8, 10}};
constexpr const char* kVideoOffer = "Canvas/UITipVideoAddHints";

void Press(GameHarness& game, engine::KeyCode key, unsigned mods = 0) {
    engine::Input::QueueKeyDown(key, mods);
    engine::Input::QueueKeyUp(key);
    game.Step();
}

void SetHints(int hints) {
    DataGameUser* user = DataGameUser::Instance();
    ASSERT_NE(user, nullptr);
    user->AddUserHints(hints - user->GetDataGameUser().Hints);
}

int Hints() { return DataGameUser::Instance()->GetDataGameUser().Hints; }

// The places of the hinted tiles, in board order.
std::vector<std::array<int, 3>> Hinted(GameHarness& game) {
    std::vector<std::array<int, 3>> marked;
    const auto board = game.Board();
    for (const auto& t : board["tiles"])
        if (t["hinted"].get<bool>()) marked.push_back({t["layer"].get<int>(), t["row"].get<int>(), t["col"].get<int>()});
    return marked;
}

std::string Text(GameHarness& game, const std::string& path) {
    engine::GameObject* object = game.Find(path);
    return object ? object->GetComponent<engine::Text>()->text : "";
}
}  // namespace

TEST(DesktopHintFlow, TheStockGoesFirstThenAHintCostsThirtySecondsAndAShownPairIsNotChargedAgain) {
    GameHarness game;
    game.Play(kNormal, 1, 1);
    game.SetBoard(kTwoPairs, {3, 3, 5, 5});
    SetHints(1);
    auto elapsed = [&] { return game.Board()["elapsed"].get<double>(); };

    double before = elapsed();
    Press(game, engine::KeyCode::H);
    EXPECT_EQ(Hints(), 0) << "the stock is spent first";
    EXPECT_LT(elapsed() - before, 1.0);
    const auto first = Hinted(game);
    ASSERT_EQ(first.size(), 2u);
    // The marked pair is still on the board: shown again, neither stock nor time charged.
    before = elapsed();
    Press(game, engine::KeyCode::H);
    EXPECT_EQ(Hinted(game), first);
    EXPECT_LT(elapsed() - before, 1.0);
    EXPECT_EQ(Text(game, "Canvas/UIGame/BottomBar/Hint/TipAdd/Plus"), "+30s") << "the badge says what a hint costs now";

    game.TapTile(first[0][0], first[0][1], first[0][2]);
    game.TapTile(first[1][0], first[1][1], first[1][2]);
    game.Advance(2);
    before = elapsed();
    Press(game, engine::KeyCode::H);
    EXPECT_NEAR(elapsed() - before, 30.0, 0.5) << "the empty stock's hint costs time";
    EXPECT_EQ(Hinted(game).size(), 2u);
    EXPECT_EQ(Hints(), 0);
    game.Advance(1);
    EXPECT_FALSE(game.IsActive(kVideoOffer)) << "no video can come in a window";
    EXPECT_EQ(Text(game, "Canvas/UIGame/TopBar/Status"), "No hints left: a hint adds 0:30");
    before = elapsed();
    Press(game, engine::KeyCode::H);
    EXPECT_LT(elapsed() - before, 1.0) << "shown again, not charged";
    // The notice goes after a while; the time it cost stays with the board.
    game.Advance(8);
    EXPECT_EQ(Text(game, "Canvas/UIGame/TopBar/Status").find("No hints left"), std::string::npos);
    EXPECT_GE(elapsed(), 40.0);
}

TEST(PhoneHintFlow, AnEmptyStockStillOffersTheVideoAndCostsNoTime) {
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    GameHarness game(phone);
    game.Play(kNormal, 1, 1);
    game.SetBoard(kTwoPairs, {3, 3, 5, 5});
    SetHints(0);
    Press(game, engine::KeyCode::H);
    game.Advance(1);
    EXPECT_TRUE(game.IsActive(kVideoOffer));
    EXPECT_TRUE(Hinted(game).empty());
    EXPECT_EQ(game.Board()["elapsed"], 0.0);
    EXPECT_EQ(Text(game, "Canvas/UIGame/BottomBar/Hint/TipAdd/Plus"), "+");
}
