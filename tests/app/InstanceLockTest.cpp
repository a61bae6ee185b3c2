/*
 * Checks that one holder at a time owns the lock file of a data folder, and that a second start
 * can find the holder and ask it for its window. Acquire writes the holder's process id into the
 * file; an Acquire that is refused reads it back, and AskHolderToRaise uses it to reach that
 * process. A process does not signal itself, so the request tests fork a child as the holder, and
 * a pipe tells the parent when it is ready. Paths to open travel in a file of their own, which
 * TakeOpenRequest reads and removes.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {
struct InstanceLockTest : ::testing::Test {
    // The process id and test name keep runs at the same time from sharing a folder and refusing
    // each other's locks. The test name is available here because the fixture is built while its
    // test is current.
    fs::path dir = fs::temp_directory_path() / ("tilestack-lock-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run may have left. The folder is not made again, so Acquire has to
    // create it.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(InstanceLockTest, OneHolderAtATime) {
    // Both objects live in one process, so the lock must work between two opens of the file and
    // not only between processes.
    InstanceLock first, second;
    EXPECT_EQ(first.Acquire(dir), InstanceLock::State::kHeld);
    std::ifstream in(dir / InstanceLock::kFileName);
    pid_t written = 0;
    in >> written;
    EXPECT_EQ(written, ::getpid());
    EXPECT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    EXPECT_EQ(second.holder(), ::getpid());
    EXPECT_FALSE(second.AskHolderToRaise()) << "never signals itself";
    first.Release();
    EXPECT_EQ(second.Acquire(dir), InstanceLock::State::kHeld);
}

TEST_F(InstanceLockTest, TheLockIsNotHandedToProgramsTheGameStarts) {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(dir), InstanceLock::State::kHeld);
    int found = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // Pipes, sockets and other files do not match the path and are skipped. The error code
        // form keeps a descriptor that has already gone from throwing.
        if (fs::read_symlink(entry.path(), ec) != fs::absolute(dir / InstanceLock::kFileName)) continue;
        ++found;
        const int fd = std::stoi(entry.path().filename().string());
        // The flag closes the descriptor on exec. A started program that inherited it could keep
        // the lock after the game has ended.
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    // Without this count the test would also pass if no descriptor had matched.
    EXPECT_EQ(found, 1);
}

TEST_F(InstanceLockTest, TheHoldingGameIsAskedForItsWindow) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        // Listening starts before the lock is taken, because a second start may send its request
        // as soon as it sees the lock.
        InstanceLock::ListenForRaise();
        InstanceLock lock;
        bool held = lock.Acquire(dir) == InstanceLock::State::kHeld;
        (void)!write(ready[1], held ? "1" : "0", 1);
        // Polls for about 5 s, 500 times 10 ms, then gives up with exit code 1. _exit skips the
        // fixture's TearDown, which in the child would delete the folder the parent is still
        // using.
        for (int i = 0; i < 500; ++i) {
            if (InstanceLock::TakeRaiseRequest()) _exit(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        _exit(1);
    }
    // With this end closed, read returns 0 instead of blocking if the child dies before it writes.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, '1');
    InstanceLock second;
    EXPECT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    EXPECT_EQ(second.holder(), child);
    EXPECT_TRUE(second.AskHolderToRaise());
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder saw the request";
}

TEST_F(InstanceLockTest, AnIdThatNamesAnotherProgramIsNeverSignalled) {
    InstanceLock first, second;
    ASSERT_EQ(first.Acquire(dir), InstanceLock::State::kHeld);
    // Rewriting the text does not free the lock, which first still holds. Process 1 exists but is
    // another program, so the id alone must not be enough to signal it.
    std::ofstream(dir / InstanceLock::kFileName, std::ios::trunc) << "1\n";   // not a game of ours
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    EXPECT_EQ(second.holder(), 1);
    EXPECT_FALSE(second.AskHolderToRaise());
    // A stale id in a free lock file is replaced by the new holder's.
    first.Release();
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kHeld);
    std::ifstream in(dir / InstanceLock::kFileName);
    pid_t written = 0;
    in >> written;
    EXPECT_EQ(written, ::getpid());
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldALockSaysWhy) {
    fs::create_directories(dir);
    // A plain file stands where the folder should be, so nothing can be opened beneath it,
    // whatever the permissions.
    std::ofstream(dir / "file") << "x";
    InstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(dir / "file", &error), InstanceLock::State::kFailed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(InstanceLockTest, ARaiseRequestCarriesTheFilesOfTheSecondStartOnce) {
    const std::vector<fs::path> asked = {"some dir/pair.layout", "/elsewhere/maps.map"};
    // A relative path means something only in the folder of the second start, so it has to be sent
    // as an absolute one. Built before the fork so that the child has it too.
    const std::vector<fs::path> expected = {fs::absolute(asked[0]), asked[1]};
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        InstanceLock::ListenForRaise();
        InstanceLock lock;
        bool held = lock.Acquire(dir) == InstanceLock::State::kHeld;
        (void)!write(ready[1], held ? "1" : "0", 1);
        for (int i = 0; i < 500; ++i) {
            if (InstanceLock::TakeRaiseRequest()) {
                // Exit code 2 tells wrong paths apart from code 1, a request that never came.
                const bool same = InstanceLock::TakeOpenRequest(dir) == expected;
                // Taken once: the file is gone.
                _exit(same && InstanceLock::TakeOpenRequest(dir).empty() ? 0 : 2);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        _exit(1);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, '1');
    InstanceLock second;
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    EXPECT_TRUE(second.AskHolderToRaise(asked));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    EXPECT_FALSE(fs::exists(dir / InstanceLock::kOpenFileName));
}

TEST_F(InstanceLockTest, AnOpenRequestCutShortGivesOnlyItsWholeLines) {
    fs::create_directories(dir);
    // Only lines closed by a newline count: /cut is dropped, and the blank line gives no path. The
    // file is used up all the same, so the second call finds nothing.
    std::ofstream(dir / InstanceLock::kOpenFileName) << "/a.layout\n\n/b.layout\n/cut";
    EXPECT_EQ(InstanceLock::TakeOpenRequest(dir), (std::vector<fs::path>{"/a.layout", "/b.layout"}));
    EXPECT_TRUE(InstanceLock::TakeOpenRequest(dir).empty());
}
