#pragma once
// The local date and time of day the device shows. It follows the engine's clock until a script sets a
// time of day; from then on it runs with game time from that moment, so headless runs repeat exactly.
#include "engine/core/Clock.h"

namespace platform {

class WallClock {
public:
    static engine::LocalDateTime Now();
    // Sets the time of day on today's date; it then advances with game time.
    static void SetTimeOfDay(int hour, int minute, int second);
    // Moves the clock forward (or back, for negative minutes).
    static void Later(double minutes);
    // Sets the whole date-time; it then advances with game time.
    static void SetNow(const engine::LocalDateTime& now);
    static bool IsSet();
    // Back to the engine's clock.
    static void Reset();

    // Seconds between two local date-times (b - a), and a date-time moved by seconds.
    static double SecondsBetween(const engine::LocalDateTime& a, const engine::LocalDateTime& b);
    static engine::LocalDateTime AddSeconds(const engine::LocalDateTime& t, long long seconds);
};

}  // namespace platform
