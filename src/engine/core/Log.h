#pragma once
// The engine log: every line goes to standard error and, once a file is set, to the log file in the
// data folder. Safe to call from any thread (web fetch workers log too).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static constexpr size_t kOutsideChars = 200;
    // Text that came from outside (a server's answer, a configured address, a client's error), made
    // safe for one log line: at most `limit` characters, then "..."; control characters and broken
    // UTF-8 written as \xNN escapes, backslashes doubled.
    static std::string Outside(std::string_view text, size_t limit = kOutsideChars);

    // Appends every later line to this file (created with its folder). An empty path closes it.
    static void SetFile(const std::filesystem::path& path);
    // Standard error echo; on by default, tests may silence it.
    static void SetEchoToStderr(bool on);
};

// Records every line written while it is alive; tests read the lines back. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;             // message texts, in order
    bool Contains(std::string_view fragment) const;      // any line containing the fragment
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(std::string line);
    struct Impl;
    Impl* impl_;
};

// Shortest text that reads back as the same float ("0.5", "3", "0.89"): how the log prints numbers.
std::string FormatFloat(double value);

}  // namespace engine
