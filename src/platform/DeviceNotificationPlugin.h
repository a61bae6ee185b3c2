#pragma once
// The simulated phone's notification plug-in: its alarms are kept in a JSON file in the device folder,
// so they outlive the run as a phone's alarms outlive the app. A damaged file is set aside beside itself
// and the plug-in starts with no alarms; an alarm with a negative id or delay is dropped with a log line;
// a file that cannot be written costs one log line, and the alarms stay known for the run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/NotificationPlugin.h"

namespace platform {

class DeviceNotificationPlugin : public NotificationPlugin {
public:
    // Larger than any file the plug-in writes itself; a bigger one is damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    struct Alarm {
        std::int32_t id = 0;
        std::string ticker, title, content;
        std::int32_t delay = 0;        // seconds
        long long scheduled = 0;       // Unix time of the StartAlarm call
        long long due = 0;             // Unix time the notification is posted
        bool operator==(const Alarm&) const = default;
    };

    // `file`: where the alarms are kept; read at once.
    explicit DeviceNotificationPlugin(std::filesystem::path file);

    void StartAlarm(std::int32_t id, const std::string& ticker, const std::string& title, const std::string& content,
                    std::int32_t delaySeconds) override;
    void CleanAlarm(std::int32_t id) override;

    // The alarms in id order.
    const std::vector<Alarm>& alarms() const { return alarms_; }
    const Alarm* Find(std::int32_t id) const;
    const std::filesystem::path& file() const { return file_; }
    // The alarms for the dump, each with whether it has fired by the device's clock.
    nlohmann::ordered_json Dump() const;
    // The device's clock as Unix time (the wall clock a script may have set or moved on).
    static long long NowUnix();

private:
    void Load();
    void Store();

    std::filesystem::path file_;
    std::vector<Alarm> alarms_;
    bool warned_ = false;
};

}  // namespace platform
