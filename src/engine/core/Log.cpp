#include "engine/core/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/DataFile.h"

namespace engine {

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {
// A buffer this full is written out at once, whatever the time.
constexpr size_t kBufferBytes = 64 * 1024;

void WriteAllFromSignal(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

struct LogState {
    std::mutex mutex;
    std::condition_variable pending;   // the buffer has lines, or the writer is to stop
    std::atomic<int> fd{-1};
    std::string buffer;
    // What a fatal signal writes: the buffer's bytes up to `signalSafeSize` are complete lines.
    std::atomic<size_t> signalSafeSize{0};
    bool echo = true;
    bool verbose = false;
    bool stopping = false;
    std::thread writer;   // writes the buffer out half a second after its first line; sleeps while empty
    int wakeWriter = -1;  // an eventfd that cuts the writer's half second short when the log closes
    std::vector<LogCapture*> captures;

    // With the mutex held.
    void FlushLocked() {
        const int out = fd.load();
        if (out >= 0 && !buffer.empty()) WriteAllFromSignal(out, buffer.data(), buffer.size());
        signalSafeSize = 0;
        buffer.clear();
    }
    void StartWriter() {
#ifdef __EMSCRIPTEN__
        return;   // no threads on the page: each line is written as it comes
#endif
        if (writer.joinable()) return;
        wakeWriter = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        writer = std::thread([this] {
            for (;;) {
                {
                    std::unique_lock lock(mutex);
                    pending.wait(lock, [this] { return stopping || !buffer.empty(); });
                    if (stopping) return;
                }
                // Half a second after the first line, sooner when the log closes. A relative wait: no
                // clock is read, so neither a clock that jumps nor a shifted one (the tests') delays it.
                pollfd wake{wakeWriter, POLLIN, 0};
                ::poll(&wake, wakeWriter >= 0 ? 1 : 0, static_cast<int>(Log::kFlushSeconds * 1000));
                std::lock_guard lock(mutex);
                FlushLocked();
                if (stopping) return;
            }
        });
    }
    ~LogState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            FlushLocked();
        }
        pending.notify_all();
        if (wakeWriter >= 0) {
            const std::uint64_t one = 1;
            (void)!::write(wakeWriter, &one, sizeof one);
        }
        if (writer.joinable()) writer.join();
        if (wakeWriter >= 0) ::close(wakeWriter);
        if (fd >= 0) ::close(fd.exchange(-1));
    }
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

// A crash or an uncaught quit signal: the buffered lines first, then whatever the signal did before
// (its default action, or a handler installed earlier, such as a sanitizer's report).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int kSignalSlots = 65;
struct sigaction g_previous[kSignalSlots];
void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    Log::FlushFromSignal();
    const struct sigaction& previous = g_previous[sig];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    sigaction(sig, &previous, nullptr);
    std::raise(sig);
}
void CatchFatalSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int sig : kFatalSignals) {
            struct sigaction old {};
            // A signal left ignored stays ignored. A quit signal someone else handles is theirs (the
            // display turns SIGTERM into a quit, which closes the log in order).
            if (sig >= kSignalSlots || sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
            const bool quit = sig == SIGTERM || sig == SIGINT || sig == SIGHUP || sig == SIGQUIT;
            if (quit && old.sa_handler != SIG_DFL) continue;
            g_previous[sig] = old;
            struct sigaction action {};
            action.sa_sigaction = OnFatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO | SA_NODEFER;
            sigaction(sig, &action, nullptr);
        }
    });
}
// Length of the well-formed UTF-8 sequence starting at `i`, 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = i + 2; k < i + length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::string line = std::string(Prefix(level)) + std::string(message);
    line += '\n';
    bool wake = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo && (s.verbose || level != LogLevel::Info)) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.fd >= 0) {
            if (s.buffer.empty()) wake = true;
            // Grown before the line goes in, so a fatal signal never reads a buffer being moved.
            if (s.buffer.capacity() < s.buffer.size() + line.size()) {
                s.signalSafeSize = 0;
                s.buffer.reserve(std::max(kBufferBytes, s.buffer.size() + line.size()) * 2);
            }
            s.buffer += line;
            s.signalSafeSize = s.buffer.size();
            // Without the writer (the page's), each line is written at once.
            if (level != LogLevel::Info || s.buffer.size() >= kBufferBytes || !s.writer.joinable()) {
                s.FlushLocked();
                wake = false;
            }
        }
        for (auto* capture : s.captures) capture->Add(std::string(message));
    }
    if (wake) s.pending.notify_one();
}

bool Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::string why;
    int fd = -1;
    if (!path.empty()) {
        if (path.has_parent_path()) DataFile::MakeFolder(path.parent_path(), &why);
        fd = DataFile::OpenForWriting(path, O_APPEND, &why);
    }
    {
        std::lock_guard lock(s.mutex);
        s.FlushLocked();
        if (s.fd >= 0) ::close(s.fd.exchange(-1));
        s.fd = fd;
        if (fd >= 0) {
            s.StartWriter();
            CatchFatalSignals();
        }
    }
    if (!path.empty() && fd < 0)
        Error("Log: cannot write the log file " + path.string() + " (" + why + "); the log goes to standard error only");
    return fd >= 0;
}

void Log::Flush() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.FlushLocked();
}

void Log::FlushFromSignal() {
    auto& s = State();
    const int fd = s.fd.load();
    if (fd < 0) return;
    // Whoever held the lock was stopped for good (a crash) or will find the buffer empty; a line half
    // appended is left out.
    const size_t size = s.signalSafeSize.exchange(0);
    if (size > 0) WriteAllFromSignal(fd, s.buffer.data(), size);
}

void Log::SetEchoToStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void Log::SetVerbose(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = on;
}

LogCapture::LogCapture() : impl_(new Impl) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    }
    delete impl_;
}

void LogCapture::Add(std::string line) {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.push_back(std::move(line));
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<size_t>(std::count_if(impl_->lines.begin(), impl_->lines.end(),
        [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->lines.clear();
}

std::string FormatFloat(double value) {
    char buf[64];
#ifdef __EMSCRIPTEN__
    // This libc++ has no std::to_chars for floats: the fewest digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(static_cast<float>(value)));
        if (std::strtof(buf, nullptr) == static_cast<float>(value)) break;
    }
    return buf;
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
#endif
}

std::string Log::Outside(std::string_view text, size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    size_t i = 0;
    for (size_t shown = 0; i < text.size() && shown < limit; ++shown) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : Utf8Length(text, i);
        bool c1Control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c == 0x7F || length == 0 || c1Control) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            length = 1;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    if (i < text.size()) out += "...";
    return out;
}


}  // namespace engine
