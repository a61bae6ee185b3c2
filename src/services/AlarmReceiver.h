#pragma once
// The reminder-notification scheduler. Scheduling on the device comes later; for now a request to
// schedule is only logged.
#include "app/Singleton.h"

class AlarmReceiver : public Singleton<AlarmReceiver> {
public:
    void SetNotifications();
    int requests() const { return requests_; }

private:
    int requests_ = 0;
};
