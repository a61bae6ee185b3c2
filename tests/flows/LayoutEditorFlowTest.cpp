// The layout editor through the real binary, as a player uses it: New from the layouts chooser, tiles
// placed with the mouse and with the keyboard, a mirrored pair, an undo, "can be won", the layout played
// to a win and back in the editor, saved, found in the chooser, opened again, edited and saved again; a
// name that is taken asks before replacing, leaving with unsaved edits asks; a chapter's level is edited
// as a copy; the simulated phone has no editor.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "layoutfiles/KMahjonggLayoutReader.h"
#include "support/GameProcess.h"

namespace {
namespace fs = std::filesystem;

// From the home screen to the chooser, as a player goes there: Play, the mode menu's second page.
const std::string kToChooser = R"S(window 0 0 1280 800
step 20
wait 0.6
tap Canvas/UITipDailyLogin/Panel/OK
wait 1
tap Canvas/UIHome/Content/Play
wait 0.6
drag 1264 640 814 640 12
wait 0.5
drag 1024 200 1024 900 20
wait 0.5
tap Canvas/UIMenu/Content/Pager/Strip/Page2/MyLayouts
wait 0.6
expect active Canvas/UIMyLayouts
)S";

struct LayoutEditorFlow : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("tilestack-editorflow-" + std::to_string(::getpid()));
    std::optional<std::string> savedDirs;
    void SetUp() override {
        // The peers' installed layouts would join the chooser's list.
        fs::create_directories(root / "no-peers");
        if (const char* v = std::getenv("XDG_DATA_DIRS")) savedDirs = v;
        ::setenv("XDG_DATA_DIRS", (root / "no-peers").c_str(), 1);
    }
    void TearDown() override {
        if (savedDirs) ::setenv("XDG_DATA_DIRS", savedDirs->c_str(), 1); else ::unsetenv("XDG_DATA_DIRS");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path Data() const { return root / "data"; }
    std::string Log() const {
        std::ifstream in(Data() / "tilestack.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    GameProcess::Result Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir", Data().string(),
                                         "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return GameProcess(args).Input(script).Run();
    }
    // The editor section of the last dump the run printed.
    static nlohmann::json LastEditor(const std::string& out) {
        std::istringstream lines(out);
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty() && line.front() == '{') last = line;
        return last.empty() ? nlohmann::json() : nlohmann::json::parse(last)["editor"];
    }
    // The dump's tiles moved to touch 0, as the reader gives a file's.
    static std::vector<PeerTile> Normalised(const nlohmann::json& tiles) {
        std::vector<PeerTile> out;
        int minX = 1 << 20, minY = 1 << 20, minZ = 1 << 20;
        for (const auto& t : tiles) {
            out.push_back({t[0].get<int>(), t[1].get<int>(), t[2].get<int>()});
            minX = std::min(minX, out.back().x), minY = std::min(minY, out.back().y), minZ = std::min(minZ, out.back().z);
        }
        for (PeerTile& t : out) t = {t.x - minX, t.y - minY, t.z - minZ};
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(LayoutEditorFlow, NewPlacedMirroredPlayedSavedFoundReopenedAndSavedAgain) {
    const std::string script = kToChooser + R"S(
tap Canvas/UIMyLayouts/Content/New
wait 1
expect json /editor/shown true
expect json /editor/name "My layout 1"
expect json /editor/status/text "cannot be won: no tiles yet"
# the mouse: a pair side by side
editor click 10 6
editor click 12 6
expect json /editor/tiles [[10,6,0],[12,6,0]]
# the keyboard: four half tiles right, then Enter
key right
key right
key right
key right
key enter
expect json /editor/cursor [16,6]
expect json /editor/counts/tiles 3
expect json /editor/status/text "cannot be won: an odd count (3 tiles)"
# mirrored left to right: one Enter places the tile and its image
key m
expect json /editor/symmetry "left-right"
key down
key down
key left
key left
key left
key left
key left
key left
key left
key left
key enter
expect json /editor/tiles [[10,6,0],[12,6,0],[16,6,0],[8,8,0],[26,8,0]]
key ctrl+z
expect json /editor/tiles [[10,6,0],[12,6,0],[16,6,0]]
key ctrl+y
expect json /editor/counts/tiles 5
# a tile on the next layer, resting on the pair
key pageup
expect json /editor/layer 1
editor click 11 6
expect json /editor/tiles [[10,6,0],[12,6,0],[16,6,0],[8,8,0],[26,8,0],[11,6,1]]
editor wait
expect json /editor/status/text "can be won"
dump
# played from here, to a win, and back in the editor
key p
wait 4
expect json /board/shown true
solve
wait 4
expect json /editor/shown true
expect json /board/shown false
expect json /editor/counts/tiles 6
# the first save asks the name, the proposed one filled in; letters are the name's, not the editor's keys
key ctrl+s
wait 0.5
expect json /editor/asking true
expect json /editor/nameField "My layout 1"
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
expect json /editor/nameField ""
key m
expect json /editor/symmetry "left-right"
type Café/Tower
expect json /editor/nameField "Café/Tower"
key enter
wait 0.5
expect json /editor/nameField null
expect log UILayoutEditor: saved 6 tiles
expect json /editor/name "Café/Tower"
expect json /editor/unsaved false
# back in the chooser, the layout is listed; opened again, edited, saved again
back
wait 1
expect active Canvas/UIMyLayouts
drag 1024 200 1024 1000 20
wait 1
expect active Canvas/UIMyLayouts/Content/Pager/Strip/Page1/Row1/Visual
tap Canvas/UIMyLayouts/Content/Pager/Strip/Page1/Row1/Visual/Card/Edit
wait 1
expect json /editor/shown true
expect json /editor/name "Café/Tower"
expect json /editor/counts/tiles 6
expect json /editor/unsaved false
editor click 0 0
editor click 34 0
expect json /editor/counts/tiles 8
expect json /editor/unsaved true
key ctrl+s
wait 0.5
expect json /editor/asking false
expect json /editor/unsaved false
expect log UILayoutEditor: saved 8 tiles
dump
)S";
    const GameProcess::Result run = Run(script);
    ASSERT_EQ(run.code, 0) << run.err;
    // The win of a layout not saved yet offers its time to no record (and says nothing about it).
    EXPECT_EQ(run.err.find("names no layout"), std::string::npos) << run.err;
    const nlohmann::json editor = LastEditor(run.out);
    ASSERT_TRUE(editor.is_object());
    // The name as typed, in a file name that stays in the folder.
    const fs::path file = Data() / "layouts" / "caf\xC3\xA9-tower.layout";
    EXPECT_EQ(editor["file"], file.string());
    const auto back = KMahjonggLayoutReader::ReadFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Caf\xC3\xA9/Tower");
    EXPECT_EQ(back->tiles, Normalised(editor["tiles"]));
}

TEST_F(LayoutEditorFlow, ATakenNameAndUnsavedEditsAsk) {
    const std::string script = kToChooser + R"S(
tap Canvas/UIMyLayouts/Content/New
wait 1
editor click 0 0
editor click 2 0
key ctrl+s
wait 0.5
expect json /editor/nameField "My layout 1"
expect json /editor/answers ["Save","Cancel"]
tap Canvas/UILayoutEditor/Content/Ask/Panel/Yes
wait 0.5
expect log UILayoutEditor: saved 2 tiles
back
wait 1
tap Canvas/UIMyLayouts/Content/New
wait 1
expect json /editor/name "My layout 2"
editor click 0 0
editor click 2 0
editor click 4 0
editor click 6 0
editor name My layout 1
key ctrl+s
wait 0.5
expect json /editor/asking true
expect json /editor/answers ["Replace","Cancel"]
expect active Canvas/UILayoutEditor/Content/Ask
key escape
expect json /editor/asking false
expect json /editor/unsaved true
key ctrl+s
wait 0.5
expect json /editor/asking true
key enter
expect json /editor/unsaved false
expect log UILayoutEditor: saved 4 tiles
# an edit, then leaving: asked, staying; asked again, leaving
editor click 8 0
back
wait 0.5
expect json /editor/asking true
expect json /editor/answers ["Leave","Cancel"]
key escape
expect json /editor/shown true
back
wait 0.5
key enter
wait 1
expect json /editor/shown false
expect active Canvas/UIMyLayouts
)S";
    const GameProcess::Result run = Run(script);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto replaced = KMahjonggLayoutReader::ReadFile(Data() / "layouts" / "my-layout-1.layout");
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->TileCount(), 4) << "replaced once asked, and the last edit left unsaved";
    EXPECT_FALSE(fs::exists(Data() / "layouts" / "my-layout-2.layout"));
}

// Ctrl+Q and closing the window with unsaved edits ask Save / Discard / Cancel: Escape and the Cancel
// button stay, D (or Discard) ends the game with nothing written, Enter saves and then ends it.
TEST_F(LayoutEditorFlow, QuittingWithUnsavedEditsAsksFirst) {
    const std::string edits = kToChooser + R"S(
tap Canvas/UIMyLayouts/Content/New
wait 1
editor click 0 0
editor click 2 0
)S";
    const GameProcess::Result discarded = Run(edits + R"S(key ctrl+q
wait 0.5
expect json /editor/asking true
expect json /editor/answers ["Save","Discard","Cancel"]
expect log UILayoutEditor: asked to quit with unsaved edits
expect inactive Canvas/UIQuitWindow
key escape
expect json /editor/asking false
expect json /editor/shown true
close
wait 0.5
expect json /editor/asking true
tap Canvas/UILayoutEditor/Content/Ask/Panel/Cancel
expect json /editor/asking false
close
wait 0.5
expect json /editor/asking true
key d
wait 5
)S");
    // The game goes before the script's last line.
    EXPECT_NE(discarded.err.find("the script was cut short"), std::string::npos) << discarded.err;
    EXPECT_NE(Log().find("UILayoutEditor: quitting the game"), std::string::npos);
    EXPECT_FALSE(fs::exists(Data() / "layouts" / "my-layout-1.layout")) << "discarded";
    fs::remove_all(Data());   // each run from a first start

    // Closing the window while the name is being typed: the quit's question takes the keys.
    const GameProcess::Result saved = Run(edits + "editor click 4 0\nkey ctrl+s\nwait 0.5\nexpect json /editor/nameField \"My layout 1\"\n"
                                                "close\nwait 0.5\nexpect json /editor/nameField null\n"
                                                "expect json /editor/answers [\"Save\",\"Discard\",\"Cancel\"]\nkey enter\n"
                                                "expect json /editor/nameField \"My layout 1\"\nkey enter\nwait 5\n");
    EXPECT_NE(Log().find("UILayoutEditor: quitting the game"), std::string::npos);
    const auto file = KMahjonggLayoutReader::ReadFile(Data() / "layouts" / "my-layout-1.layout");
    ASSERT_TRUE(file.has_value()) << saved.err;
    EXPECT_EQ(file->TileCount(), 3);
    fs::remove_all(Data());

    // Nothing unsaved: the window closes at once, and Ctrl+Q shows the game's usual prompt.
    const GameProcess::Result clean = Run(kToChooser + "tap Canvas/UIMyLayouts/Content/New\nwait 1\nkey ctrl+q\nwait 0.5\n"
                                                       "expect active Canvas/UIQuitWindow\nexpect json /editor/asking false\n"
                                                       "back\nwait 0.5\nclose\nexpect json /editor/shown true\n");
    EXPECT_NE(clean.err.find("the window was closed"), std::string::npos) << clean.err;
}

// The same through a real window in a virtual X server: the close arrives as the window manager's
// event, and the question holds it.
TEST_F(LayoutEditorFlow, ClosingARealWindowWithUnsavedEditsAsksFirst) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: the window's close is not tried with a display";
    const fs::path script = root / "close.script";
    std::ofstream(script) << kToChooser << "tap Canvas/UIMyLayouts/Content/New\nwait 1\neditor click 0 0\neditor click 2 0\n"
                                           "close\nwait 0.5\nexpect json /editor/asking true\nkey escape\n"
                                           "expect json /editor/asking false\nexpect json /editor/shown true\n"
                                           "close\nwait 0.5\nkey d\nwait 5\n";
    const std::string command = "xvfb-run -a -s '-screen 0 1600x1200x24' '" + std::string(TILESTACK_BINARY) + "' --seed 1 --data-dir '" +
                                Data().string() + "' --script '" + script.string() + "' >'" + (root / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(root / "out");
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << out.str();
    // The game goes at the answer, before the script's last line (a failed expectation would end it
    // earlier, with no line cut short).
    EXPECT_NE(out.str().find("the script was cut short"), std::string::npos) << out.str();
    const std::string log = Log();
    const std::size_t first = log.find("UILayoutEditor: asked to quit with unsaved edits");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("UILayoutEditor: asked to quit with unsaved edits", first + 1), std::string::npos) << "asked twice";
    EXPECT_NE(log.find("UILayoutEditor: quitting the game"), std::string::npos);
}

TEST_F(LayoutEditorFlow, AChapterLevelIsEditedAsACopy) {
    const GameProcess::Result run = Run(R"S(window 0 0 1280 800
step 30
editor level 7 12
wait 1
expect json /editor/shown true
expect json /editor/name "Gorgeous 12 copy"
editor wait
expect json /editor/status/text "can be won"
key ctrl+s
wait 0.5
expect json /editor/nameField "Gorgeous 12 copy"
key enter
wait 0.5
expect json /editor/unsaved false
dump
back
wait 1
expect active Canvas/UIMyLayouts
)S");
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json editor = LastEditor(run.out);
    ASSERT_TRUE(editor.is_object());
    EXPECT_GT(editor["counts"]["tiles"].get<int>(), 0);
    const auto saved = KMahjonggLayoutReader::ReadFile(Data() / "layouts" / "gorgeous-12-copy.layout");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->tiles, Normalised(editor["tiles"]));
}

// From the level select: a long press on a level that can be played edits a copy of it, back returns to
// the level select; a short press still plays; E on the focused level edits too.
TEST_F(LayoutEditorFlow, ALongPressOrEOnAChapterLevelEditsACopy) {
    const std::string levels = R"S(window 0 0 1280 800
step 20
wait 0.6
tap Canvas/UITipDailyLogin/Panel/OK
wait 1
tap Canvas/UIHome/Content/Play
wait 0.6
tap Canvas/UIMenu/Content/Pager/Strip/Page1/Mode1
wait 0.6
expect json /screens/level/title "Adorable"
)S";
    const std::string page = "Canvas/UILevel/Content/Pager/Strip/Page1/";
    const GameProcess::Result run = Run(levels + "hold " + page + "Level1 1\nwait 1\n"
                                        "expect json /editor/shown true\nexpect json /editor/name \"Adorable 1 copy\"\n"
                                        "expect json /board/shown false\nexpect log UILayoutEditor: editing the level \"Adorable 1\" as a copy\n"
                                        "editor wait\nexpect json /editor/status/text \"can be won\"\n"
                                        "back\nwait 1\nexpect json /editor/shown false\nexpect active Canvas/UILevel\n"
                                        "key tab\nkey right\nexpect json /keyFocus \"" + page + "Level1\"\n"
                                        "key right\nexpect json /keyFocus \"" + page + "Level2\"\n"
                                        "key e\nwait 1\nexpect json /editor/name \"Adorable 2 copy\"\n"
                                        "back\nwait 1\nexpect active Canvas/UILevel\n"
                                        "hold " + page + "Level1 0.2\nwait 1\nexpect json /board/shown true\nexpect json /editor/shown false\n");
    ASSERT_EQ(run.code, 0) << run.err;
}

TEST_F(LayoutEditorFlow, TheSimulatedPhoneHasNoEditor) {
    const GameProcess::Result run = Run("step 30\neditor wait\n", {"--device", "android-sim"});
    EXPECT_EQ(run.code, 2);   // as a command the device cannot do
    EXPECT_NE(run.err.find("the simulated phone has no layout editor"), std::string::npos) << run.err;
}

}  // namespace
