#include "engine/io/SystemUrl.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

constexpr const char* kOpener = "xdg-open";
constexpr const char* kAllowedSchemes[] = {"http://", "https://", "market://"};

bool recordOnly = false;
std::vector<std::string>& RecordedList() {
    static std::vector<std::string> list;
    return list;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// Why the address is refused, or empty when it may be opened.
std::string RefusalReason(const std::string& url) {
    if (url.empty()) return "empty address";
    // The opener could read a leading dash as an option instead of an address.
    if (url.front() == '-') return "leading '-'";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return "control character";
    }
    for (const char* scheme : kAllowedSchemes) {
        if (StartsWithNoCase(url, scheme))
            return url.size() > std::strlen(scheme) ? "" : "nothing after the scheme";
    }
    return "scheme not allowed";
}

// The address as it may be printed: whole, control characters shown as escapes.
std::string Printable(const std::string& url) { return "\"" + Log::Outside(url, url.size()) + "\""; }

#ifdef __EMSCRIPTEN__
// The page cannot start programs: the browser opens the address in a tab of its own, cut off from this one.
bool Spawn(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}
#else
bool Spawn(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = kOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, kOpener, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Warning(std::string("SystemUrl: could not start ") + kOpener + " for " + Printable(url) + ": " +
                     std::strerror(rc));
        return false;
    }
    // The reaper waits for this one child only and touches nothing but its own copy of the id.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif

}  // namespace

bool SystemUrl::Open(const std::string& url) {
    std::string reason = RefusalReason(url);
    if (!reason.empty()) {
        Log::Warning("SystemUrl: refused to open " + Printable(url) + " (" + reason + ")");
        return false;
    }
    if (recordOnly) {
        RecordedList().push_back(url);
        return true;
    }
    Log::Info("SystemUrl: opening " + Printable(url));
    return Spawn(url);
}

void SystemUrl::SetRecordOnly(bool on) { recordOnly = on; }

const std::vector<std::string>& SystemUrl::Recorded() { return RecordedList(); }

void SystemUrl::ClearRecorded() { RecordedList().clear(); }

}  // namespace engine
