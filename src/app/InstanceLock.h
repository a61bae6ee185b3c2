#pragma once
// One running game per data folder: an exclusive lock (flock) on "tilestack.lock" in the folder, held as
// long as the object lives (and released by the system when the process ends, however it ends). The file
// holds the holder's process id, so a second start can ask the first to show its window. The descriptor
// is not inherited by programs the game starts (a browser opened for a link must not keep the lock).
#include <sys/types.h>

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
    // The process holding the lock after kTaken (0 when it has not written its id yet).
    pid_t holder() const { return holder_; }

    static constexpr const char* kOpenFileName = "tilestack.open";   // the files a raise request carries
    static constexpr std::uintmax_t kMaxOpenBytes = 64 * 1024;

    // Asks the holder to show its window, and to open `files` (a file manager's "open with" of a second
    // start; written beside the lock file, absolute, one a line, before the request); false when there is
    // none to ask.
    bool AskHolderToRaise(const std::vector<std::filesystem::path>& files = {}) const;
    // In the game, after a raise request: the files it carries, taken (the file goes), at most
    // kMaxOpenBytes of them; empty when there are none.
    static std::vector<std::filesystem::path> TakeOpenRequest(const std::filesystem::path& folder);
    // In the game: from now on a request from a second start is noted (install before Acquire).
    static void ListenForRaise();
    // True once for every request since the last call.
    static bool TakeRaiseRequest();

private:
    int fd_ = -1;
    pid_t holder_ = 0;
    std::filesystem::path folder_;
};
