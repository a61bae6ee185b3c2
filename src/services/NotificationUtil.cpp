/*
 * Passes schedule and cancel requests to the notification plug-in, which is looked up on each
 * call, and checks that a delay fits before handing it over.
 */
#include "services/NotificationUtil.h"

#include <limits>

#include "engine/core/Log.h"
#include "platform/NotificationPlugin.h"

void NotificationUtil::NotificationMessage(int index, const std::string& ticker, const std::string& title,
                                           const std::string& content, std::int64_t sec) {
    platform::NotificationPlugin* plugin = platform::NotificationPlugin::Current();
    if (!plugin) return;
    // Compared as 64-bit values, before the cast below narrows the delay: 2147483647 passes,
    // 2147483648 is refused.
    if (sec < 0 || sec > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Warning("NotificationMessage " + std::to_string(index) + " refused: a delay of " +
                             std::to_string(sec) + " seconds does not fit the plug-in");
        return;
    }
    plugin->StartAlarm(index, ticker, title, content, static_cast<std::int32_t>(sec));
}

void NotificationUtil::CleanNotification(int index) {
    if (platform::NotificationPlugin* plugin = platform::NotificationPlugin::Current()) plugin->CleanAlarm(index);
}
