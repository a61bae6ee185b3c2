/*
 * Holds the one process-wide service, so Current always has an object to refer to; setting another
 * destroys the one before and ends references to it.
 */
#include "platform/Analytics.h"

namespace platform {

namespace {
std::unique_ptr<Analytics>& Slot() {
    static std::unique_ptr<Analytics> service = std::make_unique<DesktopAnalytics>();
    return service;
}
}  // namespace

Analytics& Analytics::Current() { return *Slot(); }

void Analytics::SetCurrent(std::unique_ptr<Analytics> service) {
    Slot() = service ? std::move(service) : std::make_unique<DesktopAnalytics>();
}

}  // namespace platform
