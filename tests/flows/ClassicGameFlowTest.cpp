// A classic game in one step on the desktop: Ctrl+N from any screen and the home screen's Classic Game
// deal the last classic layout played (the Turtle the first time, a broken stored one falling back to
// it), Ctrl+N on a board deals its layout afresh, and the chooser lists the classics with their
// previews, tile counts and best times beside My layouts, with a random choice. The phone has none of it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controller/AutoPlayer.h"
#include "board/UIGame.h"
#include "data/DataBestTimes.h"
#include "data/DataMyLayouts.h"
#include "engine/io/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "layoutfiles/ClassicLayouts.h"
#include "screens/UIMyLayouts.h"
#include "ScreenFlow.h"

namespace {
const std::string kChooser = "Canvas/UIMyLayouts";
const std::string kRows = "Canvas/UIMyLayouts/Content/Pager/Strip/Page1/";
// The classic set as shipped, in the chooser's order.
const std::vector<std::string> kClassics = {"Turtle", "Arena", "Bridge", "Cat", "Crab", "Dragon", "Fortress", "Pyramid", "Spider"};

// Each test starts from the home screen of a fresh boot. The helpers below bring the game to a
// board or back home, so a test can chain several deals in one run.
struct ClassicGameFlow : ScreenFlow {
    void SetUp() override { BootToHome(); }
    // Both key events are queued before the one Step that handles them, and Settle then lets the
    // deal finish. If the guide covers the board it is closed here; otherwise a later Back in a
    // test would close the guide instead of leaving the board.
    void CtrlN() {
        engine::Input::QueueKeyDown(engine::KeyCode::N, engine::KeyMod::kCtrl);
        engine::Input::QueueKeyUp(engine::KeyCode::N);
        Step();
        Settle(4);
        // A new player's first board opens with how to play.
        if (Shown("Canvas/UIGuide")) {
            Back();
            Settle();
        }
    }
    UIGame& Board() { return game->game(); }
    // Faces in model order, so two deals of the same layout can be compared as plain vectors.
    std::vector<int> Faces() {
        std::vector<int> faces;
        for (int i = 0; i < Board().Model().Size(); ++i) faces.push_back(Board().Model().Face(i));
        return faces;
    }
    // The board up with a classic layout of 144 tiles, all still there.
    void ExpectFreshClassic(const std::string& name) {
        // An ASSERT in a void helper leaves only the helper; the calling test runs on. When the
        // board is not up, the dump of open dialogs tells what is shown in its place.
        ASSERT_TRUE(Board().IsShow()) << game->Dump()["dialogs"].dump();
        EXPECT_EQ(Board().uiLevelName->text, name);
        EXPECT_TRUE(ClassicLayouts::IsClassic(Board().LayoutKey())) << Board().LayoutKey();
        // Both counts are needed: Size is the number of tiles the model holds, while TilesLeft
        // falls by two with each pair taken, so only a board nobody has played on passes both.
        EXPECT_EQ(Board().Model().Size(), 144);
        EXPECT_EQ(Board().Model().TilesLeft(), 144);
    }
    void OpenChooser() {
        Tap("Canvas/UIHome/Content/Layouts");
        Settle();
        ASSERT_TRUE(Shown(kChooser));
    }
    // Rows are counted from 1, so the first classic is Classic1. The result can be null when the
    // row does not exist.
    engine::GameObject* Card(int row) { return game->Find(kRows + "Classic" + std::to_string(row) + "/Visual/Card"); }
    // A missing row or label gives a readable placeholder, so the comparison in the test fails
    // with the row's number instead of crashing on a null object. The label must name an object
    // that has a Text component.
    std::string CardText(int row, const char* label) {
        engine::GameObject* card = Card(row);
        engine::GameObject* o = card ? game->Find(kRows + "Classic" + std::to_string(row) + "/Visual/Card/" + label) : nullptr;
        return o ? o->GetComponent<engine::Text>()->text : "(no classic row " + std::to_string(row) + ")";
    }
    // The row is found by name in the chooser's own list, and its index plus one gives the object
    // to tap: Cat at index 3 is Classic4. The chooser must be open already. The guide is closed
    // for the same reason as in CtrlN.
    void TapClassic(const std::string& name) {
        const auto& classics = game->control().uiMyLayouts->Classics();
        for (size_t i = 0; i < classics.size(); ++i)
            if (classics[i].Name() == name) {
                Tap(kRows + "Classic" + std::to_string(i + 1));
                Settle(4);
                if (Shown("Canvas/UIGuide")) {
                    Back();
                    Settle();
                }
                // Leaving here keeps a found name away from the FAIL below, which is reached only
                // when no classic has that name.
                return;
            }
        FAIL() << "no classic " << name;
    }
    // A board may have the chooser or another screen between it and home, so Back is pressed until
    // home shows. The limit of four keeps a screen that does not close from hanging the test; the
    // assertion then reports what is still open.
    void BackHome() {
        for (int i = 0; i < 4 && !Shown("Canvas/UIHome"); ++i) {
            Back();
            Settle();
        }
        ASSERT_TRUE(Shown("Canvas/UIHome")) << game->Dump()["dialogs"].dump();
    }
};
}  // namespace

TEST_F(ClassicGameFlow, CtrlNFromAnyScreenDealsTheTurtleFirstThenTheLastClassicPlayed) {
    // Nothing has been played yet, so there is no last layout to deal and the Turtle is expected.
    CtrlN();
    ExpectFreshClassic("Turtle");
    EXPECT_EQ(Board().LayoutKey(), "/classic/turtle");
    // Back leads to the chooser, then where the game was started from.
    Back();
    Settle();
    ASSERT_TRUE(Shown(kChooser));
    // Playing the Cat from the chooser makes it the last classic, which every Ctrl+N in the loop
    // below must deal.
    TapClassic("Cat");
    ExpectFreshClassic("Cat");
    BackHome();

    // From home, the mode menu and the chooser alike; and after a relaunch.
    struct From {
        const char* screen;
        std::function<void()> go;
    };
    // Each go starts at home and leaves the named screen up. BackHome at the end of a round
    // restores that start for the next one. The relaunch comes last and shows that the last layout
    // is kept in storage, not just in memory.
    const From screens[] = {{"home", [] {}},
                            {"the mode menu", [&] { Tap("Canvas/UIHome/Content/Play"); Settle(); }},
                            {"the chooser", [&] { OpenChooser(); }},
                            {"home after a relaunch", [&] { game->Relaunch(); Settle(); }}};
    for (const From& from : screens) {
        SCOPED_TRACE(from.screen);
        from.go();
        CtrlN();
        ExpectFreshClassic("Cat");
        BackHome();
    }
}

TEST_F(ClassicGameFlow, TheHomeScreensClassicGameDealsAsCtrlNDoes) {
    // The button is tapped directly rather than through CtrlN, so the guide has to be closed here
    // as well.
    Tap("Canvas/UIHome/Content/Classic");
    Settle(4);
    if (Shown("Canvas/UIGuide")) {
        Back();
        Settle();
    }
    ExpectFreshClassic("Turtle");
}

TEST_F(ClassicGameFlow, CtrlNOnABoardDealsItsLayoutAfresh) {
    struct Case {
        const char* what;
        std::function<void()> open;
        // Zero means the number of tiles is not checked against a fixed value, as for the
        // chapter's level; the size seen at the first deal is then the measure.
        int tiles;
    };
    const Case cases[] = {{"a classic", [&] { CtrlN(); }, 144},
                          {"a chapter's level", [&] { game->Play(Define::GameMode::normal, 1, 1); }, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(Board().IsShow());
        // Key, name and size are noted before the second Ctrl+N, so the same checks serve a
        // classic and a level alike.
        const std::string key = Board().LayoutKey();
        const std::string name = Board().uiLevelName->text;
        const int size = Board().Model().Size();
        if (c.tiles) {
            EXPECT_EQ(size, c.tiles);
        }
        // A pair taken first: the new deal starts the whole layout again.
        const std::optional<std::pair<int, int>> pair = Board().Model().FindHint();
        ASSERT_TRUE(pair.has_value());
        // The hint gives two tile indices in the model; View turns each into the tile that is
        // tapped.
        game->TapTile(Board().View(pair->first));
        game->TapTile(Board().View(pair->second));
        Settle(2);
        ASSERT_EQ(Board().Model().TilesLeft(), size - 2);
        const std::vector<int> before = Faces();

        CtrlN();
        ASSERT_TRUE(Board().IsShow());
        EXPECT_EQ(Board().LayoutKey(), key);
        EXPECT_EQ(Board().uiLevelName->text, name);
        EXPECT_EQ(Board().Model().Size(), size);
        EXPECT_EQ(Board().Model().TilesLeft(), size);
        EXPECT_NE(Faces(), before) << "a new deal, not the same one";
        // For the classic, a deal of the last layout played would give the same key and name, so
        // those checks alone cannot tell the two ways apart. The log line shows that the board's
        // own layout was dealt again.
        EXPECT_TRUE(log.Contains("a new deal of the board's layout"));
        BackHome();
    }
}

TEST_F(ClassicGameFlow, TheChooserListsTheClassicsWithPreviewsTileCountsAndBestTimes) {
    OpenChooser();
    // The sizes must agree before the loop, which goes through the expected names and reads one
    // row for each.
    ASSERT_EQ(game->control().uiMyLayouts->Classics().size(), kClassics.size());
    for (size_t i = 0; i < kClassics.size(); ++i) {
        SCOPED_TRACE(kClassics[i]);
        // Index 0 is row 1, so the Turtle is row 1 and the Pyramid, at index 7, is row 8; the
        // checks after the win use both numbers.
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(CardText(row, "Name"), kClassics[i]);
        EXPECT_EQ(CardText(row, "Detail"), "144 tiles  -  not won yet");
        // The picture the build drew for it.
        engine::GameObject* preview = game->Find(kRows + "Classic" + std::to_string(row) + "/Visual/Card/Preview");
        ASSERT_NE(preview, nullptr);
        const engine::Image* image = preview->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite);
        EXPECT_GT(image->sprite->NativeSize().x, 0.f);
    }
    EXPECT_TRUE(Shown(kRows + "MyLayoutsHeader"));

    // A classic won: its time in the layouts' one record, shown by the chooser.
    TapClassic("Pyramid");
    ExpectFreshClassic("Pyramid");
    // Waiting before the first move puts time on the board's clock, which is what lets the best
    // time be checked for at least 10 below.
    Settle(10);
    ASSERT_TRUE(AutoPlayer::Solve(Board(), [&] { Step(); }).cleared);
    Settle(4);
    ASSERT_TRUE(Shown(kChooser)) << "back to the chooser after the win";
    // The record is kept under the layout's full key, with its /classic/ prefix, not under the
    // bare stem.
    const std::optional<int> best = DataMyLayouts::Instance()->Best("/classic/pyramid");
    ASSERT_TRUE(best.has_value());
    EXPECT_GE(*best, 10);
    EXPECT_TRUE(Shown(kChooser + "/Content/Notice"));
    Back();
    Settle();
    EXPECT_EQ(CardText(8, "Detail"), "144 tiles  -  best " + DataBestTimes::FormatTime(*best));
    // The win must change the Pyramid's row alone; the Turtle still reads as not won.
    EXPECT_EQ(CardText(1, "Detail"), "144 tiles  -  not won yet");
    // A player's file of the same stem keeps its own record.
    EXPECT_FALSE(DataMyLayouts::Instance()->Best("pyramid").has_value());
}

TEST_F(ClassicGameFlow, RandomPicksAClassicOtherThanTheLastOne) {
    std::set<std::string> seen;
    std::string last;
    for (int i = 0; i < 6; ++i) {
        OpenChooser();
        Tap(kChooser + "/Content/Random");
        Settle(4);
        if (Shown("Canvas/UIGuide")) {
            Back();
            Settle();
        }
        // The pick is not known beforehand, so the board's own name is passed in; what this checks
        // is the classic key and the full 144 tiles.
        ExpectFreshClassic(Board().uiLevelName->text);
        const std::string key = Board().LayoutKey();
        // In the first round last is empty, so the comparison starts to matter from the second.
        EXPECT_NE(key, last);
        EXPECT_EQ(ClassicLayouts::LastStem(), ClassicLayouts::StemOf(key)) << "remembered for Ctrl+N";
        seen.insert(key);
        last = key;
        BackHome();
    }
    // Not repeating the last layout could also be met by two layouts taking turns, so six rounds
    // must bring at least three different ones.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(ClassicGameFlow, ABrokenStoredLastLayoutFallsBackToTheTurtleWithALogLine) {
    struct Case {
        const char* stored;
        const char* line;
    };
    // The first two values are readable JSON naming something that cannot be dealt, so the log
    // line says so. The last two are a number where a name belongs and JSON that is cut off; for
    // them the line only has to mention ClassicLast.
    const Case cases[] = {
        {R"({"layout":"no-such-layout"})", "the last layout played, \"no-such-layout\", cannot be dealt; the Turtle instead"},
        {R"({"layout":"../../etc/passwd"})", "cannot be dealt; the Turtle instead"},
        {R"({"layout":5})", "ClassicLast"},
        {"{\"layout\":\"cat", "ClassicLast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value is written straight to the store in place of whatever the round before left
        // there. Clearing the log then keeps an earlier round's line from satisfying this one.
        engine::PreferenceStore::Shared().SetString(ClassicLayouts::kLastKey, c.stored);
        log.Clear();
        CtrlN();
        ExpectFreshClassic("Turtle");
        EXPECT_TRUE(log.Contains(c.line)) << log.Lines().size();
        // The next round has to start away from the board, because Ctrl+N on a board deals that
        // board's layout and would not read the stored value.
        BackHome();
    }
}

TEST(ClassicGamePhoneFlow, ThePhoneHasNoClassicGame) {
    // The harness is built here instead of using the fixture, because the device has to be chosen
    // when the game is created.
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    GameHarness game(phone);
    game.Advance(2);
    // The daily login dialog may cover the home screen at the start and is closed only when it is
    // there.
    if (game.IsActive("Canvas/UITipDailyLogin")) game.Tap("Canvas/UITipDailyLogin/Panel/OK");
    game.Advance(2);
    ASSERT_TRUE(game.IsActive("Canvas/UIHome"));
    EXPECT_FALSE(game.IsActive("Canvas/UIHome/Content/Classic"));
    EXPECT_FALSE(game.IsActive("Canvas/UIHome/Content/Layouts"));
    engine::Input::QueueKeyDown(engine::KeyCode::N, engine::KeyMod::kCtrl);
    game.Step();
    game.Advance(4);
    // The key must have no effect at all: no board opens and home stays up.
    EXPECT_FALSE(game.game().IsShow());
    EXPECT_TRUE(game.IsActive("Canvas/UIHome"));
}
