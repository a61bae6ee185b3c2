#pragma once
// The engine log: every line goes, once a file is set, to the log file in the data folder; warnings and
// errors (every line when verbose) also go to standard error. Safe to call from any thread (web fetch
// workers log too).
// The file is written through a buffer, so that a burst of lines (a deal logs about 75) costs no system
// call each: it is written out half a second after its first line at the latest, at once for a warning
// or an error, when the file is closed, at exit and on a fatal signal (a crash, or a quit signal that
// nothing else catches), so no line is lost. A still game does not wake up for it.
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

    // Appends every later line to this file (created with its folder, readable by the player alone). A
    // symbolic link there is refused, with a line on standard error: the log would land wherever it
    // points. An empty path closes the file. False when no file is open afterwards.
    static bool SetFile(const std::filesystem::path& path);
    // Writes what the buffer holds to the file now.
    static void Flush();
    // The same from a signal handler or a dying process: no allocation, and no waiting for a lock that
    // the interrupted code may hold.
    static void FlushFromSignal();
    static constexpr double kFlushSeconds = 0.5;
    // Standard error echo; on by default, tests may silence it.
    static void SetEchoToStderr(bool on);
    // Verbose: standard error shows every line, not only warnings and errors.
    static void SetVerbose(bool on);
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
