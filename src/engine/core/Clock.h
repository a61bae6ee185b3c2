#pragma once
// The local date and time the game sees. Real by default; tests and --date set the date (the time of
// day then still runs from the real clock).
#include <chrono>
#include <optional>
#include <string>

namespace engine {

struct Date {
    int year = 1970, month = 1, day = 1;
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
    std::string ToString() const;                      // "YYYY-MM-DD"
    static std::optional<Date> Parse(const std::string& text);   // strict "YYYY-MM-DD", a real day
    int DayOfWeek() const;                              // 0 = Sunday
    Date AddDays(int days) const;
    // Days since 1970-01-01 (negative before it), and back: the proleptic Gregorian calendar.
    long long DaysSinceEpoch() const;
    static Date FromDaysSinceEpoch(long long days);
};

struct LocalDateTime {
    Date date;
    int hour = 0, minute = 0, second = 0;
    std::string ToString() const;                      // "YYYY-MM-DD HH:MM:SS"
    static std::optional<LocalDateTime> Parse(const std::string& text);
};

class Clock {
public:
    static Date Today();
    static LocalDateTime Now();
    static void SetDate(std::optional<Date> date);     // nullopt: follow the real clock again
    static std::optional<Date> OverriddenDate();
    // Whole seconds since 1970-01-01 00:00:00 UTC; follows an overridden date too.
    static long long UnixTime();
};

}  // namespace engine
