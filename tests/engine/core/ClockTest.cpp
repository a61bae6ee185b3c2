/*
 * Checks calendar arithmetic and the overridable clock: text is parsed into dates, dates are
 * stepped and turned into day counts and back, and a date set on the clock must show in both its
 * day and its Unix time. The override is shared by the whole process, so the test that sets it
 * also clears it.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using engine::Date;

TEST(ClockTest, DatesParseStrictlyAndStepAcrossMonthAndYearEnds) {
    struct Case { const char* text; bool ok; };
    // The cases with a sign or a space have the right length and would pass a lenient number
    // parser, so each position must be checked for a digit.
    for (const Case& c : std::vector<Case>{{"2026-12-23", true}, {"2024-02-29", true}, {"2026-02-29", false},
                                           {"2026-13-01", false}, {"2026-1-01", false}, {"2026-01-01x", false},
                                           {"", false}, {"0000-01-01", false},
                                           {"2026-+2-23", false}, {"2026- 2-23", false}, {"+026-02-23", false}})
        EXPECT_EQ(Date::Parse(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(Date::Parse("2026-01-31")->AddDays(1), (Date{2026, 2, 1}));
    EXPECT_EQ(Date::Parse("2026-12-31")->AddDays(1), (Date{2027, 1, 1}));
    EXPECT_EQ(Date::Parse("2024-03-01")->AddDays(-1), (Date{2024, 2, 29}));
    EXPECT_EQ((Date{2026, 12, 23}).DayOfWeek(), 3);   // a Wednesday
    // The day count the wall clock's arithmetic builds on, both ways, before the epoch too.
    for (auto [date, days] : {std::pair{Date{1970, 1, 1}, 0LL}, std::pair{Date{1969, 12, 31}, -1LL}, std::pair{Date{2000, 3, 1}, 11017LL},
                              std::pair{Date{2026, 12, 23}, 20810LL}, std::pair{Date{1600, 2, 29}, -135081LL}}) {
        EXPECT_EQ(date.DaysSinceEpoch(), days) << date.ToString();
        EXPECT_EQ(Date::FromDaysSinceEpoch(days), date) << days;
    }
    EXPECT_TRUE(engine::LocalDateTime::Parse("2026-12-23 01:02:03"));
    EXPECT_FALSE(engine::LocalDateTime::Parse("2026-12-23 +1:02:03"));
    EXPECT_FALSE(engine::LocalDateTime::Parse("2026-12-23 01:02:60"));
}

TEST(ClockTest, AnOverriddenDateIsWhatTheGameSees) {
    engine::Clock::SetDate(Date{2025, 6, 30});
    EXPECT_EQ(engine::Clock::Today(), (Date{2025, 6, 30}));
    long long a = engine::Clock::UnixTime();
    engine::Clock::SetDate(Date{2025, 7, 1});
    // One day apart is 86400 s; the 5 s leave room for time passing between the two reads.
    EXPECT_NEAR(static_cast<double>(engine::Clock::UnixTime() - a), 86400.0, 5.0);
    engine::Clock::SetDate(std::nullopt);
    EXPECT_NE(engine::Clock::Today(), (Date{2025, 7, 1}));
}
