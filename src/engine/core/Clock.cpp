/*
 * Converts between calendar dates and a running day count, and builds date parsing, weekdays, day
 * arithmetic and the game's clock on that pair of conversions. An overridden date is held in one
 * process-wide optional; while it is set, Now() and UnixTime() combine that date with the real
 * time of day.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>

namespace engine {

namespace {
std::optional<Date> g_date;

// Days from civil date (proleptic Gregorian), after Howard Hinnant's algorithm.
long long DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // Eras are 400-year blocks. Division truncates toward zero, so negative years are first
    // lowered by 399 to round down: year -1 belongs to era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01. That date gives era 4, year 369 of the era and day 306
    // from March 1, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
Date CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of an era, 146096, gives
    // year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March = 0, so 9 is December and 10 is January; the year then goes up by one
    // for January and February.
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}
bool IsRealDay(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || y < 1 || y > 9999) return false;
    // An impossible day does not survive the round trip: 2023-02-30 comes back as 2023-03-02 and
    // is refused.
    return CivilFromDays(DaysFromCivil(y, m, d)) == Date{y, m, d};
}
std::tm LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::string Date::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

// Digits only at the given places: sscanf alone would take signs and blanks inside a field.
static bool DigitsAt(const std::string& text, std::initializer_list<size_t> positions) {
    for (size_t p : positions)
        if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
    return true;
}

std::optional<Date> Date::Parse(const std::string& text) {
    int y, m, d;
    // The length is tested first, which keeps the fixed indexes inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!DigitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9})) return std::nullopt;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return std::nullopt;
    if (!IsRealDay(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

int Date::DayOfWeek() const {
    long long z = DaysFromCivil(year, month, day);
    // Day 0 was a Thursday, hence + 4. Before day -4, a Sunday, the remainder is zero or negative
    // and is counted back from Saturday: day -5 gives 6.
    return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

// Going through the day count carries over months and leap years: 2024-02-28 plus 2 is 2024-03-01.
Date Date::AddDays(int days) const { return CivilFromDays(DaysFromCivil(year, month, day) + days); }

long long Date::DaysSinceEpoch() const { return DaysFromCivil(year, month, day); }

Date Date::FromDaysSinceEpoch(long long days) { return CivilFromDays(days); }

std::string LocalDateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", date.ToString().c_str(), hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
    if (text.size() != 19 || text[10] != ' ') return std::nullopt;
    auto date = Date::Parse(text.substr(0, 10));
    int h, mi, s;
    if (!date || text[13] != ':' || text[16] != ':' || !DigitsAt(text, {11, 12, 14, 15, 17, 18})) return std::nullopt;
    if (std::sscanf(text.c_str() + 11, "%2d:%2d:%2d", &h, &mi, &s) != 3) return std::nullopt;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return LocalDateTime{*date, h, mi, s};
}

Date Clock::Today() { return Now().date; }

LocalDateTime Clock::Now() {
    std::tm tm = LocalNow();
    // tm counts years from 1900 and months from 0.
    LocalDateTime now{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
    if (g_date) now.date = *g_date;
    return now;
}

void Clock::SetDate(std::optional<Date> date) { g_date = date; }
std::optional<Date> Clock::OverriddenDate() { return g_date; }

long long Clock::UnixTime() {
    long long real = static_cast<long long>(std::time(nullptr));
    if (!g_date) return real;
    std::tm tm = LocalNow();
    long long realDays = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    // Shifts by whole days between the two local dates, keeping the time of day: an override two
    // days ahead adds 172800 seconds.
    return real + (DaysFromCivil(g_date->year, g_date->month, g_date->day) - realDays) * 86400;
}

}  // namespace engine
