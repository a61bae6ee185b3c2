// Damaged records that are handled safely also say so: one log line each, naming the record and what
// was done with it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "ads/AdRewardBoard.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "platform/DeviceNotificationPlugin.h"
#include "support/TestEnvironment.h"

namespace {
// A list of one alarm, with due worked out as scheduled plus delay: Alarm(3, -60) gives 1000 and
// 940. Callers make either the id or the delay bad, never both, so one reason applies.
std::string Alarm(int id, int delay) {
    return R"([{"id":)" + std::to_string(id) + R"(,"ticker":"t","title":"T","content":"c","delay":)" +
           std::to_string(delay) + R"(,"scheduled":1000,"due":)" + std::to_string(1000 + delay) + "}]";
}

// The line may be just a fragment of the logged text, as in the alarm cases, because it is
// searched for within the captured lines.
struct Case {
    const char* what;
    std::function<void(TestEnvironment&)> read;   // stores the damaged record and has its owner read it
    std::string line;                             // the one line it gives
};

// The record must be stored first, since Instance() is what reads and repairs it.
void StoreAndReadUser(const char* text) {
    engine::PreferenceStore::Shared().SetString(DataGameUser::DataGameUserSaveName, text);
    DataGameUser::Instance();
}

// The temporary stream closes before the plugin is built, so the plugin reads a complete file. The
// empty list proves that the bad alarm was dropped as well as reported.
void WriteAndReadAlarms(TestEnvironment& env, const std::string& text) {
    const auto file = env.dataDir() / "alarms.json";
    std::ofstream(file) << text;
    platform::DeviceNotificationPlugin plugin(file);
    EXPECT_TRUE(plugin.alarms().empty());
}
}  // namespace

TEST(QuietDamageFlowTest, EachDamagedRecordGivesOneLineNamingItAndWhatWasDone) {
    // Each user record has one bad field beside a good one, so a second repair line would be a
    // mistake.
    const std::vector<Case> cases = {
        {"negative hints", [](TestEnvironment&) { StoreAndReadUser(R"({"loginTime":9,"Hints":-5})"); },
         "DataGameUser repair: Hints -5 is outside 0 to 999999999, now 0"},
        {"negative login day", [](TestEnvironment&) { StoreAndReadUser(R"({"loginTime":-2,"Hints":5})"); },
         "DataGameUser repair: loginTime -2 is not a day of the month, now 0"},
        {"reward-board state 99",
         [](TestEnvironment&) {
             engine::PreferenceStore::Shared().SetString(AdRewardBoard::kSaveKey,
                                                         R"([{"appId":"org.other.app","state":99,"reward":5}])");
             AdRewardBoard::Instance();
         },
         "AdRewardBoard keeps the record of org.other.app with the unknown state 99; it is not listed"},
        {"alarm with a negative id", [](TestEnvironment& env) { WriteAndReadAlarms(env, Alarm(-4, 60)); },
         "has a negative id; dropped"},
        {"alarm with a negative delay", [](TestEnvironment& env) { WriteAndReadAlarms(env, Alarm(3, -60)); },
         "DeviceNotificationPlugin: alarm 3 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new environment, so its owner reads the record afresh; the capture
        // starts after it and sees the lines of that read.
        TestEnvironment env;
        engine::LogCapture log;
        c.read(env);
        // Exactly one: a silent repair fails just as a repeated line does. The last captured line
        // is printed to help explain a failure.
        EXPECT_EQ(log.Count(c.line), 1u) << (log.Lines().empty() ? "" : log.Lines().back());
    }
    // The negative delay's line names the delay too.
    TestEnvironment env;
    engine::LogCapture log;
    WriteAndReadAlarms(env, Alarm(3, -60));
    EXPECT_TRUE(log.Contains("has the negative delay -60; dropped"));
}
