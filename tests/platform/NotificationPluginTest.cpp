// The simulated phone's notification plug-in: alarms replace one another by id, outlive the plug-in in
// their file, and a damaged or unwritable file never stops the game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "platform/DeviceNotificationPlugin.h"
#include "platform/WallClock.h"
#include "support/TestEnvironment.h"

namespace {
using platform::DeviceNotificationPlugin;

// Binary mode keeps the bytes as they are, so a set-aside file can be compared exactly with what
// was written.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Matches names that begin with the prefix (find gives 0) and leaves whatever follows the hyphen
// open. Directory order is unspecified, so callers should check the count before using an index.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find("alarms.json.corrupt-") == 0) out.push_back(entry.path());
    return out;
}

// The wall clock is static and would carry a set time into the next test, hence the reset. The
// members depend on their order: file is built from env, so env must be declared first.
struct NotificationPluginTest : ::testing::Test {
    TestEnvironment env;
    std::filesystem::path file = env.dataDir() / "device" / "alarms.json";
    void TearDown() override { platform::WallClock::Reset(); }
};

TEST_F(NotificationPluginTest, AnAlarmPerIdThatOutlivesThePlugin) {
    platform::WallClock::SetNow({{2026, 12, 23}, 10, 0, 0});
    // Taken straight after the clock is set. Every expected time below is an offset from it.
    const long long t0 = DeviceNotificationPlugin::NowUnix();
    {
        DeviceNotificationPlugin plugin(file);
        // Id 2 goes in before id 0, so the order expected after the reload shows sorting by id and
        // not by insertion.
        plugin.StartAlarm(2, "tick2", "Title", "text2", 3000);
        plugin.StartAlarm(0, "tick0", "Title", "text0", 60);
        platform::WallClock::Later(10);   // ten minutes on, id 0 again: replaced, counted from now
        plugin.StartAlarm(0, "tick0b", "Title", "text0b", 120);
        plugin.StartAlarm(1, "tick1", "Title", "text1", 30);
        plugin.CleanAlarm(1);
        plugin.CleanAlarm(7);   // none: nothing happens
        ASSERT_EQ(plugin.alarms().size(), 2u);
    }
    // The first plug-in was destroyed at the end of the block, so what this one knows can come
    // only from the file.
    DeviceNotificationPlugin reloaded(file);
    // The last three numbers are the delay, the time of scheduling and the due time. Id 0 was
    // replaced 10 minutes on with a delay of 120, so it was scheduled at t0 + 600 and is due at t0
    // + 720; id 2 keeps its original t0.
    const std::vector<DeviceNotificationPlugin::Alarm> expected = {
        {0, "tick0b", "Title", "text0b", 120, t0 + 600, t0 + 720},
        {2, "tick2", "Title", "text2", 3000, t0, t0 + 3000},
    };
    EXPECT_EQ(reloaded.alarms(), expected);
    // Fired once the device's clock has passed the due time.
    platform::WallClock::Later(5);
    // The clock now stands at 10 + 5 minutes, or t0 + 900. That is past 720 but short of 3000, so
    // the first alarm has fired and the second has not.
    auto dump = reloaded.Dump();
    EXPECT_EQ(dump[0]["fired"], true);
    EXPECT_EQ(dump[1]["fired"], false);
}

TEST_F(NotificationPluginTest, ADamagedFileIsSetAsideAndThePluginStartsEmpty) {
    // A consistent record, with due 6 being scheduled 1 plus delay 5. The damaged records below
    // each differ from it in one respect, so the rejection can be put down to that one change.
    const std::string good = R"({"id":0,"ticker":"t","title":"T","content":"c","delay":5,"scheduled":1,"due":6})";
    // 4294967296 is 2^32, which would turn into the valid id 0 if it were cut to 32 bits. The last
    // text is otherwise a valid empty array: its spaces fill the limit and the two brackets push
    // it 2 bytes over, so its size alone must reject it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "[{\"id\":"},
        {"an object", "{}"},
        {"an id beyond 32 bits", R"([{"id":4294967296,"ticker":"t","title":"T","content":"c","delay":5,"scheduled":1,"due":6}])"},
        {"a text that is a number", R"([{"id":0,"ticker":3,"title":"T","content":"c","delay":5,"scheduled":1,"due":6}])"},
        {"a missing member", R"([{"id":0,"ticker":"t","title":"T","content":"c","delay":5,"scheduled":1}])"},
        {"a repeated id", "[" + good + "," + good + "]"},
        {"too long", "[" + std::string(DeviceNotificationPlugin::kMaxFileBytes, ' ') + "]"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from an empty folder. Otherwise files set aside by earlier cases would
        // add up and the count of one would fail.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        // The file is loaded in the plug-in's constructor, so the capture has to be in place
        // before it.
        engine::LogCapture log;
        DeviceNotificationPlugin plugin(file);
        EXPECT_TRUE(plugin.alarms().empty());
        EXPECT_TRUE(log.Contains("starting with no alarms"));
        auto aside = SetAside(file.parent_path());
        ASSERT_EQ(aside.size(), 1u);
        // Setting aside keeps the content byte for byte, so the damaged alarms can still be
        // inspected.
        EXPECT_EQ(Read(aside[0]), text);
        EXPECT_FALSE(std::filesystem::exists(file));
        plugin.StartAlarm(1, "t", "T", "c", 9);   // a fresh file from here on
        // A second plug-in reads the path while the first still lives, which shows that StartAlarm
        // writes at once and does not wait for destruction.
        EXPECT_EQ(DeviceNotificationPlugin(file).alarms().size(), 1u);
    }
    // The good record itself loads.
    std::ofstream(file, std::ios::binary) << "[" + good + "]";
    // This guards the cases above: were the base record itself refused, they would pass for the
    // wrong reason.
    EXPECT_EQ(DeviceNotificationPlugin(file).alarms(),
              (std::vector<DeviceNotificationPlugin::Alarm>{{0, "t", "T", "c", 5, 1, 6}}));
}

TEST_F(NotificationPluginTest, AnUnwritableFileCostsOneLogLineAndTheAlarmsStayKnown) {
    // The device folder's place is taken by a file, so nothing can be written below it.
    std::ofstream(env.dataDir() / "device") << "in the way";
    engine::LogCapture log;
    DeviceNotificationPlugin plugin(file);
    plugin.StartAlarm(0, "t", "T", "c", 5);
    plugin.StartAlarm(1, "t", "T", "c", 6);
    plugin.CleanAlarm(0);
    // Three changes each call for a save, yet the failure is logged once.
    EXPECT_EQ(log.Count("cannot write"), 1u);
    // Both starts and the removal took effect in memory: ids 0 and 1 were added, 0 was removed and
    // 1 is left.
    ASSERT_EQ(plugin.alarms().size(), 1u);
    EXPECT_EQ(plugin.alarms()[0].id, 1);
}
}  // namespace
