// The window's memory between runs: the record's rules without a display, then real restarts of the
// game in a virtual X server when one is installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/display/WindowState.h"
#include "engine/io/StoredJson.h"
#include "support/ShellQuoted.h"
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>

using engine::WindowState;

namespace {
struct WindowMemory : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tilestack-window-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = dir / WindowState::kFileName;
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    nlohmann::json Stored() {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }
};
}  // namespace

TEST_F(WindowMemory, ARecordSurvivesItsRoundTripAndNoRecordIsNoFault) {
    engine::LogCapture log;
    EXPECT_FALSE(WindowState::Load(file));
    EXPECT_FALSE(log.Contains("damaged"));
    WindowState state{-40, 25, 540, 960, true};
    ASSERT_TRUE(state.Save(file));
    EXPECT_EQ(WindowState::Load(file), state);
    EXPECT_FALSE(std::filesystem::exists(dir / "window.json.tmp"));
}

TEST_F(WindowMemory, ADamagedRecordIsLoggedAndIgnored) {
    for (const char* text : {"", "{not json", "[1,2]", R"({"x":1,"y":2,"width":500,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":"500","height":900,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":0,"height":900,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":500,"height":99999,"fullscreen":false})",
                             R"({"x":1.5,"y":2,"width":500,"height":900,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":500,"height":900,"fullscreen":"yes"})"}) {
        engine::LogCapture log;
        Write(text);
        EXPECT_FALSE(WindowState::Load(file)) << text;
        EXPECT_TRUE(log.Contains("the stored window state " + file.string() + " is damaged")) << text;
    }
}

// What lies in the record's place is read within bounds: a link to an endless device, a FIFO nobody
// writes into (which would hang the start), a folder, a file over 1 MiB.
TEST_F(WindowMemory, AnythingButASmallRegularFileIsLoggedAndIgnored) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* why;
    };
    for (const Case& c : {Case{"/dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "it is not a regular file"},
                          Case{"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is not a regular file"},
                          Case{"folder", [&] { std::filesystem::create_directory(file); }, "it is not a regular file"},
                          Case{"large", [&] { Write(std::string(engine::StoredJson::kMaxBytes + 1, ' ')); }, "larger than 1048576 bytes"}}) {
        std::filesystem::remove_all(file);
        c.plant();
        engine::LogCapture log;
        EXPECT_FALSE(WindowState::Load(file)) << c.name;
        EXPECT_TRUE(log.Contains("the stored window state " + file.string() + " is damaged")) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name;
    }
    // Written back over a planted link, the link is replaced and its target left alone.
    std::filesystem::remove_all(file);
    std::ofstream(dir / "theirs") << "theirs";
    std::filesystem::create_symlink(dir / "theirs", file.string() + ".tmp");
    engine::LogCapture log;
    EXPECT_FALSE((WindowState{1, 2, 500, 900, false}.Save(file)));
    EXPECT_TRUE(log.Contains("it is a symbolic link"));
    std::ifstream theirs(dir / "theirs");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), std::istreambuf_iterator<char>()), "theirs");
}

TEST_F(WindowMemory, APlaceOffEveryScreenIsNotOnScreen) {
    const std::vector<WindowState::Area> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y;
        bool on;
    };
    for (Case c : {Case{100, 100, true}, Case{2500, 200, true} /* the second screen */, Case{5000, 100, false},
                   Case{-600, 100, false} /* 540 wide: nothing left of it */, Case{-480, 100, false} /* 60 pixels */,
                   Case{-470, 100, true} /* 70 pixels */, Case{100, 1030, false}, Case{100, -2000, false}}) {
        WindowState state{c.x, c.y, 540, 960, false};
        EXPECT_EQ(state.PositionOnScreen(screens), c.on) << c.x << ", " << c.y;
    }
    EXPECT_FALSE((WindowState{0, 0, 540, 960, false}.PositionOnScreen({})));
}

namespace {
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
}  // namespace

// The game in a virtual X server, three starts on one data folder.
TEST_F(WindowMemory, SizePlaceAndFullScreenSurviveARestartUnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window's memory is not tried with a display";
    struct Result {
        int code;
        std::string out, err;
    };
    const std::filesystem::path work = dir.string() + "-run";
    std::filesystem::create_directories(work);
    auto read = [](const std::filesystem::path& f) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto run = [&](const std::string& script) {
        std::ofstream(work / "script") << "step 30\n" << script;
        // Under the sanitizers: the system's D-Bus library keeps a buffer SDL's window opened; only that
        // is not reported, every leak of the game still is.
        std::ofstream(work / "lsan.supp") << "leak:libdbus-1.so\n";
        const std::string command = "LSAN_OPTIONS=" + ShellQuoted("suppressions=" + (work / "lsan.supp").string() + ":print_suppressions=0") +
                                    " xvfb-run -a -s '-screen 0 1600x1200x24' " + ShellQuoted(TILESTACK_BINARY) +
                                    " --data-dir " + ShellQuoted(dir.string()) + " --seed 1 --script " + ShellQuoted((work / "script").string()) +
                                    " >" + ShellQuoted((work / "out").string()) + " 2>" + ShellQuoted((work / "err").string());
        const int status = std::system(command.c_str());
        return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(work / "out"), read(work / "err")};
    };
    // The first start has no record: the default window, titled, remembered at the end.
    auto first = run("expect json /window/title \"Tilestack Mahjong\"\nexpect json /window/fullscreen false\n"
                     "window 120 90 400 720\nstep 40\n");
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    auto stored = Stored();
    EXPECT_EQ(stored["x"], 120);
    EXPECT_EQ(stored["y"], 90);
    EXPECT_EQ(stored["width"], 400);
    EXPECT_EQ(stored["height"], 720);

    // The second opens there, then goes full screen.
    auto second = run("expect json /window/x 120\nexpect json /window/y 90\nexpect json /window/width 400\n"
                      "expect json /window/height 720\nkey f11\nstep 40\nexpect json /window/fullscreen true\n");
    ASSERT_EQ(second.code, 0) << second.out << second.err;
    EXPECT_EQ(Stored()["fullscreen"], true);
    EXPECT_EQ(Stored()["width"], 400) << "the windowed size is kept while full screen";

    // The third starts full screen; F11 returns it to its windowed size.
    auto third = run("expect json /window/fullscreen true\nkey f11\nstep 40\nexpect json /window/fullscreen false\n"
                     "expect json /window/width 400\n");
    ASSERT_EQ(third.code, 0) << third.out << third.err;

    // A place left on a screen that is gone: centred, with a log line; the size stays.
    Write(R"({"x":9000,"y":100,"width":400,"height":720,"fullscreen":false})");
    auto fourth = run("expect log lies on no screen now\nexpect json /window/width 400\n");
    ASSERT_EQ(fourth.code, 0) << fourth.out << fourth.err;
    EXPECT_LT(Stored()["x"].get<int>(), 1600);
    std::filesystem::remove_all(work);
}
