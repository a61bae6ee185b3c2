#pragma once
// The bridge to the phone's notification plug-in. Off the phone there is no plug-in and both calls do
// nothing.
#include <cstdint>
#include <string>

#include "base/Singleton.h"

class NotificationUtil : public Singleton<NotificationUtil> {
public:
    // The plug-in's class on the phone.
    static constexpr const char* notificationClassName = "com.dovrak.notification.AlarmReceiver";

    // Schedules notification `index`, shown `sec` seconds from now with the ticker, title and content. The
    // plug-in takes the delay as a 32-bit int: a delay outside 0 to 2^31 - 1 seconds is refused with a log
    // line rather than wrapped.
    void NotificationMessage(int index, const std::string& ticker, const std::string& title,
                             const std::string& content, std::int64_t sec);
    // Cancels the alarm of `index`.
    void CleanNotification(int index);
};
