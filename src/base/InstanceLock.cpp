#include "base/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/display/WindowDisplay.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRaiseSignal = SIGUSR1;
// What a request starts with: a file that happens to carry the name is no list of paths to open.
constexpr std::string_view kRequestHeader{"tilestack open request\0", 23};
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

// Whether `pid` has a descriptor open on the file (device, inode) as this process sees it.
bool HasOpen(pid_t pid, dev_t device, ino_t inode) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat info {};
        if (::stat(it->path().c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode) return true;
    }
    return false;
}

// The process that holds the exclusive flock on the file (device, inode), from the system's own table
// (lines like "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"); 0 when none can be confirmed. Where
// the table names another device than stat does (btrfs subvolumes), the holder must also have the file
// open.
pid_t LockHolder(dev_t device, ino_t inode) {
    std::ifstream table("/proc/locks");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string id, kind, mode, access, place;
        long pid = 0;
        if (!(in >> id >> kind) || kind == "->") continue;   // a waiter, not a holder
        if (!(in >> mode >> access >> pid >> place) || kind != "FLOCK" || access != "WRITE" || pid <= 0) continue;
        unsigned major = 0, minor = 0;
        unsigned long long ino = 0;
        if (std::sscanf(place.c_str(), "%x:%x:%llu", &major, &minor, &ino) != 3 || ino != inode) continue;
        const bool sameDevice = major == major(device) && minor == minor(device);
        if (sameDevice || HasOpen(static_cast<pid_t>(pid), device, inode)) return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string RandomName() {
    unsigned char bytes[12];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the name is only less private; O_EXCL still keeps anyone else's file out.
        static std::atomic<unsigned> counter{0};
        const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        const unsigned long long mix[] = {now, static_cast<unsigned long long>(::getpid()), counter++};
        std::memcpy(bytes, mix, sizeof bytes);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (unsigned char b : bytes) {
        name += kHex[b >> 4];
        name += kHex[b & 0xF];
    }
    return name;
}

// Writes one request whole under a private name and renames it into place; its final name, or empty
// with `why`. The requests of one start share a random stem and are numbered, so that the game takes
// them in their order.
std::string WriteRequest(int dir, const std::string& stem, size_t index, const std::string& text, std::string& why) {
    char number[16];
    std::snprintf(number, sizeof number, "-%04zu", index);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = std::string(InstanceLock::kOpenPrefix) + (attempt ? RandomName() : stem) + number;
        const std::string temporary = "." + name;   // the game never takes a name that starts so
        // O_EXCL: never a file (a FIFO, a link) that someone put there first.
        const int fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = std::string("cannot write a request: ") + std::strerror(errno);
            return {};
        }
        bool ok = engine::DataFile::WriteFully(fd, text);
        int error = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (ok) return name;
        ::unlinkat(dir, temporary.c_str(), 0);
        why = std::string("cannot write a request: ") + std::strerror(error);
        return {};
    }
    why = "cannot write a request: no free name";
    return {};
}

// A line for what cannot be a request, once for each name that stays (a folder) and removed otherwise.
void Drop(int dir, const std::string& name, const std::string& why, bool remove) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    if (remove) {
        ::unlinkat(dir, name.c_str(), 0);
    } else {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(name).second) return;
    }
    engine::Log::Warning("Open request: " + engine::Log::Outside(name) + " dropped: " + why);
}

// The paths of a request: the header, then absolute paths each ended by a NUL; nothing else.
bool Parse(const std::string& text, std::vector<fs::path>& files) {
    if (text.compare(0, kRequestHeader.size(), kRequestHeader) != 0 || text.back() != '\0') return false;
    std::vector<fs::path> found;
    for (size_t from = kRequestHeader.size(); from < text.size();) {
        const size_t end = text.find('\0', from);
        fs::path path = text.substr(from, end - from);
        if (!path.is_absolute()) return false;
        found.push_back(std::move(path));
        from = end + 1;
    }
    files.insert(files.end(), found.begin(), found.end());
    return true;
}
}  // namespace

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::State InstanceLock::Acquire(const std::filesystem::path& folder, std::string* error) {
    Release();
    holder_ = 0;
    lockDevice_ = 0;
    lockInode_ = 0;
    folder_ = folder;
    engine::DataFile::MakeFolder(folder);
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // A lock file (or folder) that may not be written still locks; only the id cannot be written then.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return State::kFailed;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        if (error) *error = "cannot lock " + file.string() + ": it is not a regular file";
        return State::kFailed;
    }
    lockDevice_ = info.st_dev;
    lockInode_ = info.st_ino;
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

bool InstanceLock::AskHolderToRaise(const std::vector<std::filesystem::path>& files, std::string* why,
                                    double waitSeconds) const {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (lockInode_ == 0) return fail("no lock file was found");
    // The process the system names as the lock's holder, not the id in the file: a lock file copied or
    // written by hand could name any game, on any folder.
    const pid_t holder = LockHolder(lockDevice_, lockInode_);
    if (holder <= 0) return fail("the holder of " + (folder_ / kFileName).string() + " cannot be confirmed");
    if (holder == ::getpid()) return fail("this process holds the lock");
    // Only another game of this very program: the signal would end a process that does not expect it.
    std::error_code a, b;
    const auto theirs = fs::read_symlink("/proc/" + std::to_string(holder) + "/exe", a);
    const auto ours = fs::read_symlink("/proc/self/exe", b);
    if (a || b || theirs != ours) return fail("the lock's holder is another program");

    // The requests: absolute against this process's working folder (the game's is another), as many as
    // the files need.
    std::vector<std::string> texts;
    for (const auto& file : files) {
        std::error_code ec;
        const std::string path = fs::absolute(file, ec).string();
        if (ec || path.empty()) return fail("cannot tell where " + engine::Log::Outside(file.string()) + " is");
        if (kRequestHeader.size() + path.size() + 1 > kMaxOpenBytes) return fail("a file name is too long");
        if (texts.empty() || texts.back().size() + path.size() + 1 > kMaxOpenBytes)
            texts.emplace_back(kRequestHeader);
        texts.back() += path;
        texts.back() += '\0';
    }
    const int dir = texts.empty() ? -1 : ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!texts.empty() && dir < 0) return fail("cannot open " + folder_.string() + ": " + std::strerror(errno));
    std::vector<std::string> names;
    auto withdraw = [&] {
        // What the game has not taken yet it never will: only what is gone was taken.
        size_t left = 0;
        for (const auto& name : names) left += ::unlinkat(dir, name.c_str(), 0) == 0 ? 1 : 0;
        return left;
    };
    const std::string stem = RandomName();
    for (const auto& text : texts) {
        std::string error;
        std::string name = WriteRequest(dir, stem, names.size(), text, error);
        if (name.empty()) {
            withdraw();
            ::close(dir);
            return fail(error);
        }
        names.push_back(std::move(name));
    }
    if (kill(holder, kRaiseSignal) != 0) {
        const std::string error = std::strerror(errno);
        if (dir >= 0) {
            withdraw();
            ::close(dir);
        }
        return fail("cannot signal the game: " + error);
    }
    if (names.empty()) return true;

    // Taken when every request is gone; given up when the game ends first or the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    auto allTaken = [&] {
        return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            return ::faccessat(dir, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
        });
    };
    while (!allTaken() && std::chrono::steady_clock::now() < deadline && kill(holder, 0) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const size_t left = allTaken() ? 0 : withdraw();
    ::close(dir);
    if (left == 0) return true;
    return fail("the running game did not take " + std::to_string(left) + " of " + std::to_string(names.size()) +
                (names.size() == 1 ? " request" : " requests"));
}

InstanceLock::Taken InstanceLock::TakeOpenRequests(const std::filesystem::path& folder) {
    Taken taken;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > std::strlen(kOpenPrefix) && name.rfind(kOpenPrefix, 0) == 0) names.push_back(name);
    }
    if (names.empty()) return taken;
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<size_t>(kMaxRequestsPerTake)) {
        names.resize(kMaxRequestsPerTake);
        taken.more = true;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return taken;
    for (const auto& name : names) {
        // Never waits (a FIFO), never follows a link (it could show any file), never reads without bound.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;   // withdrawn meanwhile
            Drop(dir, name, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno), true);
            continue;
        }
        struct stat info {};
        std::string refused;
        const bool stated = ::fstat(fd, &info) == 0;
        if (!stated) refused = std::string("it cannot be read: ") + std::strerror(errno);
        else if (S_ISDIR(info.st_mode)) refused = "it is a folder";
        else if (!S_ISREG(info.st_mode)) refused = "it is not a regular file";
        // A second link to a file elsewhere, or someone else's file, is no request of a second start.
        else if (info.st_nlink != 1 || info.st_uid != ::geteuid()) refused = "it is not a request of this game";
        else if (static_cast<std::uintmax_t>(info.st_size) > kMaxOpenBytes)
            refused = "it is larger than " + std::to_string(kMaxOpenBytes) + " bytes";
        if (!refused.empty()) {
            ::close(fd);
            Drop(dir, name, refused, !stated || !S_ISDIR(info.st_mode));
            continue;
        }
        // The removal is the taking: a request the second start withdrew first is not opened.
        if (::unlinkat(dir, name.c_str(), 0) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != ENOENT) Drop(dir, name, std::string("it cannot be removed: ") + std::strerror(error), false);
            continue;
        }
        std::string text(kMaxOpenBytes + 1, '\0');
        size_t size = 0;
        for (ssize_t n = 1; n != 0 && size < text.size();) {
            n = ::read(fd, text.data() + size, text.size() - size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            size += static_cast<size_t>(n);
        }
        ::close(fd);
        text.resize(size);
        if (size > kMaxOpenBytes || !Parse(text, taken.files))
            engine::Log::Warning("Open request: " + engine::Log::Outside(name) + " dropped: it is not a hand-off request");
    }
    ::close(dir);
    return taken;
}

void InstanceLock::ListenForRaise() {
    struct sigaction action {};
    action.sa_handler = OnRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);
}

bool InstanceLock::TakeRaiseRequest() { return raiseRequested.exchange(false); }
