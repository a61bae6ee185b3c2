// Reminder notifications: what each remote schedule turns into on the phone's plug-in, across launches,
// and that the desktop schedules nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "ads/AdSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/DeviceNotificationPlugin.h"
#include "platform/NotificationPlugin.h"
#include "platform/WallClock.h"
#include "services/AlarmReceiver.h"
#include "services/DeviceGame.h"
#include "services/NotificationUtil.h"
#include "support/TestEnvironment.h"

namespace {
using Alarm = platform::DeviceNotificationPlugin::Alarm;
constexpr const char* kTitle = "Tilestack Mahjong";

// The reminder text is drawn at random, so a booted game can be checked only for membership in the
// list, not for one exact text.
bool IsReminder(const std::string& text) {
    return std::find(AlarmReceiver::kReminderTexts.begin(), AlarmReceiver::kReminderTexts.end(), text) !=
           AlarmReceiver::kReminderTexts.end();
}

// Returns the list by value, so a test can hold the alarms of one launch and compare them after
// the next has changed the device's own.
std::vector<Alarm> Alarms() { return DeviceGame::Device().notifications()->alarms(); }

TEST(Notifications, EachScheduleBecomesTheseAlarms) {
    struct Case {
        const char* what;
        std::optional<std::string> notification;   // nullopt: no such parameter
        std::vector<std::int32_t> delays;
        const char* logged = nullptr;                // a further log line expected
    };
    // These are 24, 72 and 120 hours in seconds, the schedule used when the remote one is absent
    // or refused.
    const std::vector<std::int32_t> byDefault = {86400, 259200, 432000};
    // Items are hours and delays are seconds: 119 becomes 119 * 3600 = 428400. One bad item
    // discards the whole list in favour of the default, while an empty list is honoured and
    // schedules nothing. The limit is a signed 32-bit number of seconds: 596523 hours give
    // 2147482800, which fits, and 596524 give 2147486400, which is above 2147483647.
    const std::vector<Case> cases = {
        {"remote schedule", "exe=1;timespan=1,119,120,200", {3600, 428400, 432000, 720000}},
        {"no parameter", std::nullopt, byDefault},
        {"exe not 1", "exe=0;timespan=1,2", byDefault},
        {"exe only after the timespan", "timespan=1,2;exe=1", byDefault},
        {"a later honoured timespan wins", "exe=1;timespan=1;timespan=2,3", {7200, 10800}},
        {"an item that is not a number", "exe=1;timespan=1,x", byDefault, "ignored"},
        {"an item of 0 hours", "exe=1;timespan=0,5", byDefault, "ignored"},
        {"an item beyond 32 bits of seconds", "exe=1;timespan=596524", byDefault, "ignored"},
        // The largest delay is exact: through 32-bit floats it would come out 48 seconds short.
        {"the largest item", "exe=1;timespan=596523", {2147482800}},
        {"an empty timespan", "exe=1;timespan=", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture starts before the boot, because the schedule is logged while the game is
        // booting.
        engine::LogCapture log;
        DeviceGame device;
        if (c.notification) device.params["notification"] = *c.notification;
        device.Boot();
        EXPECT_TRUE(log.Contains("SetNotifications timespan count: " + std::to_string(c.delays.size())));
        EXPECT_EQ(log.Count("SetNotifications timespan count: "), 1u);   // once a launch
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        const std::vector<Alarm> alarms = Alarms();
        // A wrong count has to stop the row here, since the loop uses the same index into the
        // expected delays.
        ASSERT_EQ(alarms.size(), c.delays.size());
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            const Alarm& a = alarms[i];
            EXPECT_EQ(a.id, static_cast<std::int32_t>(i));
            EXPECT_EQ(a.delay, c.delays[i]);
            EXPECT_EQ(a.due - a.scheduled, c.delays[i]);
            EXPECT_EQ(a.title, kTitle);
            EXPECT_EQ(a.ticker, a.content);
            // The change of text comes at exactly 120 hours: in the first row 119 hours still
            // carries a reminder, while 120 and 200 carry the long-delay text.
            if (a.delay < 120 * 3600)
                EXPECT_TRUE(IsReminder(a.content)) << a.content;
            else
                EXPECT_EQ(a.content, AlarmReceiver::kLongDelayText);
        }
    }
}

TEST(Notifications, EveryLaunchSchedulesAgainAndAShorterScheduleLeavesHigherIds) {
    DeviceGame device;
    device.Boot();
    // The first boot scheduled from the real time of day; the relaunch schedules again from 9:00, and only
    // its own alarms are the ones to compare with.
    platform::WallClock::SetTimeOfDay(9, 0, 0);
    // The first boot has already logged the same count, so the capture begins after it; otherwise
    // the wait below could end on the old line before the relaunch has scheduled anything.
    engine::LogCapture log;
    device.game->Relaunch();
    ASSERT_TRUE(device.RunUntil([&log] { return log.Contains("SetNotifications timespan count: 3"); }));
    const std::vector<Alarm> first = Alarms();
    ASSERT_EQ(first.size(), 3u);

    platform::WallClock::Later(90);
    device.params["notification"] = "exe=1;timespan=5";
    device.Boot();
    const std::vector<Alarm> second = Alarms();
    // One delay was scheduled but three alarms remain: scheduling replaces the alarm with the same
    // id and does not clean the others.
    ASSERT_EQ(second.size(), 3u);
    // Id 0 again, counted from this launch; ids 1 and 2 as the first launch left them.
    EXPECT_EQ(second[0].delay, 5 * 3600);
    // Later takes minutes while alarm times are in seconds, hence 90 * 60. The check is a lower
    // bound because the clock may run on during the boot.
    EXPECT_GE(second[0].scheduled, first[0].scheduled + 90 * 60);
    EXPECT_EQ(second[0].due, second[0].scheduled + 5 * 3600);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[2], first[2]);

    // The default schedule again: every id due from the newest launch.
    platform::WallClock::Later(30);
    // Boot writes the configuration file anew from params, so erasing the entry makes the
    // parameter absent for this launch.
    device.params.erase("notification");
    device.Boot();
    const std::vector<Alarm> third = Alarms();
    ASSERT_EQ(third.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(third[i].scheduled, second[0].scheduled + 30 * 60);
        EXPECT_EQ(third[i].due - third[i].scheduled, first[i].delay);
    }
}

// A plug-in that keeps the calls, for the texts chosen and the delays refused.
struct FakePlugin : platform::NotificationPlugin {
    std::vector<Alarm> started;
    void StartAlarm(std::int32_t id, const std::string& ticker, const std::string& title, const std::string& content,
                    std::int32_t delay) override {
        // The last two fields are times that StartAlarm is not given, so they stay zero and mean
        // nothing in these tests.
        started.push_back({id, ticker, title, content, delay, 0, 0});
    }
    void CleanAlarm(std::int32_t) override {}
};

// Seeding twice with the same number replays the generator: once for the code under test, once to
// work out the expected texts. This holds only while SetNotifications makes one draw per reminder,
// in id order, with no other draw before or between them.
TEST(Notifications, RemindersArePickedUniformlyFromTheSeededGenerator) {
    TestEnvironment env;
    auto owned = std::make_unique<FakePlugin>();
    FakePlugin* plugin = owned.get();
    platform::NotificationPlugin::SetCurrent(std::move(owned));
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        plugin->started.clear();
        engine::Random::Seed(seed);
        AlarmReceiver::Instance()->SetNotifications();   // the default schedule: two reminders, one long
        engine::Random::Seed(seed);
        const std::string first = AlarmReceiver::kReminderTexts[engine::Random::Range(0, 4)];
        const std::string second = AlarmReceiver::kReminderTexts[engine::Random::Range(0, 4)];
        ASSERT_EQ(plugin->started.size(), 3u);
        EXPECT_EQ(plugin->started[0].content, first);
        EXPECT_EQ(plugin->started[1].content, second);
        EXPECT_EQ(plugin->started[2].content, AlarmReceiver::kLongDelayText);
        seen.insert(first);
    }
    // Over the 40 seeds the first reminder alone has to take all four texts, which a pick stuck on
    // part of the list would not do.
    EXPECT_EQ(seen.size(), 4u);
    platform::NotificationPlugin::SetCurrent(nullptr);
}

TEST(Notifications, ADelayThatDoesNotFitThePluginIsRefusedNotWrapped) {
    TestEnvironment env;
    auto owned = std::make_unique<FakePlugin>();
    FakePlugin* plugin = owned.get();
    platform::NotificationPlugin::SetCurrent(std::move(owned));
    engine::LogCapture log;
    // Held in 64 bits so that kMax + 1 is a real value above the limit and does not overflow in
    // the test itself.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    NotificationUtil* util = NotificationUtil::Instance();
    util->NotificationMessage(0, "t", kTitle, "t", kMax);
    util->NotificationMessage(1, "t", kTitle, "t", kMax + 1);
    util->NotificationMessage(2, "t", kTitle, "t", -1);
    util->NotificationMessage(3, "t", kTitle, "t", 0);
    // Both ends of the range are accepted: the largest 32-bit value and zero get through, while
    // kMax + 1 and -1 are each refused with a log line. The second alarm kept is therefore id 3.
    ASSERT_EQ(plugin->started.size(), 2u);
    EXPECT_EQ(plugin->started[0].delay, kMax);
    EXPECT_EQ(plugin->started[1].id, 3);
    EXPECT_EQ(log.Count("does not fit the plug-in"), 2u);
    platform::NotificationPlugin::SetCurrent(nullptr);
}

TEST(Notifications, TheDesktopSchedulesNothing) {
    engine::LogCapture log;
    GameHarness game;
    game.Advance(5);
    EXPECT_EQ(platform::NotificationPlugin::Current(), nullptr);
    NotificationUtil::Instance()->NotificationMessage(0, "t", kTitle, "t", 60);   // does nothing, safely
    NotificationUtil::Instance()->CleanNotification(0);
    // The missing log line shows that the desktop does not even work out a schedule, rather than
    // working one out and dropping it for want of a plug-in.
    EXPECT_FALSE(log.Contains("SetNotifications"));
    EXPECT_FALSE(std::filesystem::exists(game.env().dataDir() / "device"));
}
}  // namespace
