// The mode menu and the level select, with their pages.
#include "board/UIGame.h"
#include "engine/audio/Audio.h"
#include "engine/input/EventSystem.h"
#include "flows/ScreenFlow.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UIMenu.h"
#include "screens/UIOption.h"
#include "screens/UIScrollRectController.h"

namespace {
constexpr const char* kMenu = "Canvas/UIMenu";
constexpr const char* kLevel = "Canvas/UILevel";
// Ten modes to a page, so Row(10) lies on Page1 and Row(11) on Page2. Modes count from 1 here,
// while the dumped rows count from 0: Row(6) is rows[5].
std::string Row(int mode) { return std::string(kMenu) + "/Content/Pager/Strip/Page" + (mode <= 10 ? "1" : "2") + "/Mode" + std::to_string(mode); }
// Twenty levels to a page. Subtracting 1 first keeps the last level of a page on it: level 20
// gives 19/20+1 = page 1, level 21 gives 20/20+1 = page 2.
std::string Button(int level) {
    return std::string(kLevel) + "/Content/Pager/Strip/Page" + std::to_string((level - 1) / 20 + 1) + "/Level" + std::to_string(level);
}

struct MenuLevelFlowTest : ScreenFlow {
    void OpenMenu() {
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        ASSERT_TRUE(Shown(kMenu));
    }
    // Starts from the home screen, as OpenMenu taps its Play button. The mode must be open
    // already, because a tap on a locked row leads nowhere and the assertion then fails.
    void OpenLevels(int mode) {
        OpenMenu();
        Tap(Row(mode));
        Settle();
        ASSERT_TRUE(Shown(kLevel));
    }
    // Takes a new dump at each call. A result kept in a variable stays as it was, so call again
    // after the screen has changed.
    nlohmann::ordered_json Rows() { return Screens()["menu"]["rows"]; }
    nlohmann::ordered_json Looks() { return Screens()["level"]["buttons"]; }
    // A sideways drag across the middle of the pages, then time for the glide.
    void DragPages(float fromX, float toX) {
        engine::EventSystem::PointerDown({fromX, 640});
        Step();
        // Ten moves with a frame after each make the pager see a drag and not a jump: from 600 to
        // 200 the pointer goes 40 units a frame. The height stays at 640, so the drag is purely
        // sideways.
        for (int i = 1; i <= 10; ++i) {
            engine::EventSystem::PointerMove({fromX + (toX - fromX) * i / 10.f, 640});
            Step();
        }
        engine::EventSystem::PointerUp({toX, 640});
        Settle(0.3);
    }
};
}  // namespace

TEST_F(MenuLevelFlowTest, TheMenuShowsTwentyModesOnTwoPagesWithTheirCountsAndLocks) {
    BootToHome();
    // 60 + 60 + 29 = 149, one star short of the 150 that Fashionable asks for, so the lock is
    // tested right at its limit.
    SetStars(149);   // Adorable and Beautiful whole, 29 of Cute
    OpenMenu();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(Screens()["menu"]["stars"], "149");
    EXPECT_EQ(rows[0]["name"], "Adorable");
    EXPECT_EQ(rows[0]["num"], "60/60");
    EXPECT_EQ(rows[2]["num"], "29/60");
    EXPECT_EQ(rows[0]["toUnlock"], "0 to unlock");   // filled in, though hidden with the locked look
    EXPECT_FALSE(rows[0]["locked"]);
    EXPECT_EQ(rows[5]["name"], "Fashionable");
    EXPECT_TRUE(rows[5]["locked"]);
    EXPECT_EQ(rows[5]["num"], "0/60");
    // The text gives the total needed, not what is left: with 149 stars it still says 150, not 1.
    EXPECT_EQ(rows[5]["toUnlock"], "150 to unlock");
    EXPECT_EQ(rows[19]["toUnlock"], "850 to unlock");
    EXPECT_TRUE(game->Find(Row(10)));
    EXPECT_TRUE(game->Find(Row(11)));

    // The 150th star, as a win brings it, opens Fashionable; the menu shows it the next time it opens.
    Progress().SetGameModeLevelState("Cute", 30, Define::LevelState::isFinish);
    Progress().OpenGameMode("Fashionable");
    Back();
    Settle();
    OpenMenu();
    EXPECT_FALSE(Rows()[5]["locked"]);
    EXPECT_EQ(Screens()["menu"]["stars"], "150");
}

TEST_F(MenuLevelFlowTest, RowsAreRedrawnThreeAFrameAndButtonsTenAFrame) {
    BootToHome();
    // Opened by a direct call, without Tap and Settle, because those would let frames pass before
    // the first check and the count of rows per frame would be lost.
    Control().ShowMenu(false, &*Control().uihome, nullptr);
    auto filled = [&](int row) { return Rows()[row]["num"] != ""; };
    EXPECT_TRUE(filled(2));
    EXPECT_FALSE(filled(3));
    Step(5);
    // Showing the menu fills rows 0 to 2 at once, and five more frames at three each bring it to
    // 18 rows, indexes 0 to 17. The next frame fills the last two.
    EXPECT_TRUE(filled(17));
    EXPECT_FALSE(filled(18));
    Step();
    EXPECT_TRUE(filled(19));

    // A tap on a row would set the present mode. As the level select is opened directly here, the
    // test has to set it first.
    Control().mPresentMode = Progress().GetGameModeData("Cute");
    Control().ShowLevel(false, &*Control().uimenu, nullptr);
    EXPECT_EQ(Looks()[9], "playable+gift");
    EXPECT_EQ(Looks()[10], "none");   // not drawn yet
    // Ten buttons came with the opening and five frames add fifty, which makes all 60.
    Step(5);
    EXPECT_EQ(Looks()[59], "playable+gift");
}

TEST_F(MenuLevelFlowTest, ALockedRowIsSilentAnOpenOneLeadsToItsLevelsOnceTheMenuHasClosed) {
    BootToHome();
    OpenMenu();
    // Drops the sounds recorded while the menu was being opened, so the counts below belong to the
    // row taps alone.
    engine::Audio::ClearRecorded();
    Tap(Row(6));
    Settle();
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 0);

    // There is no Settle between this tap and the next two checks: they look at the moment when
    // the click has sounded but the menu is still closing.
    Tap(Row(3));
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 1);
    EXPECT_FALSE(Shown(kLevel));   // the menu closes first
    Settle();
    EXPECT_FALSE(Shown(kMenu));
    ASSERT_TRUE(Shown(kLevel));
    EXPECT_EQ(Control().mPresentMode, Progress().GetGameModeData("Cute"));
    EXPECT_EQ(Control().uilevel->uiLastDialog.get(), &*Control().uimenu);
    EXPECT_TRUE(log.Contains("UIControl.gUIControl.mPresentMode.gameModeName: Cute"));
    EXPECT_EQ(Screens()["level"]["title"], "Cute");

    // The back key goes back to the menu, and from the menu home; never with a dialog above them.
    for (const char* screen : {kLevel, kMenu}) {
        Tap(std::string(screen) + "/Content/Options");
        Settle();
        Back();
        Settle();
        EXPECT_TRUE(Shown(screen)) << screen;
        EXPECT_FALSE(Shown("Canvas/UIOption"));
        Back();
        Settle();
        EXPECT_FALSE(Shown(screen)) << screen;
    }
    EXPECT_TRUE(Shown("Canvas/UIHome"));
}

TEST_F(MenuLevelFlowTest, TheLevelSelectShowsFinishedPlayableLockedAndGiftLooks) {
    BootToHome();
    FinishLevels("Beautiful", 10);
    // Level 15 is an ordinary level and level 30 one with a gift, so the locked look is checked
    // both with and without the gift.
    Progress().SetGameModeLevelState("Beautiful", 15, Define::LevelState::isLock);
    Progress().SetGameModeLevelState("Beautiful", 30, Define::LevelState::isLock);
    OpenLevels(2);
    auto looks = Looks();
    ASSERT_EQ(looks.size(), 60u);
    for (int level = 1; level <= 60; ++level) {
        std::string want = level <= 10 ? "finished" : level == 15 || level == 30 ? "locked" : "playable";
        // A gift shows on every tenth level not yet finished: level 10 is "finished", 20 is
        // "playable+gift" and 30 is "locked+gift".
        if (level > 10 && level % 10 == 0) want += "+gift";
        EXPECT_EQ(looks[level - 1], want) << "level " << level;
    }
    EXPECT_EQ(Screens()["level"]["stars"], "10");

    engine::Audio::ClearRecorded();
    Tap(Button(15));
    Settle();
    EXPECT_TRUE(Shown(kLevel));
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 0);

    // A finished level opens again; the board comes once the level select has closed.
    Tap(Button(3));
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    Settle();
    ASSERT_TRUE(Shown("Canvas/UIGame"));
    EXPECT_FALSE(Shown(kLevel));
    EXPECT_EQ(Control().mPresentLevelId, 3);
    EXPECT_EQ(Control().uigame->uiLastDialog.get(), &*Control().uilevel);
    EXPECT_TRUE(log.Contains("UIControl.gUIControl.mPresentLevel.id: 3"));

    // Back from the board, the buttons are redrawn: a level finished meanwhile shows so.
    FinishLevels("Beautiful", 20);
    Control().uigame->Close(true, true, nullptr);
    Settle();
    ASSERT_TRUE(Shown(kLevel));
    EXPECT_EQ(Looks()[19], "finished");
    EXPECT_EQ(Looks()[29], "locked+gift");
}

TEST_F(MenuLevelFlowTest, PagesFollowDragsAndBothScreensOpenOnPageOneEveryTime) {
    BootToHome();
    // Lovely is mode 12, on the second page, and must be open for the tap on its row to lead on.
    Progress().OpenGameMode("Lovely");
    OpenMenu();
    DragPages(600, 200);
    // Dumped pages count from 0 while the object names count from 1, so page 1 here is the object
    // Page2.
    EXPECT_EQ(Screens()["menu"]["pager"]["page"], 1);
    DragPages(600, 200);   // past the last page: stays
    EXPECT_EQ(Screens()["menu"]["pager"]["page"], 1);
    Tap(Row(12));
    Settle();
    ASSERT_TRUE(Shown(kLevel));
    EXPECT_EQ(Control().mPresentMode->gameModeName, "Lovely");
    DragPages(600, 200);
    DragPages(600, 200);
    // Sixty levels fill three pages, so two drags from the first reach index 2, the last.
    EXPECT_EQ(Screens()["level"]["pager"]["page"], 2);
    DragPages(300, 285);   // the strip moves 3 units, under 1 % of a page: glides back
    EXPECT_EQ(Screens()["level"]["pager"]["page"], 2);
    DragPages(200, 600);
    EXPECT_EQ(Screens()["level"]["pager"]["page"], 1);

    Back();
    Settle();
    // The menu was left on its second page, so index 0 shows that opening it again resets the
    // pager. The position is checked too, since the strip itself has to be back at its start, not
    // just the page number.
    EXPECT_EQ(Screens()["menu"]["pager"]["page"], 0);
    EXPECT_NEAR(Control().uimenu->mScrollController->HorizontalPosition(), 0, 1e-4);
    Tap(Row(1));
    Settle();
    EXPECT_EQ(Screens()["level"]["pager"]["page"], 0);
    EXPECT_EQ(Screens()["level"]["title"], "Adorable");   // the title follows the present mode
}

TEST_F(MenuLevelFlowTest, ScrollingTheModeListShowsAtMostEightRowsOfAPage) {
    BootToHome();
    OpenMenu();
    // A row's object stays in place when it is scrolled out of sight; its Visual child is what
    // gets switched off. That is why the test reads the child's state and doesn't ask whether the
    // row exists.
    auto visual = [&](int mode) { return game->Find(Row(mode) + "/Visual")->activeSelf(); };
    EXPECT_TRUE(visual(8));
    EXPECT_FALSE(visual(9));
    // An upward drag scrolls the first page's list.
    engine::EventSystem::PointerDown({360, 300});
    Step();
    // Twelve moves of 40 units after the first 20 carry the pointer from 300 to 760, far enough to
    // bring the tenth row into view.
    for (int y = 320; y <= 760; y += 40) {
        engine::EventSystem::PointerMove({360, static_cast<float>(y)});
        Step();
    }
    engine::EventSystem::PointerUp({360, 760});
    Settle(0.1);
    // A vertical drag must scroll the list without turning the page.
    EXPECT_EQ(Screens()["menu"]["pager"]["page"], 0);
    EXPECT_GT(game->Find(std::string(kMenu) + "/Content/Pager/Strip/Page1")->transform.anchoredPosition.y, 300);
    // With at most eight rows shown, rows 1 and 10 can't both be visible: as the last row comes
    // in, the first has to be switched off.
    EXPECT_FALSE(visual(1));
    EXPECT_TRUE(visual(10));
}
