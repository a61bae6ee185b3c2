#include "app/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/DataFile.h"
#include "engine/display/WindowDisplay.h"

namespace {
constexpr int kRaiseSignal = SIGUSR1;
std::atomic<bool> raiseRequested{false};

void OnRaise(int) {
    raiseRequested.store(true);
    engine::WindowDisplay::WakeFromSignal();   // a still window sleeps until an event comes
}

pid_t ReadHolder(int fd) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? static_cast<pid_t>(pid) : 0;
}
}  // namespace

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::State InstanceLock::Acquire(const std::filesystem::path& folder, std::string* error) {
    Release();
    holder_ = 0;
    engine::DataFile::MakeFolder(folder);
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file (or folder) that may not be written still locks; only the id cannot be written then.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return State::kFailed;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) holder_ = ReadHolder(fd_);
        ::close(fd_);
        fd_ = -1;
        if (why == EWOULDBLOCK) return State::kTaken;
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return State::kFailed;
    }
    // Held all the same when the id cannot be written (a full disk): a second start then cannot ask for the
    // window. The old id goes first, so it can never name another process.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
    return State::kHeld;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);   // the lock goes with the descriptor; the file stays for the next start
    fd_ = -1;
}

bool InstanceLock::AskHolderToRaise() const {
    if (holder_ <= 0 || holder_ == ::getpid()) return false;
    // Only another game of this very program: the signal would end a process that does not expect it.
    std::error_code a, b;
    const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(holder_) + "/exe", a);
    const auto ours = std::filesystem::read_symlink("/proc/self/exe", b);
    if (a || b || theirs != ours) return false;
    return kill(holder_, kRaiseSignal) == 0;
}

void InstanceLock::ListenForRaise() {
    struct sigaction action {};
    action.sa_handler = OnRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);
}

bool InstanceLock::TakeRaiseRequest() { return raiseRequested.exchange(false); }
