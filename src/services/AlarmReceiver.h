#pragma once
// Decides the reminder notifications: once a launch, when the remote configuration has arrived, every
// delay of the schedule (in hours; its position is the alarm's id) becomes one notification titled
// with the product name. Short delays get one of four friendly reminders at random; long ones announce
// the game modes waiting to be unlocked. Alarms are never cancelled: a shorter schedule leaves the
// higher ids of earlier launches in place.
#include <array>
#include <string>

#include "base/Singleton.h"

class AlarmReceiver : public Singleton<AlarmReceiver> {
public:
    static constexpr std::array<const char*, 4> kReminderTexts = {
        "Long time no see, we miss you.",
        "Got tired? Now is the time to relax!",
        "Boring day,let's kill the time!",
        "You got a gift, come to check it out.",
    };
    static constexpr const char* kLongDelayText = "There are new game mode unlocked, come to play it!";

    void Start() override;
    void SetNotifications();
};
