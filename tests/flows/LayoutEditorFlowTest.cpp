// The layout editor through the real binary, as a player uses it: New from the layouts chooser, tiles
// placed with the mouse and with the keyboard, a mirrored pair, an undo, "can be won", the layout played
// to a win and back in the editor, saved, found in the chooser, opened again, edited and saved again; a
// name that is taken asks before replacing, leaving with unsaved edits asks; a chapter's level is edited
// as a copy; the simulated phone has no editor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
key ctrl+s
wait 0.5
expect log UILayoutEditor: saved 6 tiles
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
expect json /editor/name "My layout 1"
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
    const fs::path file = Data() / "layouts" / "my-layout-1.layout";
    EXPECT_EQ(editor["file"], file.string());
    const auto back = KMahjonggLayoutReader::ReadFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "My layout 1");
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

TEST_F(LayoutEditorFlow, TheSimulatedPhoneHasNoEditor) {
    const GameProcess::Result run = Run("step 30\neditor wait\n", {"--device", "android-sim"});
    EXPECT_EQ(run.code, 2);   // as a command the device cannot do
    EXPECT_NE(run.err.find("the simulated phone has no layout editor"), std::string::npos) << run.err;
}

}  // namespace
