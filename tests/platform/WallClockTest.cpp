// The device's wall clock: date-time arithmetic across day, month and year ends, and a set time that
// runs on with game time.
#include <gtest/gtest.h>

#include "platform/WallClock.h"
#include "support/TestEnvironment.h"

namespace {
using engine::LocalDateTime;

TEST(WallClock, AddsAndSubtractsAcrossCalendarEnds) {
    struct Case {
        LocalDateTime from;
        long long seconds;
        std::string to;
    };
    // 2028 is a leap year, so a day after 28 February is the 29th, while 2027 steps back from 1
    // March to the 28th. The 1970 case goes below the Unix epoch, where the count of seconds turns
    // negative and rounding towards zero would give the wrong day.
    const std::vector<Case> cases = {
        {{{2026, 12, 31}, 23, 59, 59}, 1, "2027-01-01 00:00:00"},
        {{{2028, 2, 28}, 12, 0, 0}, 86400, "2028-02-29 12:00:00"},
        {{{2027, 3, 1}, 0, 0, 0}, -1, "2027-02-28 23:59:59"},
        {{{1970, 1, 1}, 0, 0, 0}, -1, "1969-12-31 23:59:59"},
        {{{2026, 6, 15}, 8, 30, 0}, 11 * 60, "2026-06-15 08:41:00"},
    };
    for (const Case& c : cases) {
        const LocalDateTime to = platform::WallClock::AddSeconds(c.from, c.seconds);
        EXPECT_EQ(to.ToString(), c.to) << c.from.ToString() << " + " << c.seconds;
        // The reverse check: the difference must return the same seconds with their sign, negative
        // when the second time is earlier.
        EXPECT_EQ(platform::WallClock::SecondsBetween(c.from, to), static_cast<double>(c.seconds));
    }
}

TEST(WallClock, ASetTimeRunsWithGameTimeAndLaterMovesIt) {
    TestEnvironment env({2026, 12, 23});
    // Sets the time alone; the date stays the one given to the environment.
    platform::WallClock::SetTimeOfDay(23, 59, 0);
    env.AdvanceSeconds(30);
    EXPECT_EQ(platform::WallClock::Now().ToString(), "2026-12-23 23:59:30");
    // Later counts in minutes, and 23:59:30 plus one carries into the next day.
    platform::WallClock::Later(1);
    EXPECT_EQ(platform::WallClock::Now().ToString(), "2026-12-24 00:00:30");
    platform::WallClock::Reset();
    EXPECT_FALSE(platform::WallClock::IsSet());
    // Reset also discards the day gained by passing midnight, so the date is the environment's
    // again.
    EXPECT_EQ(platform::WallClock::Now().date, engine::Date(2026, 12, 23));
}

}  // namespace
