/*
 * Interprets a script as a state machine that is advanced between frames. BetweenFrames() first
 * uses up any pending frames or wait, then passes lines to Execute() until a command asks for time
 * to pass, an error comes back or the lines run out. Commands ask for time through framesLeft_ and
 * waitUntil_, and report trouble as a text that Fail() turns into an exit code and a quit request.
 * Extra commands, dump sections and the captured log are shared by all runners in the process,
 * while the position in the script belongs to one runner.
 */
#include "engine/automation/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEvents.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/StoredJson.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kExitExpectFailed = 1;
constexpr int kExitBadScript = 2;

// A static inside a function is built on first use, so commands can be registered during static
// initialization of other sources without depending on its order.
std::map<std::string, ScriptRunner::Command>& ExtraCommands() {
    static std::map<std::string, ScriptRunner::Command> commands;
    return commands;
}
// A vector rather than a map, so that sections appear in the dump in the order they were
// registered.
std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>& DumpSections() {
    static std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> sections;
    return sections;
}
// Carriage returns count as blanks, which lets scripts with CRLF line ends work.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
// JSON text even when stored values are not valid UTF-8 (they are shown with replacement characters).
std::string DumpText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
// The log lines of the whole run, for "expect log".
LogCapture& RunLog() {
    static LogCapture capture;
    return capture;
}
// A missing object fails both checks: "expect inactive" needs an object that exists.
std::string ActiveCheck(const std::string& path, bool wantActive) {
    GameObject* object = SceneManager::FindPath(path);
    if (!object) return "no object at " + path;
    if (object->activeInHierarchy() != wantActive)
        return path + (wantActive ? " is not active" : " is active");
    return "";
}
}  // namespace

// The call creates the shared log capture now; otherwise it would start at the first "expect log"
// and miss what was logged before that.
ScriptRunner::ScriptRunner(std::ostream& out) : out_(out) { RunLog(); }

namespace {
// Up to `limit` + 1 bytes of `in`: one more than the limit tells a script that is too long.
bool ReadCapped(std::istream& in, std::size_t limit, std::string& text) {
    char buffer[65536];
    while (text.size() <= limit && in.read(buffer, sizeof buffer)) text.append(buffer, sizeof buffer);
    if (in.bad()) return false;
    // The read that meets the end of input fails but leaves its bytes in the buffer, and gcount()
    // tells how many: 70000 bytes arrive as one block of 65536 and a rest of 4464.
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return true;
}
}  // namespace

bool ScriptRunner::LoadFile(const std::string& pathOrDash, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string text;
    if (pathOrDash == "-") {
        if (!ReadCapped(std::cin, kMaxScriptBytes, text)) return fail("standard input cannot be read");
    } else {
        std::error_code ec;
        // Asked first because on some platforms a folder opens as a stream and fails only when
        // read. The error_code overload reports trouble without throwing.
        if (std::filesystem::is_directory(pathOrDash, ec)) return fail("it is a folder");
        std::ifstream in(pathOrDash, std::ios::binary);
        if (!in) return fail(std::strerror(errno));
        if (!ReadCapped(in, kMaxScriptBytes, text)) return fail("it cannot be read");
    }
    // The text spells the limit out, so it has to change together with kMaxScriptBytes.
    if (text.size() > kMaxScriptBytes) return fail("it is larger than 16 MiB");
    LoadText(text, pathOrDash == "-" ? "stdin" : pathOrDash);
    return true;
}

void ScriptRunner::LoadText(const std::string& text, std::string sourceName) {
    source_ = std::move(sourceName);
    lines_.clear();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    next_ = 0;
    finished_ = false;
}

// Stores a deadline in game time, not a duration; a negative waitUntil_ means that no wait is
// pending.
void ScriptRunner::RunSeconds(double seconds) { waitUntil_ = Time::time() + seconds; }

// Relies on currentLine_ being set beforehand, since the message starts with "source:line:".
// Setting finished_ keeps BetweenFrames() from running further lines.
void ScriptRunner::Fail(int code, const std::string& message) {
    std::string text = source_ + ":" + std::to_string(currentLine_) + ": " + message;
    std::cerr << text << std::endl;
    Log::Error(text);
    exitCode_ = code;
    finished_ = true;
    Application::Quit(code);
}

void ScriptRunner::BetweenFrames() {
    if (finished_) {
        Application::Quit(exitCode_);
        return;
    }
    // Counts the frames still owed. "step 3" sets 3, the call that ran it takes one off at once
    // for the frame about to start, and two more calls return here before the next command runs.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    if (waitUntil_ >= 0) {
        if (Time::time() + 1e-9 < waitUntil_) return;
        waitUntil_ = -1;
    }
    while (next_ < lines_.size() && !finished_) {
        currentLine_ = static_cast<int>(next_) + 1;
        // next_ moves on before the line runs, so it already points at the following line while a
        // command executes.
        std::string line = Trim(lines_[next_++]);
        if (line.empty() || line[0] == '#') continue;
        std::string error = Execute(line);
        // A handler receives the runner and can end the script through CutShort(); the exit code
        // set there must not be replaced by a second failure.
        if (finished_) return;
        if (!error.empty()) {
            // The start of the error text decides the exit code. "expect active Menu" answering
            // "Menu is not active" gives 1, while a bare "expect active" answers "usage: ..." and
            // gives 2. Registered expectations must therefore begin their syntax errors with
            // "usage".
            bool expectation = line.rfind("expect", 0) == 0 && error.rfind("usage", 0) != 0 &&
                               error.rfind("unknown", 0) != 0;
            Fail(expectation || commandFailed_ ? kExitExpectFailed : kExitBadScript, error);
            return;
        }
        // "step 0" leaves nothing to count, so the loop goes straight on to the next line. "wait
        // 0" does set a deadline and so lets one frame pass.
        if (framesLeft_ > 0) {
            --framesLeft_;
            return;
        }
        if (waitUntil_ >= 0) return;
    }
    finished_ = true;
    Application::Quit(exitCode_);
}

int ScriptRunner::CutShort(const std::string& why) {
    if (finished_) return exitCode_;
    // The command still running frames, or else the next one that would have run.
    int line = currentLine_;
    // With nothing pending, the current command is done and the search moves to the next line that
    // holds a command. If only blanks and comments remain, the number ends one past the last line.
    if (framesLeft_ <= 0 && waitUntil_ < 0) {
        line = static_cast<int>(next_) + 1;
        while (line <= static_cast<int>(lines_.size())) {
            std::string text = Trim(lines_[line - 1]);
            if (!text.empty() && text[0] != '#') break;
            ++line;
        }
    }
    currentLine_ = line;
    Fail(kExitExpectFailed, "the script was cut short (" + why + ") before it finished; from here on it did not run");
    return exitCode_;
}

std::string ScriptRunner::Execute(const std::string& line) {
    commandFailed_ = false;
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    rest = Trim(rest);

    if (word == "expect") {
        std::istringstream e(rest);
        std::string what;
        e >> what;
        std::string args;
        std::getline(e, args);
        args = Trim(args);
        // Registered expectations are looked up before the built-in ones and can replace them.
        // Plain commands are the reverse: the table is consulted last, so a built-in name wins.
        auto extra = ExtraCommands().find("expect " + what);
        if (extra != ExtraCommands().end()) return extra->second(*this, args);
        if (what == "active" || what == "inactive") {
            if (args.empty()) return "usage: expect " + what + " PATH";
            return ActiveCheck(args, what == "active");
        }
        if (what == "missing") {
            if (args.empty()) return "usage: expect missing PATH";
            if (SceneManager::FindPath(args)) return "an object exists at " + args;
            return "";
        }
        if (what == "log") {
            if (args.empty()) return "usage: expect log TEXT";
            return RunLog().Contains(args) ? "" : "no log line contains \"" + args + "\"";
        }
        if (what == "json") {
            size_t space = args.find(' ');
            if (space == std::string::npos) return "usage: expect json POINTER VALUE";
            // The split is at the first space, so the value may contain spaces but the pointer
            // cannot.
            std::string pointer = args.substr(0, space);
            std::string valueText = Trim(args.substr(space + 1));
            // A bare word (or anything else that does not read as JSON) compares as text.
            auto parsed = StoredJson::Parse(valueText);
            // In "expect json /stores/name Bob" the value is the string Bob, but a bare 5 is a
            // number; to match a stored string 5, the script writes it in double quotes.
            nlohmann::ordered_json want = parsed ? std::move(*parsed) : nlohmann::ordered_json(valueText);
            // Pointers and values come from the script: anything they throw is the script's fault.
            try {
                nlohmann::ordered_json doc = Dump();
                nlohmann::ordered_json::json_pointer ptr(pointer);
                // Testing first makes an absent value a failed expectation (exit 1). A malformed
                // pointer, such as "frame" without its leading slash, throws and ends as a usage
                // error (exit 2).
                if (!doc.contains(ptr)) return pointer + " is not in the dump";
                // ordered_json compares objects as sequences, so an object given as the value must
                // list its keys in the dump's order.
                if (doc.at(ptr) != want) return pointer + " is " + DumpText(doc.at(ptr)) + ", expected " + DumpText(want);
            } catch (const std::exception& e) {
                return "usage: expect json POINTER VALUE (" + std::string(e.what()) + ")";
            }
            return "";
        }
        return "unknown expectation '" + what + "'";
    }
    if (word == "step") {
        long n = 1;
        if (!rest.empty()) {
            try {
                size_t used = 0;
                n = std::stol(rest, &used);
                if (used != rest.size() || n < 0 || n > kMaxStepFrames)
                    return "usage: step N (0 to " + std::to_string(kMaxStepFrames) + ")";
            } catch (const std::exception&) {
                return "usage: step N";
            }
        }
        RunFrames(n);
        return "";
    }
    if (word == "wait") {
        try {
            size_t used = 0;
            // stod() throws on an empty text, so a bare "wait" ends in the usage message as well.
            double s = std::stod(rest, &used);
            // inf, nan and 1e308 would never end (or never start): a script error, not a hang.
            if (used != rest.size() || !std::isfinite(s) || s < 0 || s > kMaxWaitSeconds)
                return "usage: wait SECONDS (0 to " + std::to_string(static_cast<long>(kMaxWaitSeconds)) + ")";
            RunSeconds(s);
        } catch (const std::exception&) {
            return "usage: wait SECONDS (0 to " + std::to_string(static_cast<long>(kMaxWaitSeconds)) + ")";
        }
        return "";
    }
    if (word == "tap") {
        if (rest.empty()) return "usage: tap PATH";
        std::string error = Tap(rest);
        if (error.empty()) RunFrames(1);
        return error;
    }
    if (word == "back") {
        // Press and release are queued together, ahead of the one frame requested for them.
        Input::QueueKeyDown(KeyCode::Escape);
        Input::QueueKeyUp(KeyCode::Escape);
        RunFrames(1);
        return "";
    }
    if (word == "key") {
        auto chord = Input::ParseChord(rest);
        if (!chord) return "usage: key NAME (for example ctrl+z, h, left, enter)";
        Input::QueueKeyDown(chord->key, chord->mods);
        Input::QueueKeyUp(chord->key);
        RunFrames(1);
        return "";
    }
    if (word == "type") {
        if (rest.empty()) return "usage: type TEXT";
        if (!Input::TextInputWanted()) return "type: no text field has the focus";
        Input::QueueText(rest);
        RunFrames(1);
        return "";
    }
    if (word == "close") {
        if (!rest.empty()) return "usage: close";
        Application::display().RequestClose();
        RunFrames(1);
        return "";
    }
    if (word == "date") {
        auto date = Date::Parse(rest);
        if (!date) return "usage: date YYYY-MM-DD";
        // Takes no frame, so a "dump" on the next line shows the new date before any frame has run
        // with it.
        Clock::SetDate(date);
        return "";
    }
    if (word == "pause" || word == "resume") {
        Application::SetPaused(word == "pause");
        RunFrames(1);
        return "";
    }
    if (word == "dump") {
        out_ << DumpText(Dump()) << std::endl;
        return "";
    }
    if (word == "screenshot") {
        if (rest.empty()) return "usage: screenshot FILE";
        if (!Application::display().SaveScreenshot(rest)) {
            // Marks the error as work that failed, giving exit 1; without it the text would count
            // as a bad script, exit 2.
            commandFailed_ = true;
            return "screenshot: could not write " + rest;
        }
        return "";
    }
    auto extra = ExtraCommands().find(word);
    if (extra != ExtraCommands().end()) return extra->second(*this, rest);
    return "unknown command '" + word + "'";
}

std::string ScriptRunner::Tap(const std::string& path) {
    GameObject* object = SceneManager::FindPath(path);
    if (!object) return "tap: no object at " + path;
    if (!object->activeInHierarchy()) return "tap: " + path + " is not active";
    // Calls the first active and enabled click handler directly, with default event data.
    // EventSystem is not involved, so whatever covers the object on screen does not matter.
    for (auto& c : object->components()) {
        if (auto* handler = dynamic_cast<IPointerClickHandler*>(c.get()); handler && c->isActiveAndEnabled()) {
            handler->OnPointerClick(PointerEventData{});
            // Returning at once means a single click, and the loop never goes on over components
            // that the handler may have changed.
            return "";
        }
    }
    return "tap: " + path + " has no button or toggle";
}

nlohmann::ordered_json ScriptRunner::Dump() const {
    nlohmann::ordered_json doc;
    doc["frame"] = Time::frameCount();
    doc["time"] = Time::time();
    doc["date"] = Clock::Today().ToString();
    // Sections are written after the fixed fields and before "stores", so a section named "frame"
    // replaces that field, while one named "stores" is itself replaced.
    for (auto& [name, section] : DumpSections()) doc[name] = section();
    nlohmann::ordered_json stores = nlohmann::ordered_json::object();
    auto& prefs = PreferenceStore::Shared();
    for (const std::string& key : prefs.Keys()) {
        std::string text = prefs.GetString(key).value_or("");
        // Not JSON, or past the limits a record is read with: shown as stored.
        auto parsed = StoredJson::Parse(text);
        // Parsed records are nested, so a pointer can reach inside them. A slash in a key is
        // written ~1 in the pointer: key a/b is /stores/a~1b.
        stores[key] = parsed ? std::move(*parsed) : nlohmann::ordered_json(std::move(text));
    }
    doc["stores"] = stores;
    return doc;
}

void ScriptRunner::ResetRunLog() { RunLog().Clear(); }

void ScriptRunner::AddCommand(const std::string& name, Command command) { ExtraCommands()[name] = std::move(command); }

void ScriptRunner::AddDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> section) {
    for (auto& entry : DumpSections())
        if (entry.first == name) {
            // Registering a name again swaps the function but keeps the section's place in the
            // dump.
            entry.second = std::move(section);
            return;
        }
    DumpSections().emplace_back(name, std::move(section));
}

}  // namespace engine
