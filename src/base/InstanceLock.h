#pragma once
// One running game per data folder: an exclusive lock (flock) on "tilestack.lock" in the folder, held as
// long as the object lives (and released by the system when the process ends, however it ends). The file
// holds the holder's process id, so a second start can ask the first to show its window. The descriptor
// is not inherited by programs the game starts (a browser opened for a link must not keep the lock).
//
// The files a second start hands over (a file manager starts one process per file, all at once) travel
// as requests beside the lock file: each second start writes its own "tilestack.open.<random>", made
// exclusively under a name of its own and renamed into place whole, then signals the holder and waits
// until the game has taken it. A request holds a header and absolute paths, each ended by a NUL, so any
// file name survives. Whatever else lies under those names is never waited on, logged once and removed.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class InstanceLock {
public:
    static constexpr const char* kFileName = "tilestack.lock";
    enum class State { kHeld, kTaken, kFailed };   // we hold it / another process does / no lock to be had

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on `folder` (made if missing) without waiting. kFailed, with `error`, when the folder
    // cannot hold a lock file (read-only, say) or its file system cannot lock.
    State Acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    void Release();
    // The process id written in the lock file after kTaken (0 when none is written yet). Only a hint: the
    // signal goes to the process the system names as the lock's holder.
    pid_t holder() const { return holder_; }

    static constexpr const char* kOpenPrefix = "tilestack.open.";   // a request's name: prefix, then random
    static constexpr std::size_t kMaxOpenBytes = 64 * 1024;         // one request; more files, more requests
    static constexpr int kMaxRequestsPerTake = 64;                   // the rest at the next frame
    static constexpr double kTakeSeconds = 20;                       // how long a second start waits

    // Asks the holder to show its window and to open `files` (made absolute against this process's
    // working folder), then waits until the game has taken every request, at most `waitSeconds`. False,
    // with `why`, when there is no confirmed holder to ask, a request cannot be written, or one was not
    // taken in time (it is withdrawn then: the game never opens it later).
    bool AskHolderToRaise(const std::vector<std::filesystem::path>& files = {}, std::string* why = nullptr,
                          double waitSeconds = kTakeSeconds) const;

    struct Taken {
        std::vector<std::filesystem::path> files;   // in the order of the requests' names, then within each
        bool more = false;                          // requests left for another call
    };
    // In the game, after a raise request (and once at the start): the files of the requests in `folder`,
    // each request taken whole (it goes). Anything else under a request's name is logged and dropped.
    static Taken TakeOpenRequests(const std::filesystem::path& folder);
    // In the game: from now on a request from a second start is noted (install before Acquire).
    static void ListenForRaise();
    // True once for every request since the last call.
    static bool TakeRaiseRequest();

private:
    int fd_ = -1;
    pid_t holder_ = 0;
    dev_t lockDevice_ = 0;   // the lock file's, to find its holder among the system's locks
    ino_t lockInode_ = 0;
    std::filesystem::path folder_;
};
