// What a desktop player leans on when a board gets hard: hints that never run out (they cost time once the
// stock is spent), the dead end's way out, a restart of the same deal, the pause; and that the simulated
// phone keeps its own hints (the video's offer).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "board/UIGame.h"
#include "board/SavedBoard.h"
#include "controller/BoardAutomation.h"
#include "controller/UIControl.h"
#include "data/DataStatistics.h"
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

namespace {
// Two stacks, each tile on top hiding its own twin: tiles left, no free pair, nothing to undo.
constexpr std::initializer_list<TilePos> kTwoStacks = {{0, 4, 2}, {1, 4, 2}, {0, 4, 10}, {1, 4, 10}};
constexpr const char* kDeadEnd = "Canvas/UITipDeadEnd";
constexpr const char* kConfirm = "Canvas/UITipRestart";

// Each tile's place and face, in board order.
std::vector<std::array<int, 4>> Faces(GameHarness& game) {
    std::vector<std::array<int, 4>> faces;
    const auto board = game.Board();
    for (const auto& t : board["tiles"])
        faces.push_back({t["layer"].get<int>(), t["row"].get<int>(), t["col"].get<int>(), t["face"].get<int>()});
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Takes the first free pair of the board.
void TakeAPair(GameHarness& game) {
    const auto board = game.Board();
    const auto& tiles = board["tiles"];
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (tiles[i]["free"].get<bool>() && tiles[j]["free"].get<bool>() && tiles[i]["face"] == tiles[j]["face"]) {
                game.TapTile(tiles[i]["layer"], tiles[i]["row"], tiles[i]["col"]);
                game.TapTile(tiles[j]["layer"], tiles[j]["row"], tiles[j]["col"]);
                game.Advance(2);
                return;
            }
    FAIL() << "no free pair";
}

void DeadEndBoard(GameHarness& game) {
    game.Play(kNormal, 1, 1);
    game.SetBoard(kTwoStacks, {3, 5, 5, 3});
    game.Advance(1);
    ASSERT_EQ(game.Board()["pairsLeft"], 0) << "the fixture is a dead end";
}
}  // namespace

TEST(DesktopDeadEndFlow, ABoardWithNoFreePairOffersItsWaysOutEachWithItsKey) {
    GameHarness game;
    DeadEndBoard(game);
    ASSERT_TRUE(game.IsActive(kDeadEnd));
    const std::string panel = std::string(kDeadEnd) + "/Panel/";
    for (const char* button : {"Undo", "Shuffle", "Restart", "NewGame"}) EXPECT_TRUE(game.IsActive(panel + button)) << button;
    EXPECT_EQ(Text(game, panel + "Shuffle/Text"), "Shuffle (S)");
    // Escape only closes it, and the same position does not ask again.
    Press(game, engine::KeyCode::Escape);
    game.Advance(1);
    EXPECT_FALSE(game.IsActive(kDeadEnd));
    game.Advance(2);
    EXPECT_FALSE(game.IsActive(kDeadEnd));

    struct Case {
        const char* name;
        engine::KeyCode key;
        unsigned mods;
        const char* opens;   // the dialog the way opens, or null
        bool dealtAgain;     // the board is dealt anew (history empty, all four tiles back)
    };
    const Case cases[] = {
        {"S shuffles, asking first", engine::KeyCode::S, 0, "Canvas/UIShuffle", false},
        {"R restarts at once: no pair was taken", engine::KeyCode::R, 0, nullptr, true},
        {"N deals the board afresh", engine::KeyCode::N, 0, nullptr, true},
        {"Enter takes the shuffle", engine::KeyCode::Return, 0, "Canvas/UIShuffle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeadEndBoard(game);
        ASSERT_TRUE(game.IsActive(kDeadEnd));
        const int started = DataStatistics::Instance()->playTimes();
        Press(game, c.key, c.mods);
        game.Advance(1);
        EXPECT_FALSE(game.IsActive(kDeadEnd));
        if (c.opens) {
            EXPECT_TRUE(game.IsActive(c.opens));
            game.Back();
            game.Advance(1);
        }
        if (c.dealtAgain) {
            game.Settle();
            EXPECT_EQ(DataStatistics::Instance()->playTimes(), started + 1) << "a new start";
            EXPECT_EQ(game.Board()["tiles"].size(), 4u);
            EXPECT_TRUE(game.Board()["history"].empty());
        }
    }
}

TEST(DesktopDeadEndFlow, RestartReplaysTheSameDealAndAsksOncePairsAreTaken) {
    GameHarness game;
    game.Play(kNormal, 1, 5);
    const auto dealt = Faces(game);
    TakeAPair(game);
    ASSERT_EQ(game.Board()["history"].size(), 1u);
    // Asked first: Escape keeps the board as it is.
    Press(game, engine::KeyCode::R, engine::KeyMod::kCtrl);
    game.Advance(1);
    ASSERT_TRUE(game.IsActive(kConfirm));
    Press(game, engine::KeyCode::Escape);
    game.Advance(1);
    EXPECT_FALSE(game.IsActive(kConfirm));
    EXPECT_EQ(game.Board()["history"].size(), 1u);
    // Enter restarts: the same faces in the same places, and the store keeps the restarted board.
    Press(game, engine::KeyCode::R, engine::KeyMod::kCtrl);
    game.Advance(1);
    ASSERT_TRUE(game.IsActive(kConfirm));
    Press(game, engine::KeyCode::Return);
    game.Advance(1);
    game.Settle();
    EXPECT_TRUE(game.Board()["history"].empty());
    EXPECT_EQ(Faces(game), dealt);
    const std::optional<SavedBoard::Record> kept = SavedBoard::Read();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->history.empty());
    EXPECT_EQ(kept->tiles.size(), dealt.size());
    // A new deal of the same level: the same places, other faces.
    game.control().uigame->NewDeal();
    game.Advance(1);
    game.Settle();
    const auto fresh = Faces(game);
    ASSERT_EQ(fresh.size(), dealt.size());
    EXPECT_NE(fresh, dealt);
}

TEST(TileClickFlow, ASecondClickOnTheSelectedTileLetsItGoInAWindowOnly) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "the simulated phone" : "a window");
        platform::DeviceOptions device;
        if (phone) device.name = "android-sim";
        GameHarness game(device);
        game.Play(kNormal, 1, 1);
        game.SetBoard(kTwoPairs, {3, 3, 5, 5});
        game.TapTile(0, 4, 2);
        ASSERT_EQ(game.Board()["history"].size(), 1u);
        game.TapTile(0, 4, 2);
        EXPECT_EQ(game.Board()["history"].size(), phone ? 1u : 0u);
        // Whatever the second click did, the next pair is taken as usual.
        game.TapTile(0, 8, 2);
        game.TapTile(0, 8, 10);
        game.Advance(2);
        EXPECT_EQ(game.Board()["history"].size(), 1u);
        EXPECT_EQ(game.Board()["tiles"].size(), 2u);
    }
}

TEST(DesktopPauseFlow, PauseHidesTheFacesAndStopsTheClockUntilPressedAgain) {
    GameHarness game;
    game.Play(kNormal, 1, 1);
    auto elapsed = [&] { return game.Board()["elapsed"].get<double>(); };
    for (const engine::KeyCode key : {engine::KeyCode::P, engine::KeyCode::Pause}) {
        SCOPED_TRACE(key == engine::KeyCode::P ? "P" : "Pause");
        Press(game, key);
        EXPECT_FALSE(game.IsActive("Canvas/UIGame/Board")) << "no face in sight";
        EXPECT_TRUE(game.IsActive("Canvas/UIGame/PausedNote"));
        const double held = elapsed();
        const int hints = Hints();
        game.Advance(5);
        EXPECT_NEAR(elapsed(), held, 0.05) << "the clock stands";
        Press(game, engine::KeyCode::H);
        EXPECT_EQ(Hints(), hints) << "a paused board takes no hint";
        Press(game, key);
        EXPECT_TRUE(game.IsActive("Canvas/UIGame/Board"));
        EXPECT_FALSE(game.IsActive("Canvas/UIGame/PausedNote"));
        game.Advance(2);
        EXPECT_NEAR(elapsed(), held + 2, 0.1) << "and runs again";
    }
}
