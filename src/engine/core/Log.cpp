#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    std::vector<LogCapture*> captures;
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
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::string line = std::string(Prefix(level)) + std::string(message);
    if (s.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    for (auto* capture : s.captures) capture->Add(std::string(message));
}

void Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
}

void Log::SetEchoToStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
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
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

}  // namespace engine
