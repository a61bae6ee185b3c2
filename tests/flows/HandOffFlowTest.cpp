// Files handed to a running game by second starts, through the real binary: a file manager that opens
// several files at once, names no line-based list can carry, and whatever else lies under the hand-off's
// names in the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "base/InstanceLock.h"
#include "engine/core/Log.h"
#include "support/GameProcess.h"
#include "support/TextFiles.h"

namespace fs = std::filesystem;

namespace {
using test_support::Occurrences;
using test_support::ReadText;

// Polls for a state; the deadline only matters when something is broken.
template <typename Condition>
bool WaitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct HandOffFlowTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tilestack-handoff-flow-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path data = dir / "data";
    fs::path log = data / "tilestack.log";
    std::unique_ptr<GameProcess> game;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "files");
    }
    void TearDown() override {
        if (game) {
            kill(game->pid(), SIGKILL);
            game->Wait();
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // The first game, running until the test ends it, once its frames take raise requests.
    void StartGame() {
        game = std::make_unique<GameProcess>(Args());
        game->Start();
        const std::string id = std::to_string(game->pid()) + "\n";
        ASSERT_TRUE(WaitFor([&] { return ReadText(data / "tilestack.lock") == id; }));
        ASSERT_EQ(GameProcess(Args()).Run().code, 0);
        ASSERT_TRUE(WaitFor([&] { return ReadText(log).find("asked for this window") != std::string::npos; }))
            << "the game never took the raise request";
    }
    // Ends the first game with a quit signal (headless, it writes out its log and dies of it).
    void StopGame() {
        kill(game->pid(), SIGTERM);
        game->Wait();
        game.reset();
    }
    fs::path LayoutFile(const std::string& name) const {
        const fs::path file = dir / "files" / name;
        fs::copy_file(fs::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts/pair.layout", file);
        return file;
    }
    static std::string Line(const fs::path& file) { return "Open request: " + engine::Log::Outside(file.string(), 4096); }
};
}  // namespace

TEST_F(HandOffFlowTest, SecondStartsAtTheSameMomentHandOverEveryFileWhateverItsName) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // What a file manager does for eight files: eight processes at once. A newline or a terminal's
    // escape is part of a name, not the end of one or an instruction to the reader of the log.
    std::vector<fs::path> files;
    for (int i = 1; i <= 6; ++i) files.push_back(LayoutFile("good" + std::to_string(i) + ".layout"));
    files.push_back(LayoutFile("two\nlines.layout"));
    files.push_back(LayoutFile("red\x1b[31m.layout"));
    std::vector<std::unique_ptr<GameProcess>> starts;
    for (const auto& file : files) starts.push_back(std::make_unique<GameProcess>(Args({file.string()})));
    for (auto& start : starts) start->Start();
    for (auto& start : starts) {
        const auto result = start->Wait();
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_NE(result.err.find("Tilestack is already running"), std::string::npos) << result.err;
    }
    // Each start said its file was taken: the log has it at once, or within its half-second buffer.
    WaitFor([&] {
        const std::string text = ReadText(log);
        return std::all_of(files.begin(), files.end(),
                           [&](const fs::path& file) { return text.find(Line(file)) != std::string::npos; });
    });
    StopGame();
    const std::string text = ReadText(log);
    for (const auto& file : files) EXPECT_EQ(Occurrences(text, Line(file)), 1u) << engine::Log::Outside(file.string());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Open request:") == std::string::npos) continue;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "a raw escape: " << engine::Log::Outside(line);
    }
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("tilestack.open"), std::string::npos) << entry.path();
}

TEST_F(HandOffFlowTest, FifosUnderTheHandOffsNamesFreezeNeitherTheGameNorTheSecondStart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (const char* name : {"tilestack.open", "tilestack.open.planted"})
        ASSERT_EQ(mkfifo((data / name).c_str(), 0600), 0) << name;
    // A raise request alone: the game deals with the FIFOs and goes on, with no other signal to wake it.
    EXPECT_EQ(GameProcess(Args()).Run().code, 0);
    const std::string dropped = "tilestack.open.planted dropped: it is not a regular file";
    EXPECT_TRUE(WaitFor([&] { return ReadText(log).find(dropped) != std::string::npos; }));
    const fs::path file = LayoutFile("after.layout");
    const auto handed = GameProcess(Args({file.string()})).Run();
    EXPECT_EQ(handed.code, 0) << handed.err;
    EXPECT_TRUE(WaitFor([&] { return ReadText(log).find(Line(file)) != std::string::npos; }))
        << "the game did not take the file";
    StopGame();
    EXPECT_EQ(Occurrences(ReadText(log), dropped), 1u) << "logged once";
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "tilestack.open.planted")));
}

TEST_F(HandOffFlowTest, ALockNamingAnotherFoldersGameSignalsNothingAndTheFilesAreSaidNotHanded) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Another folder's lock, held by this test, naming the running game.
    const fs::path other = dir / "other";
    InstanceLock forged;
    ASSERT_EQ(forged.Acquire(other), InstanceLock::State::kHeld);
    std::ofstream(other / InstanceLock::kFileName, std::ios::trunc) << game->pid() << "\n";
    auto args = Args({LayoutFile("lost.layout").string()});
    args[6] = other.string();   // --data-dir
    const auto refused = GameProcess(args).Run();
    EXPECT_EQ(refused.code, 1) << refused.err;
    EXPECT_NE(refused.err.find("the files were not handed to the running game"), std::string::npos) << refused.err;

    // The game on the first folder hears only its own second start.
    const fs::path file = LayoutFile("own.layout");
    EXPECT_EQ(GameProcess(Args({file.string()})).Run().code, 0);
    EXPECT_TRUE(WaitFor([&] { return ReadText(log).find(Line(file)) != std::string::npos; }));
    StopGame();
    EXPECT_EQ(Occurrences(ReadText(log), "asked for this window"), 2u) << "once at the start, once for its own";
    EXPECT_EQ(Occurrences(ReadText(log), "lost.layout"), 0u);
}
