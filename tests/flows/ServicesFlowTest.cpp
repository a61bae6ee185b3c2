// The phone's reminders and share sheet through the real binary and its scripts: alarms kept in the
// device folder from one launch to the next, a damaged alarms file set aside, the script commands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShellQuoted.h"

namespace {
// The code stays -1 when the game could not be started or did not exit normally, which matches
// none of the exit codes the tests expect.
struct GameRun {
    int code = -1;
    std::string out;
};

// Each test has a folder of its own holding the configuration, the script, the error output and
// the game's data. The data folder stays between calls of Game within a test, so a second call
// acts as the next launch on the same phone.
struct ServicesFlow : ::testing::Test {
    // The process id and the test's name keep runs at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tilestack-services-flow-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // The timespan numbers are hours, one for each alarm: 1 becomes a delay of 3600 s, 119
        // becomes 428400 and 200 becomes 720000. Tests that need other settings overwrite this
        // file before they call Game.
        std::ofstream(dir / "conf.json") << R"({"ad_provider":"admob=1","notification":"exe=1;timespan=1,119,120,200"})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the game on the simulated phone with the configuration file and `script` on standard input.
    GameRun Game(const std::string& script) {
        const auto input = dir / "script.txt";
        std::ofstream(input) << script;
        // Only standard output comes back through the pipe. Errors go to a file, which the tests
        // print when a run fails, and each launch overwrites it.
        const std::string command = ShellQuoted(TILESTACK_BINARY) + " --headless --seed 1 --date 2026-12-23 --data-dir " +
                                    ShellQuoted((dir / "data").string()) + " --device android-sim --remote-config " +
                                    ShellQuoted((dir / "conf.json").string()) + " --script - < " + ShellQuoted(input.string()) + " 2>" +
                                    ShellQuoted((dir / "stderr.txt").string());
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
        // The output has been read to its end by now, so the game cannot be left blocked on a full
        // pipe while pclose waits for it.
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    // Parsing without exceptions turns a missing or broken file into a discarded value, so the
    // size checks fail instead of the test throwing.
    nlohmann::json Alarms() {
        std::ifstream in(dir / "data" / "device" / "alarms.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(ServicesFlow, AlarmsOutliveTheLaunchAndAreScheduledAgainFromTheNext) {
    // The expectations run inside the game, and one that does not hold shows up in the exit code.
    const std::string firstLaunch =
        "clock 08:00:00\n"
        "wait 3\n"
        "expect json /device/alarms/0/delay 3600\n"
        "expect json /device/alarms/1/delay 428400\n"
        "expect json /device/alarms/2/content \"There are new game mode unlocked, come to play it!\"\n"
        "expect json /device/alarms/3/delay 720000\n"
        "expect json /device/alarms/3/title \"Tilestack Mahjong\"\n"
        "expect log SetNotifications timespan count: 4\n";
    ASSERT_EQ(Game(firstLaunch).code, 0) << std::ifstream(dir / "stderr.txt").rdbuf();
    const nlohmann::json first = Alarms();
    ASSERT_EQ(first.size(), 4u);

    // The second launch gets a single timespan of 2 hours, so only the first alarm has a new
    // delay, 7200 s.
    std::ofstream(dir / "conf.json") << R"({"ad_provider":"admob=1","notification":"exe=1;timespan=2"})";
    ASSERT_EQ(Game("clock 11:00:00\nwait 3\nexpect json /device/alarms/0/delay 7200\n").code, 0)
        << std::ifstream(dir / "stderr.txt").rdbuf();
    const nlohmann::json second = Alarms();
    ASSERT_EQ(second.size(), 4u);
    // The clock moved from 08:00 to 11:00 between the launches, so the first alarm must have moved
    // on by 3 hours, less a minute of slack: at least 10740 s.
    EXPECT_GE(second[0]["scheduled"].get<long long>(), first[0]["scheduled"].get<long long>() + 3 * 3600 - 60);
    // The alarms without a timespan in the new configuration must come through the second launch
    // unchanged in every field.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(second[i], first[i]) << i;
}

TEST_F(ServicesFlow, ADamagedAlarmsFileIsSetAsideAndTheGameGoesOn) {
    std::filesystem::create_directories(dir / "data" / "device");
    // The text breaks off inside a key, as a half-written file would, and is in place before the
    // game first starts.
    std::ofstream(dir / "data" / "device" / "alarms.json") << "[{\"id\": 0, \"tick";
    EXPECT_EQ(Game("wait 3\nexpect json /device/alarms/0/delay 3600\n").code, 0) << std::ifstream(dir / "stderr.txt").rdbuf();
    std::ifstream err(dir / "stderr.txt");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("alarms.json is not JSON; set aside as"), std::string::npos);
    // The name after the prefix varies, so files are matched by their beginning. Exactly one may
    // exist: the damaged file is kept, and kept once.
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir / "data" / "device"))
        if (entry.path().filename().string().rfind("alarms.json.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    // A new, readable file has taken its place with the full set of alarms.
    EXPECT_EQ(Alarms().size(), 4u);
}

TEST_F(ServicesFlow, TheCommittedScriptSharesFromAResultAndRecordsIt) {
    // Replaces the configuration from SetUp, adding two share addresses to choose from.
    std::ofstream(dir / "conf.json") << R"({"ad_provider":"admob=1","notification":"exe=1;timespan=1,119,120,200",)"
                                        R"("fb_share":"url=https://share.example/a;url=https://share.example/b"})";
    std::ifstream script(std::string(TILESTACK_SOURCE_DIR) + "/tests/flows/scripts/device-services.script");
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    // A script that could not be opened reads as empty, and running it would check nothing.
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(Game(text).code, 0) << std::ifstream(dir / "stderr.txt").rdbuf();

    std::vector<std::string> shared, events;
    std::ifstream shares(dir / "data" / "device" / "shares.jsonl");
    // The file holds one JSON object on each line, so every line is parsed by itself.
    for (std::string line; std::getline(shares, line);) shared.push_back(nlohmann::json::parse(line)["url"]);
    // Three shares are recorded, all with the second of the two configured addresses.
    EXPECT_EQ(shared, std::vector<std::string>(3, "https://share.example/b"));
    std::ifstream analytics(dir / "data" / "device" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        auto call = nlohmann::json::parse(line);
        if (call["key"] == "FaceBookShare") events.push_back(call["value"]);
    }
    // The order counts as well: the first share is cancelled, the second has no outcome recorded
    // before the third begins, and the third succeeds.
    EXPECT_EQ(events, (std::vector<std::string>{"Enter", "Cancel", "Enter", "Enter", "Success"}));
}

TEST_F(ServicesFlow, AShareSheetCommandNeedsAnOpenSheet) {
    // Nothing in the script opened a share: answering one is a script error.
    EXPECT_EQ(Game("wait 1\nexpect json /device/share/initialized true\nexpect json /device/share/sheet null\n").code, 0);
    // Exit code 2 marks an error in the script, as against the 0 of the run above, where the share
    // service is ready but no sheet is open.
    EXPECT_EQ(Game("wait 1\nsim share ok\n").code, 2);
    EXPECT_EQ(Game("wait 1\nsim share maybe\n").code, 2);
}
}  // namespace
