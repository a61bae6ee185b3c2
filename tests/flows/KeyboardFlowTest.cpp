// The keyboard beside the mouse: a whole level played with keys alone through the real binary, and
// keys that never act through a dialog open above the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "engine/input/Input.h"
#include "flows/ScreenFlow.h"
#include "screens/UIOption.h"
#include "screens/UIQuitWindow.h"
#include "support/GameProcess.h"

namespace {
// Checks the keyboard at two levels. The level tests feed scripts to the real binary and read the
// JSON dumps it prints, the first run supplying the moves that the second replays by key. The rule
// tests run the game in-process, queue key events on a board already in play and look at focus,
// selection, hints and open dialogs. Both rest on the same idea: a key acts on the topmost screen
// alone.
std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream in(out);
    // The output mixes dumps with other text; a line counts as a dump when it starts with a brace.
    // A broken dump makes parse throw, which fails the test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// Turns a tile's JSON position into the arguments of the `focus` command: [2,4,0] becomes "2 4 0".
std::string Place(const nlohmann::json& p) {
    return std::to_string(p[0].get<int>()) + " " + std::to_string(p[1].get<int>()) + " " + std::to_string(p[2].get<int>());
}

struct KeyboardLevel : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("tilestack-keys-" + std::to_string(::getpid()));
    void TearDown() override { std::filesystem::remove_all(root); }
    // Runs the binary once, with the script on its standard input. Seed and date are fixed, so
    // runs in different folders get the same deal, and a folder of its own keeps one run's saved
    // progress out of another.
    GameProcess::Result Run(const std::string& folder, const std::string& script) {
        GameProcess game({"--headless", "--seed", "5", "--date", "2026-03-01", "--data-dir", (root / folder).string(),
                          "--script", "-"});
        return game.Input(script).Run();
    }
};
}  // namespace

// The first run solves the level to learn an order of pairs that clears it; the second, on the same
// seed, takes those tiles with arrow keys and Enter or Space alone.
TEST_F(KeyboardLevel, ALevelIsClearedWithTheKeyboardAlone) {
    // Shared by both runs, so that their first dumps show the same untouched deal and can be
    // compared.
    const std::string opening = "step 30\nplay normal 1 1\nwait 3\ndump\n";
    auto solved = Run("solve", opening + "solve\ndump\n");
    ASSERT_EQ(solved.code, 0) << solved.err;
    auto dumps = Dumps(solved.out);
    ASSERT_EQ(dumps.size(), 2u);
    const auto& history = dumps[1]["board"]["history"];
    // With a short or empty history the loop below would press hardly any keys and prove little.
    ASSERT_GT(history.size(), 10u);

    std::string keys = opening;
    bool space = false;
    for (const auto& pair : history) {
        ASSERT_EQ(pair.size(), 2u);
        for (const auto& tile : pair) {
            // The script itself checks that the focus has arrived before the key is pressed, so a
            // miss is reported at the tile concerned and not as an unfinished board at the end.
            keys += "focus " + Place(tile) + "\nexpect json /board/focus " + tile.dump() + "\n";
            keys += space ? "key space\n" : "key enter\n";
            // Flipped at each tile, so with two tiles to a pair Enter takes the first and Space
            // the second.
            space = !space;
        }
    }
    keys += "wait 3\nexpect json /board/won true\nexpect json /board/tiles []\n";
    auto played = Run("keys", keys);
    ASSERT_EQ(played.code, 0) << played.out << played.err;
    auto board = Dumps(played.out);
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board[0]["board"]["tiles"], dumps[0]["board"]["tiles"]) << "the same deal in both runs";
}

TEST_F(KeyboardLevel, AnUnknownKeyIsAScriptError) {
    // In turn: no name, an unknown name, a modifier without a key and an unknown modifier. All
    // must end the run with code 2 and the usage line.
    for (const char* line : {"key", "key x", "key ctrl+", "key meta+z"}) {
        auto run = Run("bad", std::string("step 30\n") + line + "\n");
        EXPECT_EQ(run.code, 2) << line;
        EXPECT_NE(run.err.find("usage: key NAME"), std::string::npos) << line;
    }
}

namespace {
struct KeyboardRules : ScreenFlow {
    void SetUp() override {
        BootToHome();
        game->Play(Define::GameMode::normal, 1, 1);
    }
    // Queues the key's press and release together, then runs a step to have them handled. Effects
    // that take longer, such as a dialog opening, need a Settle afterwards.
    void Press(engine::KeyCode key, unsigned mods = engine::KeyMod::kNone) {
        engine::Input::QueueKeyDown(key, mods);
        engine::Input::QueueKeyUp(key);
        Step();
    }
    UIGame& Board() { return game->game(); }
};
}  // namespace

TEST_F(KeyboardRules, BoardKeysActOnTheBoard) {
    const int hints = User().Hints;
    Press(engine::KeyCode::Right);
    UIMahjong* first = Board().Focused();
    ASSERT_NE(first, nullptr) << "the first arrow shows the focus";
    EXPECT_TRUE(first->mCanMatch());
    EXPECT_TRUE(Shown("Canvas/UIGame/Board/FocusFrame"));
    Press(engine::KeyCode::Right);
    EXPECT_NE(Board().Focused(), first) << "the next free tile to the right";
    Press(engine::KeyCode::Return);
    EXPECT_EQ(Board().Selected(), Board().Focused()) << "Enter takes the focused tile as a tap";
    Press(engine::KeyCode::Z, engine::KeyMod::kCtrl);
    EXPECT_EQ(Board().Selected(), nullptr) << "Ctrl+Z lets the selection go";
    // Without Ctrl the key must do nothing; the hint count checked after H would be off if it had
    // spent one.
    Press(engine::KeyCode::Z);
    Press(engine::KeyCode::H);
    EXPECT_EQ(User().Hints, hints - 1) << "H spends a hint";
    Press(engine::KeyCode::S);
    Settle();
    EXPECT_TRUE(Shown("Canvas/UIShuffle"));
    // With the quit prompt above it, Space does not reach the shuffle's Yes (Enter is the prompt's).
    Press(engine::KeyCode::Q, engine::KeyMod::kCtrl);
    Settle();
    Press(engine::KeyCode::Space);
    Settle();
    EXPECT_TRUE(Shown("Canvas/UIShuffle"));
    Tap("Canvas/UIQuitWindow/Panel/Stay");
    Settle();
    // The same dialog that Space could not reach now gets the key, since the prompt above it is
    // gone.
    Press(engine::KeyCode::Return);
    Settle(3);
    EXPECT_FALSE(Shown("Canvas/UIShuffle"));
    EXPECT_TRUE(Board().mShuffleBtnMask->activeSelf()) << "Enter answers the shuffle's Yes";
}

// Each key, with a dialog open above the board, changes nothing on it.
TEST_F(KeyboardRules, KeysDoNotActThroughAnOpenDialog) {
    Control().ShowOption(false, nullptr, nullptr);
    Step();
    ASSERT_TRUE(Shown("Canvas/UIOption"));
    // Taken with the dialog already open, so any later difference comes from the keys.
    const auto before = game->Board();
    const int hints = User().Hints;
    struct Case {
        engine::KeyCode key;
        unsigned mods;
    };
    for (Case c : {Case{engine::KeyCode::Left, 0}, Case{engine::KeyCode::Down, 0}, Case{engine::KeyCode::Return, 0},
                   Case{engine::KeyCode::Space, 0}, Case{engine::KeyCode::H, 0}, Case{engine::KeyCode::S, 0},
                   Case{engine::KeyCode::Z, engine::KeyMod::kCtrl}}) {
        Press(c.key, c.mods);
        // Gives a delayed effect time to show before the board is compared.
        Settle();
        // No arrow was pressed before the dialog opened, so the focus starts out empty and has to
        // stay so.
        EXPECT_EQ(Board().Focused(), nullptr);
        EXPECT_FALSE(Shown("Canvas/UIShuffle"));
        EXPECT_EQ(User().Hints, hints);
        EXPECT_EQ(game->Board()["history"], before["history"]);
        EXPECT_EQ(game->Board()["tiles"], before["tiles"]);
    }
    // Closed, the same keys reach the board again.
    Control().uioption->Close(false, false, nullptr);
    Step();
    Press(engine::KeyCode::Left);
    // Shows that the dialog held the keys back; without this, a board deaf to every key would pass
    // the loop too.
    EXPECT_NE(Board().Focused(), nullptr);
}

// Ctrl+Q opens the quit prompt over whatever is up; Escape on the board does not.
TEST_F(KeyboardRules, CtrlQOpensTheQuitPromptOverAnyScreen) {
    Press(engine::KeyCode::Q);
    EXPECT_FALSE(Shown("Canvas/UIQuitWindow")) << "Q alone is no shortcut";
    Press(engine::KeyCode::Q, engine::KeyMod::kCtrl);
    Settle();
    EXPECT_TRUE(Shown("Canvas/UIQuitWindow"));
    EXPECT_TRUE(Shown("Canvas/UIGame")) << "the board stays below";
    // Enter belongs to the prompt while it is up, so no tile below may become selected.
    Press(engine::KeyCode::Return);
    EXPECT_EQ(Board().Selected(), nullptr);
    Tap("Canvas/UIQuitWindow/Panel/Stay");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIQuitWindow"));
}
