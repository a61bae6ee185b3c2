/*
 * Gives the current local date-time in one of two ways: the engine's clock plus an offset, or,
 * once a base is set, the base plus the game time passed since then plus the offset. Sums are done
 * in whole seconds counted from 1970-01-01, with no time zone or daylight-saving step. All callers
 * share one static state.
 */
#include "platform/WallClock.h"

#include <cmath>
#include <optional>

#include "engine/core/Time.h"

namespace platform {

namespace {
struct State {
    std::optional<engine::LocalDateTime> base;   // the time set, at game time `baseGameTime`
    double baseGameTime = 0;
    double offsetSeconds = 0;                    // from Later
};
State& S() {
    static State state;
    return state;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the year's end. For 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080, and
    // 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long ToSeconds(const engine::LocalDateTime& t) {
    return DaysFromCivil(t.date.year, t.date.month, t.date.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

engine::LocalDateTime FromSeconds(long long s) {
    // Rounds down for negative values too: -1 gives day -1 and rest 86399, which is 23:59:59 on
    // 1969-12-31.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    engine::Date epoch{1970, 1, 1};
    engine::LocalDateTime t;
    t.date = epoch.AddDays(static_cast<int>(days));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}
}  // namespace

engine::LocalDateTime WallClock::Now() {
    const State& s = S();
    if (!s.base) {
        if (s.offsetSeconds == 0) return engine::Clock::Now();
        return AddSeconds(engine::Clock::Now(), std::llround(s.offsetSeconds));
    }
    const double elapsed = engine::Time::time() - s.baseGameTime + s.offsetSeconds;
    // Rounded down, so a second shows once it has fully passed.
    return AddSeconds(*s.base, static_cast<long long>(std::floor(elapsed)));
}

void WallClock::SetTimeOfDay(int hour, int minute, int second) {
    State& s = S();
    s.base = engine::LocalDateTime{engine::Clock::Today(), hour, minute, second};
    s.baseGameTime = engine::Time::time();
    // Setting the time drops the moves made by earlier Later calls.
    s.offsetSeconds = 0;
}

void WallClock::SetNow(const engine::LocalDateTime& now) {
    State& s = S();
    s.base = now;
    s.baseGameTime = engine::Time::time();
    s.offsetSeconds = 0;
}

bool WallClock::IsSet() { return S().base.has_value(); }

void WallClock::Later(double minutes) { S().offsetSeconds += minutes * 60.0; }

void WallClock::Reset() { S() = State{}; }

double WallClock::SecondsBetween(const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
    return static_cast<double>(ToSeconds(b) - ToSeconds(a));
}

engine::LocalDateTime WallClock::AddSeconds(const engine::LocalDateTime& t, long long seconds) {
    return FromSeconds(ToSeconds(t) + seconds);
}

}  // namespace platform
