#pragma once
// Runs an automation script between frames, one command a line (see docs/automation.md):
//   step N | wait SECONDS | tap PATH | back | key NAME | date YYYY-MM-DD | pause | resume | dump | screenshot FILE
//   expect active PATH | expect inactive PATH | expect missing PATH | expect json POINTER VALUE | expect log TEXT
// Blank lines and "#" comments are skipped. A failed expectation or a bad command stops the run with a
// message naming the line; the exit code is then 1 (failed expectation, or a command that could not do
// its work, such as a screenshot that could not be written) or 2 (bad script).
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ScriptRunner {
public:
    // A command handler gets the rest of the line; it returns an error text, empty on success.
    using Command = std::function<std::string(ScriptRunner& runner, const std::string& args)>;

    // Limits of what a script may ask for.
    static constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;   // 16 MiB
    static constexpr long kMaxStepFrames = 1'000'000'000;                  // as --frames
    static constexpr double kMaxWaitSeconds = 86400;                        // a day of game time

    explicit ScriptRunner(std::ostream& out);
    // "-" reads standard input. False, with `error` (when given) saying why, for a folder, a file that
    // cannot be opened or read, and a script over kMaxScriptBytes.
    bool LoadFile(const std::string& pathOrDash, std::string* error = nullptr);
    void LoadText(const std::string& text, std::string sourceName = "script");

    // Called before every frame: runs commands until one needs frames to pass. Quits the application
    // when the script ends or fails.
    void BetweenFrames();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // The run ended (by --frames, or the window closed) before the script did: prints and logs
    // "FILE:LINE: the script was cut short (`why`) ..." and returns the exit status 1. A finished script
    // returns its own status.
    int CutShort(const std::string& why);

    // Frames to run before the next command.
    void RunFrames(long frames) { framesLeft_ = frames; }
    void RunSeconds(double seconds);

    // The state document printed by "dump" and read by "expect json".
    nlohmann::ordered_json Dump() const;
    std::ostream& out() { return out_; }

    // Clicks the button or toggle of the active object at `path`; returns an error text, empty on success.
    // Shared by the "tap" command and the C++ test harness.
    static std::string Tap(const std::string& path);

    // Forgets the log lines that "expect log" looks through (they are kept from the first runner on).
    static void ResetRunLog();

    // Extension points for the game: further commands ("expect text" is a two-word name) and dump sections.
    static void AddCommand(const std::string& name, Command command);
    static void AddDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> section);

private:
    void Fail(int code, const std::string& message);
    std::string Execute(const std::string& line);

    std::ostream& out_;
    std::string source_ = "script";
    std::vector<std::string> lines_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    double waitUntil_ = -1;
    bool finished_ = false;
    int exitCode_ = 0;
    int currentLine_ = 0;
    bool commandFailed_ = false;   // the last error is a command that could not do its work (status 1)
};

}  // namespace engine
