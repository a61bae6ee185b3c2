/*
 * Counts and logs each request; requests() returns the running total.
 */
#include "services/AlarmReceiver.h"

void AlarmReceiver::SetNotifications() {
    ++requests_;
    engine::Log::Info("AlarmReceiver SetNotifications: scheduling is not available yet");
}
