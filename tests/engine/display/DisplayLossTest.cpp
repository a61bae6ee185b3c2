// The game in a real window (a virtual X server) that loses its display or is told to quit by a signal,
// in a still screen and while a script drives the loop: it ends at once, says why in its log, and
// leaves the data folder free for the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// The exit status once the process has ended, or nothing when it is still running after `limit`.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (Clock::now() < end);
    return std::nullopt;
}

// The process's CPU time (user and system) in clock ticks, or -1 when it cannot be read.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');   // the command's name may hold spaces
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

// True once the process has used no CPU for half a second: its loop sleeps, waiting for input. A busy
// machine only delays this; `limit` matters only when the loop never rests.
bool WaitUntilAsleep(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    long long last = CpuTicks(pid);
    int stillPolls = 0;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long long now = CpuTicks(pid);
        if (now < 0) return false;
        stillPolls = now == last ? stillPolls + 1 : 0;
        last = now;
        if (stillPolls >= 5) return true;
    }
    return false;
}

struct VirtualDisplay {
    pid_t pid = -1;
    int number = 0;
    bool Start(const fs::path& log) {
        for (number = 140; number < 200; ++number) {
            const std::string n = std::to_string(number);
            if (fs::exists("/tmp/.X11-unix/X" + n) || fs::exists("/tmp/.X" + n + "-lock")) continue;
            pid = test_support::Spawn({"/usr/bin/Xvfb", ":" + n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, log);
            bool ended = pid <= 0;
            // A server that does not come up within the minute is stuck, not slow.
            const auto end = Clock::now() + std::chrono::seconds(60);
            while (!ended && Clock::now() < end) {
                if (fs::exists("/tmp/.X11-unix/X" + n)) return true;
                ended = WaitFor(pid, std::chrono::milliseconds(50)).has_value();   // lost the race for the number
            }
            if (!ended) Kill();   // never came up: its files, if any, are its own
            pid = -1;
        }
        pid = -1;
        return false;
    }
    // The display dies: no chance to clean up, so its lock and socket are removed here.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        std::error_code ec;
        fs::remove("/tmp/.X" + std::to_string(number) + "-lock", ec);
        fs::remove("/tmp/.X11-unix/X" + std::to_string(number), ec);
    }
    ~VirtualDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        if (!WaitFor(pid, std::chrono::seconds(5))) Kill();
    }
};

struct DisplayLossTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "Xvfb (Debian package xvfb) is not installed: a window losing its display is not tried";
        std::string pattern = (fs::temp_directory_path() / "tilestack-displayloss-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
};
}  // namespace

TEST_F(DisplayLossTest, TheGameEndsAtOnceAndFreesItsFolder) {
    enum class Trigger { kDisplayDies, kTerm, kInt };
    struct Case {
        const char* name;
        Trigger trigger;
        bool script;        // a script drives the loop at the full frame rate; else a still screen sleeps
        int expectedCode;   // a script cut short fails
        const char* logLine;
    };
    const char* lost = "[error] Window: the connection to the display was lost; the game ends";
    for (const Case& c : {Case{"display dies, still", Trigger::kDisplayDies, false, 1, lost},
                          Case{"display dies, script", Trigger::kDisplayDies, true, 1, lost},
                          Case{"SIGTERM, still", Trigger::kTerm, false, 0, nullptr},
                          Case{"SIGINT, still", Trigger::kInt, false, 0, nullptr},
                          Case{"SIGTERM, script", Trigger::kTerm, true, 1, nullptr}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        VirtualDisplay x;
        ASSERT_TRUE(x.Start(dir / "xvfb.log")) << test_support::ReadText(dir / "xvfb.log");
        // The screenshot says the script is past its first frames and driving the loop.
        const fs::path shot = dir / "driving.png";
        fs::remove(shot);
        std::ofstream(dir / "script") << "step 30\nscreenshot " << shot.string() << "\nwait 600\n";
        std::vector<std::string> argv = {TILESTACK_BINARY, "--data-dir", data.string(), "--seed", "1"};
        if (c.script) argv.insert(argv.end(), {"--script", (dir / "script").string()});
        // Under the sanitizers: the system's D-Bus library keeps a buffer SDL's window opened; only that
        // is not reported.
        std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
        const pid_t game = test_support::Spawn(argv,
                                 {"DISPLAY=:" + std::to_string(x.number), "TILESTACK_RENDERER=software",
                                  "LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp").string() + ":print_suppressions=0"},
                                 dir / "game.out");
        ASSERT_GT(game, 0);
        // Up and drawing: the window's line is in the log (written within half a second); then either the
        // script drives the loop, or the start-up's animations have settled and the loop sleeps.
        const auto start = Clock::now();
        while (test_support::ReadText(data / "tilestack.log").find("Window: ") == std::string::npos && Clock::now() - start < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(test_support::ReadText(data / "tilestack.log").find("Window: "), std::string::npos) << test_support::ReadText(dir / "game.out");
        if (c.script) {
            while (!fs::exists(shot) && Clock::now() - start < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(fs::exists(shot)) << test_support::ReadText(dir / "game.out");
        } else {
            ASSERT_TRUE(WaitUntilAsleep(game, std::chrono::seconds(60))) << "the still screen never rests\n" << test_support::ReadText(dir / "game.out");
        }

        const auto stopped = Clock::now();
        if (c.trigger == Trigger::kDisplayDies) x.Kill();
        else kill(game, c.trigger == Trigger::kTerm ? SIGTERM : SIGINT);
        // Far longer than the second allowed: a game that hangs or spins fails here, not a slow machine.
        const std::optional<int> status = WaitFor(game, std::chrono::seconds(30));
        const double seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
        if (!status) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        ASSERT_TRUE(status) << "still running 30 s later; its output:\n" << test_support::ReadText(dir / "game.out");
        std::printf("%s: ended %.3f s later\n", c.name, seconds);
        RecordProperty(std::string(c.name) + " seconds", std::to_string(seconds));
        ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status) << "\n" << test_support::ReadText(dir / "game.out");
        EXPECT_EQ(WEXITSTATUS(*status), c.expectedCode) << test_support::ReadText(dir / "game.out");
        if (c.logLine) {
            EXPECT_NE(test_support::ReadText(data / "tilestack.log").find(c.logLine), std::string::npos) << test_support::ReadText(data / "tilestack.log");
        }
        // The next start finds the folder free.
        const int fd = open((data / "tilestack.lock").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the lock is still held";
        close(fd);
    }
}
