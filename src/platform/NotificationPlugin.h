#pragma once
// The phone's notification plug-in: alarms that post a notification once their delay has passed. Only a
// phone has one; on the desktop Current() is null and nothing is scheduled.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class NotificationPlugin {
public:
    virtual ~NotificationPlugin() = default;
    // "startAlarm": posts (ticker, title, content) `delaySeconds` from now under `id`; a pending alarm of
    // the same id is replaced.
    virtual void StartAlarm(std::int32_t id, const std::string& ticker, const std::string& title,
                            const std::string& content, std::int32_t delaySeconds) = 0;
    // "cleanAlarm": the alarm of `id` is dropped; nothing happens when there is none.
    virtual void CleanAlarm(std::int32_t id) = 0;

    // The plug-in; null when the device has none.
    static NotificationPlugin* Current();
    static void SetCurrent(std::unique_ptr<NotificationPlugin> plugin);
};

}  // namespace platform
