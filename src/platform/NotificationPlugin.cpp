/*
 * Owns the one process-wide plug-in; setting another, or null, destroys the one before, so
 * pointers taken from Current end there.
 */
#include "platform/NotificationPlugin.h"

namespace platform {

namespace {
std::unique_ptr<NotificationPlugin>& Slot() {
    static std::unique_ptr<NotificationPlugin> plugin;
    return plugin;
}
}  // namespace

NotificationPlugin* NotificationPlugin::Current() { return Slot().get(); }

void NotificationPlugin::SetCurrent(std::unique_ptr<NotificationPlugin> plugin) { Slot() = std::move(plugin); }

}  // namespace platform
