// The desktop's keys and wheel through the real binary: the result dialog's Enter, R and Escape, the
// quit prompt's Enter and Escape, a focus mark moved by Tab and the arrows, the wheel over the mode
// menu's list and pages, a page dot's click; the simulated phone, which has no keyboard, unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {
struct DesktopKeys : ::testing::Test {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tilestack-desktopkeys-" + std::to_string(::getpid()));
    int runs = 0;
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path Folder() const { return root / std::to_string(runs); }
    GameProcess::Result Run(const std::string& script, std::vector<std::string> extra = {}) {
        ++runs;
        std::vector<std::string> args = {"--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir",
                                         Folder().string(), "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return GameProcess(args).Input(script).Run();
    }
    std::string Log() const {
        std::ifstream in(Folder() / "tilestack.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A won first level with its result dialog up.
const std::string kWon =
    "step 30\nplay normal 1 1\nwait 3\nsolve\nwait 4\nexpect active Canvas/UITipScore\nexpect json /keyFocus null\n";
const std::string kScore = "Canvas/UITipScore/Panel/";
}  // namespace

TEST_F(DesktopKeys, TheResultDialogAnswersEnterRAndEscape) {
    struct Case {
        const char* name;
        std::string keys, then;
        std::vector<std::string> device;
    };
    const std::string closed = "expect inactive Canvas/UITipScore\n";
    const Case cases[] = {
        {"Enter is Next", "key enter\n", closed + "expect json /selection/level 2\nexpect active Canvas/UIGame\n", {}},
        {"R is Retry", "key r\n", closed + "expect json /selection/level 1\nexpect json /board/won false\n", {}},
        {"Escape leaves for the level select", "key escape\n",
         closed + "expect inactive Canvas/UIGame\nexpect active Canvas/UILevel\n", {}},
        // Tab shows the mark on the default button first; Enter takes the focused one, not the default.
        {"Tab, Shift+Tab and the arrows move the mark",
         "key tab\nexpect json /keyFocus \"" + kScore + "Next\"\nkey tab\nexpect json /keyFocus \"" + kScore +
             "Retry\"\nkey shift+tab\nexpect json /keyFocus \"" + kScore + "Next\"\nkey left\nexpect json /keyFocus \"" +
             kScore + "Retry\"\nkey up\nexpect json /keyFocus \"" + kScore + "Retry\"\nkey enter\n",
         closed + "expect json /selection/level 1\nexpect json /board/won false\n", {}},
        {"the phone's result takes no key, the back key neither", "key enter\nkey r\nkey tab\nkey escape\n",
         "expect active Canvas/UITipScore\nexpect json /keyFocus null\nexpect json /selection/level 1\n",
         {"--device", "android-sim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = Run(kWon + c.keys + "wait 3\n" + c.then, c.device);
        EXPECT_EQ(run.code, 0) << run.out << run.err;
    }
}

TEST_F(DesktopKeys, TheQuitPromptAnswersEnterAndEscape) {
    // The first back closes the day's login reward; the second, at home, asks.
    const std::string asked = "step 30\nback\nwait 2\nback\nwait 2\nexpect active Canvas/UIQuitWindow\n";
    auto stay = Run(asked +
                    "key escape\nwait 2\nexpect inactive Canvas/UIQuitWindow\nexpect active Canvas/UIHome\n"
                    "back\nwait 2\nkey tab\nexpect json /keyFocus \"Canvas/UIQuitWindow/Panel/Quit\"\n"
                    "key right\nexpect json /keyFocus \"Canvas/UIQuitWindow/Panel/Stay\"\nkey enter\nwait 2\n"
                    "expect inactive Canvas/UIQuitWindow\nexpect active Canvas/UIHome\n");
    EXPECT_EQ(stay.code, 0) << stay.out << stay.err;
    EXPECT_EQ(Log().find("AdSdk SentToBack"), std::string::npos);

    // Enter is Quit: the game goes, before the script's last line.
    auto quit = Run(asked + "key enter\nwait 5\n");
    EXPECT_NE(quit.err.find("the script was cut short"), std::string::npos) << quit.out << quit.err;
    EXPECT_NE(Log().find("AdSdk SentToBack"), std::string::npos);
}

// Down walks the mode list row by row, scrolling it to rows out of sight, and past its last row goes on
// to the dots below without turning the page.
TEST_F(DesktopKeys, TheArrowsWalkAListAndScrollIt) {
    std::string script = "step 30\ntap Canvas/UITipDailyLogin/Panel/OK\nwait 2\ntap Canvas/UIHome/Content/Play\nwait 2\n"
                         "key tab\nexpect json /keyFocus \"Canvas/UIMenu/Content/Back\"\n";
    for (int mode = 1; mode <= 10; ++mode)
        script += "key down\nexpect json /keyFocus \"Canvas/UIMenu/Content/Pager/Strip/Page1/Mode" + std::to_string(mode) + "\"\n";
    script += "key down\nwait 1\nexpect json /keyFocus \"Canvas/UIMenu/Content/Indicators/Dot1\"\n"
              "expect json /screens/menu/pager/page 0\nkey up\n"
              "expect json /keyFocus \"Canvas/UIMenu/Content/Pager/Strip/Page1/Mode10\"\n";
    // Up walks back, scrolling the list the other way; Enter takes the focused row as a click does.
    for (int mode = 9; mode >= 1; --mode)
        script += "key up\nexpect json /keyFocus \"Canvas/UIMenu/Content/Pager/Strip/Page1/Mode" + std::to_string(mode) + "\"\n";
    script += "key enter\nwait 2\nexpect active Canvas/UILevel\nexpect json /selection/mode \"Adorable\"\n";
    auto run = Run(script);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
}

// Enter takes a dialog's named default button, or its only one.
TEST_F(DesktopKeys, EnterTakesTheDefaultOrTheOnlyButton) {
    for (const char* dialog : {"UIStatistics", "UITipTheme", "UITipUnlock", "UITipLock", "UITipSolved"}) {
        SCOPED_TRACE(dialog);
        const std::string path = std::string("Canvas/") + dialog;
        auto run = Run("step 30\ntap Canvas/UITipDailyLogin/Panel/OK\nwait 2\nshow " + std::string(dialog) +
                       "\nwait 2\nexpect active " + path + "\nkey enter\nwait 2\nexpect inactive " + path + "\n");
        EXPECT_EQ(run.code, 0) << run.out << run.err;
    }
}

TEST_F(DesktopKeys, TheWheelScrollsTheModeListThenTurnsThePageAndTheDotsTakeClicks) {
    const std::string menu =
        "step 30\ntap Canvas/UITipDailyLogin/Panel/OK\nwait 2\ntap Canvas/UIHome/Content/Play\nwait 2\n"
        "expect json /screens/menu/pager/page 0\n";
    const std::string page = "expect json /screens/menu/pager/page ";
    // The first notch down scrolls the first page's list (the page stays); once its end is reached the
    // wheel turns to the second page; up at the second page's top turns back.
    auto wheel = Run(menu + "wheel 360 700 -1\nwait 1\n" + page + "0\nwheel 360 700 -30\nwait 1\n" +
                     page + "0\nwheel 360 700 -1\nwait 2\n" + page + "1\nwheel 360 700 1\nwait 2\n" + page + "0\n");
    EXPECT_EQ(wheel.code, 0) << wheel.out << wheel.err;
    auto dots = Run(menu + "tap Canvas/UIMenu/Content/Indicators/Dot2\nwait 2\n" + page +
                    "1\nclick 340 112\nwait 2\n" + page + "0\n");
    EXPECT_EQ(dots.code, 0) << dots.out << dots.err;
    // The phone's dots only show the page.
    auto phone = Run(menu + "click 380 112\n", {"--device", "android-sim"});
    EXPECT_EQ(phone.code, 2) << phone.out << phone.err;
    EXPECT_NE(phone.err.find("nothing to click"), std::string::npos) << phone.err;
}
