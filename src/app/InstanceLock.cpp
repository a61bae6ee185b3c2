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
    folder_ = folder;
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

bool InstanceLock::AskHolderToRaise(const std::vector<std::filesystem::path>& files) const {
    if (holder_ <= 0 || holder_ == ::getpid()) return false;
    // Only another game of this very program: the signal would end a process that does not expect it.
    std::error_code a, b;
    const auto theirs = std::filesystem::read_symlink("/proc/" + std::to_string(holder_) + "/exe", a);
    const auto ours = std::filesystem::read_symlink("/proc/self/exe", b);
    if (a || b || theirs != ours) return false;
    if (!files.empty()) {
        // Written whole under another name, then renamed: the holder never reads half a list.
        std::string text;
        for (const auto& file : files) {
            std::error_code ec;
            const auto absolute = std::filesystem::absolute(file, ec);
            text += (ec ? file : absolute).string() + "\n";
        }
        const auto final = folder_ / kOpenFileName;
        const auto temporary = folder_ / (std::string(kOpenFileName) + "." + std::to_string(::getpid()));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        if (written) std::filesystem::rename(temporary, final, ec);
        if (!written || ec) std::filesystem::remove(temporary, ec);
    }
    return kill(holder_, kRaiseSignal) == 0;
}

std::vector<std::filesystem::path> InstanceLock::TakeOpenRequest(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    const auto file = folder / kOpenFileName;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return files;
    std::string text(kMaxOpenBytes, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (n <= 0) return files;
    text.resize(static_cast<size_t>(n));
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) break;   // a cut last line is no path
        if (end > from) files.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    return files;
}

void InstanceLock::ListenForRaise() {
    struct sigaction action {};
    action.sa_handler = OnRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);
}

bool InstanceLock::TakeRaiseRequest() { return raiseRequested.exchange(false); }
