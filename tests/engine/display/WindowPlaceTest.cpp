// The real game in a virtual X server. Started again and again on one data folder, with a window manager
// that decorates the window (openbox) and without one: each start's window stands where the first one
// stood, and the record of its place does not move. Without a window manager, a window that lost the
// focus takes it back (and resumes) at a click or a key on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr const char* kTitle = "Tilestack Mahjong";

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

bool Ended(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    do {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < end);
    return false;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!Ended(pid, std::chrono::seconds(30))) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

int Field(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << p.width << " x " << p.height << " at " << p.x << ", " << p.y;
}

// The game's client window as the X server has it, once it is mapped and, under a window manager, once
// the manager has framed it (its frame extents are set); nothing while that is not so.
std::optional<Place> ShownWindow(const std::string& display, bool managed) {
    const std::string env = "DISPLAY=" + display + " ";
    const std::string info = Output(env + "xwininfo -name '" + kTitle + "'");
    if (info.find("Map State: IsViewable") == std::string::npos) return std::nullopt;
    if (managed && Output(env + "xprop -name '" + kTitle + "' _NET_FRAME_EXTENTS").find(" = ") == std::string::npos)
        return std::nullopt;
    return Place{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
                 Field(info, "Height:")};
}

struct VirtualScreen : ::testing::Test {
    fs::path dir;
    pid_t server = -1, manager = -1, game = -1;
    void SetUp() override {
        // Under libfaketime (the suite's run at a shifted clock) a new window of the virtual X server may
        // never be mapped, and SDL waits for it for good; the real clock's run tries the window's place.
        const char* preload = std::getenv("LD_PRELOAD");
        if (std::getenv("FAKETIME") || (preload && std::string(preload).find("faketime") != std::string::npos))
            GTEST_SKIP() << "under libfaketime the virtual X server's windows may never be mapped: the window's "
                            "place over restarts is tried at the real clock";
        for (const char* program : {"Xvfb", "openbox", "xwininfo", "xprop", "xmessage", "xdotool"})
            if (!Installed(program))
                GTEST_SKIP() << program << " is not installed (Debian packages xvfb, openbox, x11-utils, xdotool): the "
                                           "window under a virtual X server is not tried";
        std::string pattern = (fs::temp_directory_path() / "tilestack-windowplace-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        Stop(game);
        Stop(manager);
        Stop(server);
        if (dir.empty()) return;
        // A failure keeps what the game, the window manager and the X server said, in the output and on disk.
        if (HasFailure()) {
            std::cerr << "WindowPlace: the logs are kept in " << dir.string() << "\n";
            for (const char* log : {"game.out", "data-unmanaged/tilestack.log", "data-openbox/tilestack.log", "openbox.log", "xvfb.log"})
                std::cerr << "---- " << log << "\n" << test_support::ReadText(dir / log);
            return;
        }
        fs::remove_all(dir);
    }
    // The process that holds display `n`'s lock (Xvfb writes its pid there), or -1.
    static pid_t LockHolder(const std::string& n) {
        const std::string text = test_support::ReadText("/tmp/.X" + n + "-lock");
        char* end = nullptr;
        const long pid = std::strtol(text.c_str(), &end, 10);
        return end != text.c_str() ? static_cast<pid_t>(pid) : -1;
    }
    // A virtual screen of its own: the first free display number.
    std::string StartServer() {
        for (int number = 210; number < 260; ++number) {
            const std::string n = std::to_string(number);
            if (fs::exists("/tmp/.X11-unix/X" + n) || fs::exists("/tmp/.X" + n + "-lock")) continue;
            // Not reset when its last client leaves (between two starts): a connection that comes while it
            // resets is refused, and the game would find no X server at all.
            server = test_support::Spawn({"Xvfb", ":" + n, "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"},
                                         {}, dir / "xvfb.log", test_support::Output::kAppend);
            const auto end = Clock::now() + std::chrono::seconds(60);
            while (server > 0 && Clock::now() < end) {
                // Ours only once its lock names our server: another test's server may have taken the
                // number between the look above and this start, and its socket would answer too.
                if (fs::exists("/tmp/.X11-unix/X" + n) && LockHolder(n) == server) return ":" + n;
                if (waitpid(server, nullptr, WNOHANG) == server) server = -1;   // lost the number to another
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            Stop(server);
        }
        return "";
    }
    // Starts the game on `display` with the data folder `data`.
    pid_t StartGame(const std::string& display, const fs::path& data) {
        // Only this X server: a game that cannot reach it says so instead of opening a window elsewhere.
        return test_support::Spawn({TILESTACK_BINARY, "--data-dir", data.string(), "--seed", "1"},
                                   {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "TILESTACK_RENDERER=software"},
                                   dir / "game.out", test_support::Output::kAppend);
    }
};
struct WindowPlace : VirtualScreen {};
struct WindowFocus : VirtualScreen {};

// Whether `done` comes true within a deadline that only a real fault runs out.
template <class Done>
bool Eventually(Done done) {
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Whether `text` stands `count` times in `file` (a log the game flushes by itself) before long.
bool WaitForLine(const fs::path& file, const std::string& text, size_t count) {
    return Eventually([&] { return test_support::Occurrences(test_support::ReadText(file), text) >= count; });
}
}  // namespace

TEST_F(WindowPlace, FifteenStartsLeaveTheWindowWhereTheFirstPutIt) {
    const std::string display = StartServer();
    ASSERT_FALSE(display.empty()) << test_support::ReadText(dir / "xvfb.log");
    struct Case {
        const char* name;
        bool managed;
        int starts;
        const char* data;   // a data folder of its own, kept for a failure's report
    };
    // Without a window manager first: a display a manager has left may still name it on its root window.
    for (const Case& c : {Case{"no window manager", false, 5, "data-unmanaged"}, Case{"openbox", true, 15, "data-openbox"}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.data;
        if (c.managed) {
            manager = test_support::Spawn({"openbox"}, {"DISPLAY=" + display}, dir / "openbox.log", test_support::Output::kAppend);
            ASSERT_GT(manager, 0);
            // Managing the screen once a window of its own is framed: the root window's mark is set early in
            // openbox's start, and a window mapped before it really manages would be left to itself. So is,
            // now and then, a window mapped while it starts: a probe left bare is replaced by a new one,
            // given longer each time.
            bool framed = false;
            const auto end = Clock::now() + std::chrono::seconds(60);
            for (int n = 0, wait = 2; !framed && Clock::now() < end; ++n, wait *= 2) {
                const std::string name = "tilestack-probe-" + std::to_string(n);
                pid_t probe = test_support::Spawn({"xmessage", "-name", name, "-title", name, "probe"},
                                                  {"DISPLAY=" + display}, dir / "probe.log", test_support::Output::kAppend);
                ASSERT_GT(probe, 0);
                const auto retry = std::min(end, Clock::now() + std::chrono::seconds(wait));
                while (!(framed = Output("DISPLAY=" + display + " xprop -name " + name + " _NET_FRAME_EXTENTS").find(" = ") !=
                                  std::string::npos) &&
                       Clock::now() < retry)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                Stop(probe);
            }
            ASSERT_TRUE(framed) << "openbox framed no window of its own";
        }
        std::optional<Place> first;
        std::string firstRecord;
        for (int start = 1; start <= c.starts; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            game = StartGame(display, data);
            ASSERT_GT(game, 0);
            std::optional<Place> shown;
            const auto end = Clock::now() + std::chrono::seconds(60);
            while (!(shown = ShownWindow(display, c.managed)) && Clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ASSERT_TRUE(shown) << "no window came up\n" << test_support::ReadText(dir / "game.out") << test_support::ReadText(dir / "openbox.log");
            // Ended by the session's signal, as a desktop's logout would: the place is kept at the close.
            Stop(game);
            const std::string record = test_support::ReadText(data / "window.json");
            ASSERT_FALSE(record.empty()) << test_support::ReadText(dir / "game.out");
            if (!first) {
                first = shown;
                firstRecord = record;
                continue;
            }
            EXPECT_EQ(*shown, *first);
            EXPECT_EQ(record, firstRecord);
            if (*shown != *first) break;   // one drift is enough to say it
        }
        Stop(manager);
    }
}

// Another window takes the focus and the game pauses; with no window manager to hand the focus back, the
// player's click on the game's window, or a key while it is under the pointer, must.
TEST_F(WindowFocus, AClickOrAKeyOnTheWindowTakesTheFocusBackWithoutAWindowManager) {
    const std::string display = StartServer();
    ASSERT_FALSE(display.empty()) << test_support::ReadText(dir / "xvfb.log");
    const std::string env = "DISPLAY=" + display + " ";
    const fs::path log = dir / "data-unmanaged" / "tilestack.log";
    game = StartGame(display, dir / "data-unmanaged");
    ASSERT_GT(game, 0);
    ASSERT_TRUE(Eventually([&] { return ShownWindow(display, false).has_value(); })) << "no window came up";
    const std::string gameId = std::to_string(std::atol(Output(env + "xdotool search --name '" + kTitle + "'").c_str()));
    pid_t probe = test_support::Spawn({"xmessage", "-name", "tilestack-probe", "-title", "tilestack-probe", "probe"},
                                      {"DISPLAY=" + display}, dir / "probe.log");
    ASSERT_GT(probe, 0);
    std::string probeId;
    ASSERT_TRUE(Eventually([&] {
        return !(probeId = Output(env + "xdotool search --onlyvisible --name tilestack-probe")).empty();
    })) << "the other window never came up";
    probeId = std::to_string(std::atol(probeId.c_str()));
    struct Case {
        const char* name;
        std::string press;   // xdotool's words for the player's press on the game's window
    };
    size_t round = 0;
    for (const Case& c : {Case{"a click", "mousemove --window " + gameId + " 20 300 click 1"},
                          Case{"a key", "key --window " + gameId + " shift"}}) {
        SCOPED_TRACE(c.name);
        ++round;
        ASSERT_EQ(std::system((env + "xdotool windowfocus --sync " + probeId + " >/dev/null 2>&1").c_str()), 0);
        ASSERT_TRUE(WaitForLine(log, "Application paused", round)) << "the game did not pause when it lost the focus";
        ASSERT_EQ(std::system((env + "xdotool " + c.press + " >/dev/null 2>&1").c_str()), 0);
        EXPECT_TRUE(WaitForLine(log, "Application resumed", round)) << "the game stays paused";
        EXPECT_TRUE(Eventually([&] { return std::to_string(std::atol(Output(env + "xdotool getwindowfocus").c_str())) == gameId; }))
            << "the keys still go to the other window";
        if (HasFailure()) break;   // the next round would start from a paused game
    }
    Stop(probe);
}
