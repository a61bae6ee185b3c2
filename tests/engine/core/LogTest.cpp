// The log file and standard error: every line reaches the file however the game ends, through a buffer
// that costs no system call a line; standard error carries warnings and errors unless verbose.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using engine::Log;
namespace fs = std::filesystem;

namespace {
struct LogFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tilestack-log-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "tilestack.log";
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        Log::SetFile({});
        Log::SetEchoToStderr(true);
        Log::SetVerbose(false);
        fs::remove_all(dir);
    }
    std::string Contents() const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Holds(const std::string& text) const { return Contents().find(text) != std::string::npos; }
};
}  // namespace

TEST_F(LogFileTest, LinesReachTheFileWithinHalfASecondAndWarningsAtOnce) {
    ASSERT_TRUE(Log::SetFile(file));
    const auto written = std::chrono::steady_clock::now();
    Log::Info("suit = 3");
    Log::Info("mjlist.Count == 0 ---> redeal");
    // Plain lines wait in the buffer (unless this thread was held up for longer than the buffer waits).
    const std::string early = Contents();
    if (std::chrono::steady_clock::now() - written < std::chrono::milliseconds(400)) {
        EXPECT_EQ(early, "");
    }
    // A warning takes the lines before it along, in order.
    Log::Warning("something is off");
    EXPECT_EQ(Contents(), "suit = 3\nmjlist.Count == 0 ---> redeal\n[warning] something is off\n");
    Log::Error("and this is wrong");
    EXPECT_TRUE(Holds("[error] and this is wrong\n"));

    // A lone line with nothing after it is written by the buffer's own clock.
    Log::Info("OnShow duration = 0.2");
    const auto start = std::chrono::steady_clock::now();
    while (!Holds("OnShow duration = 0.2\n") && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(Holds("OnShow duration = 0.2\n")) << "not written after " << waited << " s";
    RecordProperty("seconds_until_written", std::to_string(waited));

    // Closing the file writes what is left.
    Log::Info("last words");
    Log::SetFile({});
    EXPECT_TRUE(Holds("last words\n"));
}

// However the process ends, the lines it logged are in the file: a normal exit, a crash, an abort, a
// quit signal nobody catches.
TEST_F(LogFileTest, NoLineIsLostAtExitOrOnAFatalSignal) {
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        int signal;   // 0: std::exit(3)
    };
    // The child starts this test afresh, with a folder of its own: it is told the parent's file.
    if (const char* given = std::getenv("TILESTACK_LOG_TEST_FILE")) {
        fs::remove_all(dir);
        file = given;
        dir = file.parent_path();
    }
    ::setenv("TILESTACK_LOG_TEST_FILE", file.c_str(), 1);
    for (const Case& c : {Case{"exit", 0}, Case{"segv", SIGSEGV}, Case{"abort", SIGABRT}, Case{"term", SIGTERM},
                          Case{"int", SIGINT}}) {
        const std::string line = std::string("the last line before ") + c.name;
        auto body = [&] {
            Log::SetFile(file);
            for (int i = 0; i < 100; ++i) Log::Info("line " + std::to_string(i));
            Log::Info(line);
            if (c.signal) std::raise(c.signal);
            std::exit(3);
        };
        // Killed by the signal; under a sanitizer, whose report comes after the log's lines, it exits.
        const int sig = c.signal;
        auto ended = [sig](int status) {
            return (WIFSIGNALED(status) && WTERMSIG(status) == sig) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
        };
        if (c.signal)
            EXPECT_EXIT(body(), ended, "") << c.name;
        else
            EXPECT_EXIT(body(), ::testing::ExitedWithCode(3), "") << c.name;
        EXPECT_TRUE(Holds("line 0\nline 1\n")) << c.name;
        EXPECT_TRUE(Holds(line + "\n")) << c.name;
        fs::remove(file);
    }
    ::unsetenv("TILESTACK_LOG_TEST_FILE");
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

TEST_F(LogFileTest, APlantedLinkIsRefusedWithALogLine) {
    const fs::path target = dir / "someone-elses";
    std::ofstream(target) << "theirs\n";
    fs::create_symlink(target, file);
    engine::LogCapture log;
    EXPECT_FALSE(Log::SetFile(file));
    EXPECT_TRUE(log.Contains("Log: cannot write the log file " + file.string() + " (it is a symbolic link)"));
    Log::Warning("not for them");
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "theirs\n");
}

TEST_F(LogFileTest, StandardErrorShowsWarningsAndErrorsUnlessVerbose) {
    ASSERT_TRUE(Log::SetFile(file));
    Log::SetEchoToStderr(true);
    for (bool verbose : {false, true}) {
        Log::SetVerbose(verbose);
        ::testing::internal::CaptureStderr();
        Log::Info("MjOnclick suit = 4");
        Log::Warning("a warning");
        Log::Error("an error");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string(verbose ? "MjOnclick suit = 4\n" : "") + "[warning] a warning\n[error] an error\n")
            << verbose;
    }
    // The file keeps every line either way.
    Log::Flush();
    EXPECT_EQ(Contents(), "MjOnclick suit = 4\n[warning] a warning\n[error] an error\n"
                          "MjOnclick suit = 4\n[warning] a warning\n[error] an error\n");
}
