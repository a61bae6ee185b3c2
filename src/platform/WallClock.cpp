/*
 * Answers the local time from one of two sources: the engine's clock while no base is stored, or
 * the stored base plus the game time elapsed since it was set. One shared State drives this:
 * setting a time writes the base, the game time of that moment and a zero offset together, Later
 * only adds to the offset, and Reset drops all three. Moving a time goes through a count of whole
 * seconds, so midnight and month ends need no special case.
 */
#include "platform/WallClock.h"

#include <cmath>
#include <optional>

#include "engine/core/Time.h"

namespace platform {

namespace {
constexpr double kRoundingSlack = 1e-6;

struct State {
    std::optional<engine::LocalDateTime> base;   // the time set, at game time `baseGameTime`
    double baseGameTime = 0;
    double offsetSeconds = 0;                    // from Later
};
State& S() {
    static State state;
    return state;
}

long long ToSeconds(const engine::LocalDateTime& t) {
    return t.date.DaysSinceEpoch() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

engine::LocalDateTime FromSeconds(long long s) {
    // Rounds down to the earlier day so that the rest is never negative: s = -1 gives days = -1
    // and rest = 86399, which is 23:59:59 on the day before the epoch.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    engine::LocalDateTime t;
    t.date = engine::Date::FromDaysSinceEpoch(days);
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
    // Frames of 1/60 s add up to a hair under whole seconds.
    return AddSeconds(*s.base, static_cast<long long>(std::floor(elapsed + kRoundingSlack)));
}

void WallClock::SetTimeOfDay(int hour, int minute, int second) {
    State& s = S();
    s.base = engine::LocalDateTime{engine::Clock::Today(), hour, minute, second};
    s.baseGameTime = engine::Time::time();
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
