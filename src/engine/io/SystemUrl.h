#pragma once
// Opens a web or store address with the desktop's handler (xdg-open). Only http://, https:// and
// market:// addresses are passed on; the opener is started directly, never through a shell.
#include <string>
#include <vector>

namespace engine {

class SystemUrl {
public:
    // Returns whether the address was accepted and handed on (or recorded). Refused addresses, and an
    // opener that cannot be started, get a log line naming the address.
    static bool Open(const std::string& url);
    // In record mode nothing is started: accepted addresses are appended to Recorded() instead.
    static void SetRecordOnly(bool on);
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
};

}  // namespace engine
