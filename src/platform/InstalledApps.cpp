/*
 * Holds the one process-wide source, the desktop's until another is set; null puts that back, so
 * Current always has an object to refer to.
 */
#include "platform/InstalledApps.h"

namespace platform {

namespace {
std::unique_ptr<InstalledApps>& Slot() {
    static std::unique_ptr<InstalledApps> source = std::make_unique<DesktopInstalledApps>();
    return source;
}
}  // namespace

InstalledApps& InstalledApps::Current() { return *Slot(); }

void InstalledApps::SetCurrent(std::unique_ptr<InstalledApps> source) {
    Slot() = source ? std::move(source) : std::make_unique<DesktopInstalledApps>();
}

}  // namespace platform
