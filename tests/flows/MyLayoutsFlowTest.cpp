// My layouts: the list of the data folder's layout files on the desktop's mode menu, playing one on the
// game screen under the genre's rule, its win kept apart from the chapters, a file that no longer reads,
// the phone without the entry, and the automation's `play file`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "controller/UIControl.h"
#include "controller/AutoPlayer.h"
#include "controller/BoardAutomation.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "data/DataBestTimes.h"
#include "data/DataMyLayouts.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "layoutfiles/LayoutLibrary.h"
#include "platform/Device.h"
#include "screens/UIMyLayouts.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;
const fs::path kSource = fs::path(TILESTACK_SOURCE_DIR) / "tests/fixtures";
const std::string kList = "Canvas/UIMyLayouts";
const std::string kRows = "Canvas/UIMyLayouts/Content/Pager/Strip/Page1/";
const std::string kEntry = "Canvas/UIMenu/Content/Pager/Strip/Page2/MyLayouts";

// The peers' installed folders would join the list: point the search at an empty folder for the test.
struct NoInstalledPeers {
    std::optional<std::string> saved;
    fs::path empty;
    NoInstalledPeers() {
        if (const char* v = std::getenv("XDG_DATA_DIRS")) saved = v;
        empty = fs::temp_directory_path() / ("tilestack-no-peers-" + std::to_string(::getpid()));
        fs::create_directories(empty);
        ::setenv("XDG_DATA_DIRS", empty.c_str(), 1);
    }
    ~NoInstalledPeers() {
        if (saved) ::setenv("XDG_DATA_DIRS", saved->c_str(), 1); else ::unsetenv("XDG_DATA_DIRS");
        std::error_code ec;
        fs::remove_all(empty, ec);
    }
};

struct MyLayoutsFlow : ::testing::Test {
    NoInstalledPeers peers;
    GameHarness game;
    engine::LogCapture log;
    fs::path folder;

    void SetUp() override {
        folder = game.env().dataDir() / "layouts";
        fs::create_directories(folder);
        for (const char* name : {"peer-layouts/pair.layout", "peer-layouts/pair.desktop", "peer-layouts/maps.map",
                                 "my-layouts/skyline.layout", "my-layouts/skyline.desktop"})
            fs::copy_file(kSource / name, folder / fs::path(name).filename());
    }
    UIMyLayouts& List() { return *game.control().uiMyLayouts.get(); }
    // From the mode menu's entry, as a player gets there.
    // (Again from the list: back to the menu first, so the list reads the folder anew.)
    void OpenList() {
        if (game.IsActive(kList)) game.Back();
        game.Advance(1);
        if (game.IsActive("Canvas/UITipDailyLogin")) game.Tap("Canvas/UITipDailyLogin/Panel/OK");
        game.Advance(1);
        if (game.IsActive("Canvas/UIHome")) game.Tap("Canvas/UIHome/Content/Play");
        game.Advance(1);
        game.Tap(kEntry);
        game.Advance(1);
        ASSERT_TRUE(game.IsActive(kList)) << game.Dump()["dialogs"].dump();
    }
    std::string RowText(int row, const char* label) {
        engine::GameObject* o = game.Find(kRows + "Row" + std::to_string(row) + "/Visual/Card/" + label);
        return o ? o->GetComponent<engine::Text>()->text : "(no row " + std::to_string(row) + ")";
    }
    int RowOf(const std::string& name) {
        const auto& entries = List().Library().Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Name() == name) return static_cast<int>(i) + 1;
        return 0;
    }
    void TapRow(const std::string& name) {
        const int row = RowOf(name);
        ASSERT_GT(row, 0) << name;
        game.Tap(kRows + "Row" + std::to_string(row));
        game.Advance(4);
        // A new player's first board opens with how to play.
        if (game.IsActive("Canvas/UIGuide")) {
            game.Back();
            game.Advance(1);
        }
    }
};

// The genre's rule, written out on the layout's own tiles in half-tile units: no tile of a higher layer
// within one unit both ways, and one side with no tile of its layer two units off and within one unit up
// or down.
bool FreeByTheGenre(const PeerLayout& layout, const PeerTile& t) {
    bool left = false, right = false;
    for (const PeerTile& o : layout.tiles) {
        if (o.z > t.z && std::abs(o.x - t.x) <= 1 && std::abs(o.y - t.y) <= 1) return false;
        if (o.z == t.z && std::abs(o.y - t.y) <= 1) {
            left = left || o.x == t.x - 2;
            right = right || o.x == t.x + 2;
        }
    }
    return !left || !right;
}
}  // namespace

TEST_F(MyLayoutsFlow, TheListShowsTheDataFoldersLayoutsAndATapPlaysEachByTheGenresRule) {
    OpenList();
    struct Case {
        const char* name;
        const char* file;
        int tiles;
        int layers;
    };
    const Case cases[] = {{"Steps", "maps.map", 10, 2},
                          {"Twin & Twin", "maps.map", 2, 1},
                          {"Little Pair", "pair.layout", 4, 2},
                          {"Skyline", "skyline.layout", 260, 10}};   // wider, taller and deeper than a chapter's grid
    ASSERT_EQ(List().Library().Entries().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = RowOf(c.name);
        ASSERT_GT(row, 0);
        EXPECT_EQ(RowText(row, "Name"), c.name);
        EXPECT_EQ(RowText(row, "Detail"), std::to_string(c.tiles) + " tiles  -  not won yet");

        TapRow(c.name);
        ASSERT_TRUE(game.game().IsShow());
        EXPECT_EQ(game.game().uiLevelName->text, c.name);
        const std::optional<LayoutLibrary::Entry> played = LayoutLibrary::Load(List().Library().Entries()[row - 1]);
        ASSERT_TRUE(played);
        const PeerLayout& layout = played->layout;
        EXPECT_EQ(layout.source, folder / c.file);
        const Board& board = game.game().Model();
        ASSERT_EQ(board.Size(), c.tiles);
        EXPECT_EQ(board.TilesLeft(), c.tiles);
        EXPECT_EQ(layout.depth, c.layers);
        for (int i = 0; i < board.Size(); ++i) {
            const PeerTile& t = layout.tiles[i];
            ASSERT_EQ(board.Place(i), (TilePos{t.z, t.y, t.x})) << "tile " << i;
            EXPECT_EQ(board.IsFree(i), FreeByTheGenre(layout, t)) << "tile " << i;
            // Each tile on the object of its own layer, the top ones too.
            const UIMahjong* view = game.game().View(i);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->gameObject()->parent(), game.game().mLayer[t.z].get()) << "tile " << i;
        }
        // Back leads to the list again.
        game.Back();
        game.Advance(2);
        ASSERT_TRUE(game.IsActive(kList)) << game.Dump()["dialogs"].dump() << log.Lines().back();
    }
}

TEST_F(MyLayoutsFlow, AWinKeepsItsTimeInMyLayoutsOnlyAndTheListShowsIt) {
    // A chapter's board left in play: it is kept for Continue, and must stay so.
    game.Play(Define::GameMode::normal, 1, 1);
    for (int i = 0; i < 3 && !game.IsActive("Canvas/UIMenu"); ++i) {
        game.Back();
        game.Advance(1);
    }
    ASSERT_TRUE(game.IsActive("Canvas/UIMenu"));
    ASSERT_TRUE(game.Dump()["stores"].contains("SavedBoard"));
    OpenList();
    auto stores = [&] {
        nlohmann::ordered_json s = game.Dump()["stores"];
        s.erase(DataMyLayouts::keyData);
        return s;
    };
    const nlohmann::ordered_json before = stores();
    const int stars = game.control().GetPresentStar();
    TapRow("Little Pair");
    ASSERT_TRUE(game.game().IsShow());
    game.Advance(12);
    // One pair by hand (each match of a chapter writes its board), the rest by the solver.
    const std::optional<std::pair<int, int>> pair = game.game().Model().FindHint();
    ASSERT_TRUE(pair.has_value());
    game.TapTile(game.game().View(pair->first));
    game.TapTile(game.game().View(pair->second));
    game.Advance(2);
    ASSERT_EQ(game.game().Model().TilesLeft(), 2);
    ASSERT_TRUE(AutoPlayer::Solve(game.game(), [&] { game.Step(); }).cleared);
    game.Advance(4);

    ASSERT_TRUE(game.IsActive(kList)) << "back to the list after the win";
    EXPECT_FALSE(game.game().IsShow());
    const std::optional<int> best = DataMyLayouts::Instance()->Best("pair");
    ASSERT_TRUE(best.has_value());
    EXPECT_GE(*best, 12);
    EXPECT_TRUE(game.IsActive(kList + "/Content/Notice"));
    EXPECT_EQ(List().mNoticeText->text, "Little Pair\n\n" + DataBestTimes::FormatTime(*best) + "  new best");
    EXPECT_EQ(RowText(RowOf("Little Pair"), "Detail"), "4 tiles  -  best " + DataBestTimes::FormatTime(*best));
    // Nothing of the chapters moved: no star, gift, progress, daily task, best time or kept board.
    EXPECT_EQ(stores(), before);
    EXPECT_EQ(game.control().GetPresentStar(), stars);
    EXPECT_FALSE(game.IsActive("Canvas/UITipScore"));
    EXPECT_FALSE(game.IsActive("Canvas/UITipGetGift"));
}

// A file's name may hold any byte but '/': its win is kept, and the notice, the list and a relaunch agree.
TEST_F(MyLayoutsFlow, AWinOnAFileOfAnOddNameIsKeptAsTheNoticeSays) {
    const std::string stem = "odd\\name\twith \xff bytes";
    fs::copy_file(kSource / "peer-layouts/pair.layout", folder / (stem + ".layout"));
    const std::string shown = engine::Log::Outside(stem, 100);   // how the list names it
    OpenList();
    TapRow(shown);
    ASSERT_TRUE(game.game().IsShow());
    // The log names the file as outside text: the tab and the stray byte escaped, not written raw.
    const std::string path = (folder / (stem + ".layout")).string();
    EXPECT_TRUE(log.Contains("(" + engine::Log::Outside(path, 400) + ")")) << "the path escaped";
    EXPECT_FALSE(log.Contains(path)) << "the raw path";
    game.Advance(12);
    ASSERT_TRUE(AutoPlayer::Solve(game.game(), [&] { game.Step(); }).cleared);
    game.Advance(4);
    ASSERT_TRUE(game.IsActive(kList));
    const std::optional<int> best = DataMyLayouts::Instance()->Best(stem);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(List().mNoticeText->text, shown + "\n\n" + DataBestTimes::FormatTime(*best) + "  new best");
    EXPECT_EQ(RowText(RowOf(shown), "Detail"), "4 tiles  -  best " + DataBestTimes::FormatTime(*best));
    EXPECT_FALSE(log.Contains("not kept"));
    game.env().Restart();
    EXPECT_EQ(DataMyLayouts::Instance()->Best(stem), best);
}

TEST_F(MyLayoutsFlow, AFileThatNoLongerReadsGivesItsLogLineAndANoticeAndTheListStays) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* line;
    };
    const Case cases[] = {
        {"written over", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "kmahjongg-layout-v1.1\nw4\nh4\nd1\n1x..\n"; },
         "not read"},
        {"removed", [](const fs::path& f) { fs::remove(f); }, "pair.layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(kSource / "peer-layouts/pair.layout", folder / "pair.layout", fs::copy_options::overwrite_existing);
        OpenList();
        const size_t rows = List().Library().Entries().size();
        log.Clear();
        c.spoil(folder / "pair.layout");
        TapRow("Little Pair");
        EXPECT_FALSE(game.game().IsShow());
        EXPECT_TRUE(game.IsActive(kList));
        EXPECT_TRUE(game.IsActive(kList + "/Content/Notice"));
        EXPECT_EQ(List().Library().Entries().size(), rows);
        EXPECT_EQ(log.Count("pair.layout"), 1u) << "one line naming the file";
        EXPECT_TRUE(log.Contains(c.line));
        // The notice closes and the other rows still play.
        game.Back();
        game.Advance(1);
        EXPECT_FALSE(game.IsActive(kList + "/Content/Notice"));
        TapRow("Steps");
        EXPECT_TRUE(game.game().IsShow());
        game.Back();
        game.Advance(2);
    }
}

TEST_F(MyLayoutsFlow, PlayFileOpensALayoutFileAndFailsCleanlyOnAMissingOne) {
    const fs::path file = kSource / "my-layouts/skyline.layout";
    EXPECT_EQ(BoardAutomation::PlayFile(file.string()), "");
    game.Advance(4);
    ASSERT_TRUE(game.game().IsShow());
    const nlohmann::ordered_json board = game.Board();
    EXPECT_EQ(board["file"], file.string());
    EXPECT_EQ(board["layout"], "skyline");
    EXPECT_EQ(board["tiles"].size(), 260u);

    const fs::path missing = folder / "none.layout";
    const std::string error = BoardAutomation::PlayFile(missing.string());
    EXPECT_EQ(error.rfind("play file: ", 0), 0u) << error;
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(missing.string()));
    // The board in play stays as it was.
    EXPECT_TRUE(game.game().IsShow());
    EXPECT_EQ(game.game().LayoutKey(), "skyline");
    // A chapter's level after it is a chapter's again.
    game.Play(Define::GameMode::normal, 1, 1);
    EXPECT_EQ(game.game().LayoutKey(), "");
    EXPECT_TRUE(game.Board()["file"].is_null());
}

// `solve FRAMES` on a layout file: its win leaves for the list (and the board with it) while the frames
// after the last pair run; the win is still the solver's.
TEST_F(MyLayoutsFlow, SolveAtAPaceReportsTheWinOfALayoutFile) {
    ASSERT_EQ(BoardAutomation::PlayFile((folder / "pair.layout").string()), "");
    game.Advance(4);
    if (game.IsActive("Canvas/UIGuide")) game.Back();
    game.Advance(1);
    ASSERT_TRUE(game.game().IsShow());
    AutoPlayer::Options paced;
    paced.pace = 150;
    EXPECT_TRUE(AutoPlayer::Solve(game.game(), [&] { game.Step(); }, paced).cleared);
    EXPECT_TRUE(DataMyLayouts::Instance()->Best("pair").has_value());
    EXPECT_TRUE(game.IsActive(kList));
}

TEST(MyLayoutsPhoneFlow, ThePhoneHasNoEntryAndNoPlayFile) {
    NoInstalledPeers peers;
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    GameHarness game(phone);
    game.control().ShowMenu(false, nullptr, nullptr);
    game.Advance(1);
    EXPECT_EQ(game.Find(kEntry), nullptr);
    EXPECT_EQ(game.Find("Canvas/UIMenu/Content/Pager/Strip/Page2")->children().size(), 10u);
    EXPECT_EQ(BoardAutomation::PlayFile((kSource / "peer-layouts/pair.layout").string()), "play file: only in a desktop window");
}

TEST(MyLayoutsOpenFlow, AFileOpenedAtStartShowsItsBoardAndBackLeadsToTheList) {
    NoInstalledPeers peers;
    const fs::path file = kSource / "peer-layouts/pair.desktop";   // as a file manager may pass it
    GameHarness game([&] {
        LayoutLibrary::SetOpened({file});
        UIControl::PlayAtStart(file);
    });
    game.Advance(4);
    ASSERT_TRUE(game.game().IsShow());
    EXPECT_FALSE(game.IsActive("Canvas/UIHome"));
    EXPECT_EQ(game.game().LayoutKey(), "pair");
    EXPECT_EQ(game.game().Model().Size(), 4);
    if (game.IsActive("Canvas/UIGuide")) {
        game.Back();
        game.Advance(1);
    }
    game.Back();
    game.Advance(2);
    ASSERT_TRUE(game.IsActive(kList));
    const auto& entries = game.control().uiMyLayouts->Library().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name(), "Little Pair");
    LayoutLibrary::SetOpened({});
}

// A file opened at start that gives no board, its name holding a control character: one line names it,
// escaped as every line is, and the home screen opens; `play file` says the same, escaped too.
TEST(MyLayoutsOpenFlow, AFileThatGivesNoBoardIsOneEscapedLine) {
    NoInstalledPeers peers;
    const fs::path dir = fs::temp_directory_path() / ("tilestack-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        const char* content;   // null: no file at all
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"refused", "no layout at all\n"}}) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / (std::string(c.what) + "\033[31m.layout");
        if (c.content) std::ofstream(file) << c.content;
        engine::LogCapture log;
        GameHarness game([&] {
            LayoutLibrary::SetOpened({file});
            UIControl::PlayAtStart(file);
        });
        game.Advance(2);
        EXPECT_FALSE(game.game().IsShow());
        EXPECT_TRUE(game.IsActive("Canvas/UIHome") || game.IsActive("Canvas/UITipDailyLogin"));
        const std::string shown = c.what + std::string("\\x1b[31m.layout");
        EXPECT_EQ(log.Count(shown), 1u);
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find('\033'), std::string::npos) << line;
        const std::string error = BoardAutomation::PlayFile(file.string());
        EXPECT_NE(error.find(shown), std::string::npos) << error;
        EXPECT_EQ(error.find('\033'), std::string::npos) << error;
        LayoutLibrary::SetOpened({});
    }
    fs::remove_all(dir);
}
