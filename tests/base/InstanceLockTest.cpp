/*
 * Checks who may hold a game folder and how a second start hands its files to the holder. Some
 * tests use two InstanceLock objects in one process; others fork a child that plays the running
 * game. There the test process is the second start: Acquire gives kTaken, and AskHolderToRaise
 * leaves request files in the folder and signals the process named in the lock file. The child
 * notices the signal through TakeRaiseRequest, empties the folder with TakeOpenRequests and sends
 * the names back through a pipe. Every test works in a folder of its own, removed before and after
 * it.
 */
#include "base/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
// A game in a child process: holds the lock on `dir` and, at every raise request, takes the requests and
// sends their files back, each ended by a NUL. One that does not listen is ended by the raise signal
// (its default action); one that does not take leaves every request where it is.
struct Holder {
    enum Kind { kTakes, kNeverTakes, kDeaf };
    pid_t pid = -1;
    // Stays false if a pipe, the fork or the lock failed, so a test must assert it before relying
    // on the child.
    bool held = false;
    int results = -1, control = -1;

    Holder(const fs::path& dir, Kind kind = kTakes) {
        int ready[2], res[2], ctl[2];
        if (pipe(ready) != 0 || pipe(res) != 0 || pipe(ctl) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(res[0]);
            // The child has to drop its own copy of the writing end, or the control pipe would
            // never look closed to it and it would run on after Stop.
            close(ctl[1]);
            // Comes before Acquire: once the process id stands in the lock file another start may
            // signal it, and the default action would end the child.
            if (kind != kDeaf) InstanceLock::ListenForRaise();
            InstanceLock lock;
            const bool ok = lock.Acquire(dir) == InstanceLock::State::kHeld;
            (void)!write(ready[1], ok ? "1" : "0", 1);
            for (;;) {
                // Nothing is ever written to the control pipe. Closing its other end makes poll
                // report a hang-up, which counts even though only POLLIN was asked for. The 5 ms
                // timeout also sets the pace of the loop.
                pollfd stop{ctl[0], POLLIN, 0};
                if (poll(&stop, 1, 5) > 0) _exit(0);   // the test is done with it
                if (kind != kTakes || !InstanceLock::TakeRaiseRequest()) continue;
                // One call takes a limited number of requests and no further signal announces the
                // rest, so it repeats until more is false.
                for (bool more = true; more;) {
                    auto taken = InstanceLock::TakeOpenRequests(dir);
                    more = taken.more;
                    for (const auto& file : taken.files) {
                        // A path may contain a newline but not a NUL, so the NUL is the one
                        // separator that keeps every name whole.
                        const std::string text = file.string() + '\0';
                        (void)!write(res[1], text.data(), text.size());
                    }
                }
            }
        }
        close(ready[1]);
        // While this process held a writing end, the read loop in Stop would never reach the end
        // of the pipe.
        close(res[1]);
        close(ctl[0]);
        results = res[0];
        control = ctl[1];
        char answer = 0;
        // Waits for the child's answer, so the lock is already taken when the constructor returns.
        // If the child died first, read returns 0 and held stays false.
        held = read(ready[0], &answer, 1) == 1 && answer == '1';
        close(ready[0]);
    }
    // Ends the child: its exit status as waitpid gives it, and the files it took.
    int Stop(std::vector<fs::path>* files = nullptr) {
        // Closing this pipe tells the child to leave. The results are then read to their end
        // before waitpid, since a child blocked on a full pipe could not exit. The descriptors are
        // closed here, so call it once only.
        close(control);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(results, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(results);
        int status = 0;
        waitpid(pid, &status, 0);
        // With "/a\0/b\0" the NUL at 2 gives "/a", then from = 3 and the NUL at 5 gives "/b".
        // Bytes behind the last NUL are ignored, and without files the loop does not run.
        for (size_t from = 0, end; files && (end = text.find('\0', from)) != std::string::npos; from = end + 1)
            files->emplace_back(text.substr(from, end - from));
        return status;
    }
};

// Runs `work` and waits for it, at most a minute; should it hang in the opening of one of `fifos`, each
// FIFO is opened at the other end and closed again, so that it comes back (to an end of file or a
// broken pipe), and the test fails.
template <typename Work>
auto WithoutBlocking(Work work, const std::vector<fs::path>& fifos) {
    // Runs on a thread of its own, so that this one can watch the clock and free it.
    auto result = std::async(std::launch::async, work);
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on a FIFO";
        signal(SIGPIPE, SIG_IGN);
        // Opened for reading and writing, a FIFO has both ends at once, so an open blocked in
        // either direction goes on; O_NONBLOCK keeps this call from waiting itself. Without it
        // get() below would hang, and so would the future's destructor.
        for (const auto& fifo : fifos) ::close(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
    }
    return result.get();
}

// Searches anywhere in the name, so files with a leading dot count too. The folder must exist, or
// the iterator throws.
std::vector<fs::path> Requests(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find("tilestack.open") != std::string::npos) found.push_back(entry.path());
    return found;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The length is given because the text ends in a NUL that belongs to the header: 22 characters and
// the NUL make 23. Without it the string would stop before the NUL.
const std::string kHeader("tilestack open request\0", 23);

struct InstanceLockTest : ::testing::Test {
    // Process id and test name keep runs side by side apart. The folder is not created here:
    // Acquire does that, and a test that plants files first creates it itself.
    fs::path dir = fs::temp_directory_path() / ("tilestack-lock-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(InstanceLockTest, OneHolderAtATime) {
    InstanceLock first, second;
    EXPECT_EQ(first.Acquire(dir), InstanceLock::State::kHeld);
    std::ifstream in(dir / InstanceLock::kFileName);
    pid_t written = 0;
    in >> written;
    EXPECT_EQ(written, ::getpid());
    // Refused even within one process, so the lock has to belong to the object that took it. A
    // classic fcntl record lock belongs to the process and would be granted again.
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
        // With an error code, an entry that has vanished since the listing gives an empty path
        // instead of an exception.
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) != fs::absolute(dir / InstanceLock::kFileName)) continue;
        ++found;
        const int fd = std::stoi(entry.path().filename().string());
        // Without this flag a program started by the game would inherit the descriptor and could
        // keep the folder locked after the game has ended.
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    // Also guards against a loop that matched nothing and so checked nothing.
    EXPECT_EQ(found, 1);
}

TEST_F(InstanceLockTest, TheHoldingGameIsAskedForItsWindow) {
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
        // 500 rounds of 10 ms give the request about five seconds. After that the child exits with
        // 1, so a lost signal fails the test instead of leaving waitpid hanging.
        for (int i = 0; i < 500; ++i) {
            if (InstanceLock::TakeRaiseRequest()) _exit(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        _exit(1);
    }
    close(ready[1]);
    char held = 0;
    // Waits until the child has tried for the lock; without this the test could take it first.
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
    // Rewriting the content does not free the lock, which first still holds. Process 1 does exist,
    // so finding the process alive is not reason enough to signal it.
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
    std::ofstream(dir / "file") << "x";
    InstanceLock lock;
    std::string error;
    // The path names a regular file, so no lock file can be opened beneath it.
    EXPECT_EQ(lock.Acquire(dir / "file", &error), InstanceLock::State::kFailed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(InstanceLockTest, ARaiseRequestCarriesAnyFileNameWholeAndAbsolute) {
    // Relative names are the second start's: its working folder, not the game's. A newline is part of a
    // name, and more files than one request holds go in several.
    std::vector<fs::path> asked = {"some dir/pair.layout", "dir/two\nlines.layout", "/elsewhere/\x1b[31m.map"};
    // Each name is 214 to 216 bytes long, some 86 KB together, which spreads the files over
    // several requests.
    for (int i = 0; i < 400; ++i) asked.push_back("/many/" + std::string(200, 'a') + std::to_string(i) + ".layout");
    std::vector<fs::path> expected;
    for (const auto& file : asked) expected.push_back(fs::absolute(file));

    Holder holder(dir);
    ASSERT_TRUE(holder.held);
    InstanceLock second;
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    std::string why;
    EXPECT_TRUE(second.AskHolderToRaise(asked, &why)) << why;
    EXPECT_TRUE(Requests(dir).empty()) << "taken once: every request is gone";
    std::vector<fs::path> taken;
    EXPECT_EQ(holder.Stop(&taken), 0);
    // Stops here on a wrong count, because the loop below indexes the result.
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(taken[i], expected[i]);
    // Compared inside EXPECT_TRUE, so a failure does not print two lists of 403 long names.
    EXPECT_TRUE(taken == expected) << "every file, in the order given";
}

TEST_F(InstanceLockTest, ARequestTheGameDoesNotTakeIsWithdrawnAndSaidSo) {
    Holder holder(dir, Holder::kNeverTakes);
    ASSERT_TRUE(holder.held);
    InstanceLock second;
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    std::string why;
    // It never takes, so the wait's length does not matter.
    EXPECT_FALSE(second.AskHolderToRaise({"/a.layout"}, &why, 0.05));
    EXPECT_NE(why.find("did not take 1 of 1 request"), std::string::npos) << why;
    EXPECT_TRUE(Requests(dir).empty()) << "a withdrawn request is never opened later";
    EXPECT_TRUE(InstanceLock::TakeOpenRequests(dir).files.empty());
    // Exit status 0 shows that the raise signal did not end the child, which listens but never
    // asks for requests.
    EXPECT_EQ(holder.Stop(), 0);
}

TEST_F(InstanceLockTest, ALockNamingAnotherFoldersGameNeverSignalsIt) {
    // The game on `other` does not listen: a raise signal would end it.
    const fs::path other = dir / "other";
    Holder game(other, Holder::kDeaf);
    ASSERT_TRUE(game.held);
    InstanceLock forged, second;
    ASSERT_EQ(forged.Acquire(dir), InstanceLock::State::kHeld);
    // The lock on dir belongs to forged, while its file now names a real game that holds a
    // different folder. Being a game is therefore not enough: the process must hold this very
    // lock.
    WriteFile(dir / InstanceLock::kFileName, std::to_string(game.pid) + "\n");
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    ASSERT_EQ(second.holder(), game.pid);
    std::string why;
    EXPECT_FALSE(second.AskHolderToRaise({}, &why));
    // Asked with and without files, since both ways could end in a signal. With files, no request
    // may be left behind either.
    EXPECT_FALSE(second.AskHolderToRaise({"/a.layout"}, &why));
    EXPECT_TRUE(Requests(dir).empty());
    // A signal sent would be delivered before the child reads the end of its control pipe.
    const int status = game.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other folder's game was signalled";
}

TEST_F(InstanceLockTest, WhatLiesUnderTheSecondStartsOldNamesNeverBlocksIt) {
    Holder holder(dir);
    ASSERT_TRUE(holder.held);
    const std::string pid = std::to_string(::getpid());
    // Opening a FIFO to write blocks until a reader comes, so using one of these names as an
    // ordinary file would hang the second start.
    const std::vector<fs::path> fifos = {dir / "tilestack.open", dir / ("tilestack.open." + pid),
                                         dir / (".tilestack.open." + pid)};
    for (const auto& fifo : fifos) ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    InstanceLock second;
    ASSERT_EQ(second.Acquire(dir), InstanceLock::State::kTaken);
    std::string why;
    EXPECT_TRUE(WithoutBlocking([&] { return second.AskHolderToRaise({"/a.layout"}, &why); }, fifos)) << why;
    std::vector<fs::path> taken;
    EXPECT_EQ(holder.Stop(&taken), 0);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), fs::path("/a.layout")), 1) << "taken once";
}

TEST_F(InstanceLockTest, AnythingButAWholeRequestIsDroppedWithoutBlockingOrFollowing) {
    fs::create_directories(dir / "elsewhere");
    const fs::path aside = dir / "elsewhere" / "request";
    // A complete, valid request on purpose: its content gives no reason to refuse it, so only the
    // check for links can keep "/secret.layout" out.
    WriteFile(aside, kHeader + "/secret.layout" + '\0');
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        bool stays;   // a folder is not the game's to remove
    };
    // "large" passes the limit through the header, the slash and the last NUL added to
    // kMaxOpenBytes. "cut" has one whole name before the broken one, and even that is not taken.
    // "relative" is refused because its sender's working folder is unknown to the taker.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"link", [&](const fs::path& p) { fs::create_symlink(aside, p); }, false},
        {"hard", [&](const fs::path& p) { fs::create_hard_link(aside, p); }, false},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, true},
        {"large", [](const fs::path& p) { WriteFile(p, kHeader + "/" + std::string(InstanceLock::kMaxOpenBytes, 'x') + '\0'); }, false},
        {"noheader", [](const fs::path& p) { WriteFile(p, std::string("/a.layout\0", 10)); }, false},
        {"cut", [](const fs::path& p) { WriteFile(p, kHeader + "/a.layout" + '\0' + "/cut"); }, false},
        {"relative", [](const fs::path& p) { WriteFile(p, kHeader + "a.layout" + '\0'); }, false},
    };
    std::vector<fs::path> fifos;
    for (const auto& c : cases) {
        const fs::path at = dir / (std::string(InstanceLock::kOpenPrefix) + c.name);
        c.plant(at);
        if (std::string(c.name) == "fifo") fifos.push_back(at);
    }
    WriteFile(dir / (std::string(InstanceLock::kOpenPrefix) + "good"), kHeader + "/good.layout" + '\0');

    engine::LogCapture log;
    const auto taken = WithoutBlocking([&] { return InstanceLock::TakeOpenRequests(dir); }, fifos);
    EXPECT_EQ(taken.files, std::vector<fs::path>{"/good.layout"}) << "the whole request beside them is taken";
    for (const auto& c : cases) {
        const std::string name = std::string(InstanceLock::kOpenPrefix) + c.name;
        // symlink_status looks at the link itself; a link left behind with its target gone would
        // otherwise pass as removed.
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / name)), c.stays) << name;
        EXPECT_EQ(log.Count(name + " dropped"), 1u) << name;
    }
    EXPECT_FALSE(log.Contains("secret")) << "a file's content never reaches the log";
    std::ifstream in(aside, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("secret"), std::string::npos) << "the file a link pointed to is left alone";
    // What stays is reported once, not at every raise.
    EXPECT_TRUE(InstanceLock::TakeOpenRequests(dir).files.empty());
    // The folder is still there and was met again by the second call, yet the count stays at one
    // line for each of the eight cases.
    EXPECT_EQ(log.Count("dropped"), std::size(cases));
}

TEST_F(InstanceLockTest, ManyRequestsAreTakenOverSeveralCalls) {
    fs::create_directories(dir);
    // Three more than one call takes, so the first must report more and the second must finish.
    const int count = InstanceLock::kMaxRequestsPerTake + 3;
    for (int i = 0; i < count; ++i)
        WriteFile(dir / (std::string(InstanceLock::kOpenPrefix) + std::to_string(1000 + i)),
                  kHeader + "/" + std::to_string(i) + ".layout" + '\0');
    auto first = InstanceLock::TakeOpenRequests(dir);
    EXPECT_TRUE(first.more);
    auto rest = InstanceLock::TakeOpenRequests(dir);
    EXPECT_FALSE(rest.more);
    // Only the sum is checked, not the split; with no request left in the folder, it shows that
    // none was lost or taken twice.
    EXPECT_EQ(first.files.size() + rest.files.size(), static_cast<size_t>(count));
    EXPECT_TRUE(Requests(dir).empty());
}
