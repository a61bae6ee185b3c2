// Runs the real tilestack binary the way a player or a script would.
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

#include "engine/io/PreferenceStore.h"
#include "support/HttpTestServer.h"
#include "support/ShellQuoted.h"

namespace {
// The exit status and standard output of one run. The code is -1 when the process could not be
// started or did not end with a normal exit, a value no test expects.
struct ProcessResult {
    int code;
    std::string out;
};

// Runs the binary through a shell and waits for it to end. The arguments go to the shell as they
// are, so callers must quote paths themselves, as DataDir does. Standard error is dropped, so out
// holds only what was printed to standard output. Without input the process inherits this test's
// standard input.
ProcessResult Tilestack(const std::string& args, const std::string& input = "") {
    std::string command = ShellQuoted(TILESTACK_BINARY) + " " + args + " 2>/dev/null";
    if (!input.empty()) {
        // The process id in the name keeps test processes running side by side from overwriting
        // each other's input. Within one process the file is reused, which works because each call
        // waits for its run to end.
        auto file = std::filesystem::temp_directory_path() / ("tilestack-flow-input-" + std::to_string(::getpid()));
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the command reads it.
        std::ofstream(file) << input;
        command = ShellQuoted(TILESTACK_BINARY) + " " + args + " < " + ShellQuoted(file.string()) + " 2>/dev/null";
    }
    ProcessResult run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
    // pclose waits for the command and returns a wait status, not the exit code itself, so the
    // code has to be unpacked from it.
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test gets a data folder named after the process and the test, so tests neither share a
// store nor see what another left. The folder is not created here: a test that puts files in it
// before the first run must create it.
struct FlowTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tilestack-flow-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string DataDir() { return "--data-dir " + ShellQuoted(dir.string()); }
    // Removing a folder that does not exist is not an error, so tests that never make one pass
    // through here too.
    void TearDown() override { std::filesystem::remove_all(dir); }
};
}  // namespace

TEST_F(FlowTest, HeadlessFramesLeaveAValidStore) {
    ProcessResult run = Tilestack("--headless --frames 60 --seed 3 --date 2026-03-01 " + DataDir());
    EXPECT_EQ(run.code, 0);
    // The game has ended by now, so this opens the file it left behind and not one still in use.
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(dir / "tilestack.log"));
    // The search runs after the store was opened above, so a copy put aside by the game or by that
    // open would be found either way.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << "the store was not readable";
}

TEST_F(FlowTest, ScriptDumpPrintsParseableStateAndExpectationsGate) {
    ProcessResult ok = Tilestack("--headless --date 2026-03-01 " + DataDir() + " --script -",
                       "# reach the main scene\nstep 30\n\ndump\nexpect json /scene \"MainScene\"\nexpect json /date \"2026-03-01\"\n");
    EXPECT_EQ(ok.code, 0);
    // The dump is a single line of JSON, so everything up to the first line break is parsed. The
    // comment and the blank line in the script must be accepted without effect.
    auto doc = nlohmann::json::parse(ok.out.substr(0, ok.out.find('\n')));
    EXPECT_EQ(doc["scene"], "MainScene");
    EXPECT_TRUE(doc["dialogs"].is_array());
    EXPECT_TRUE(doc["stores"].is_object());

    // Status 1 means that the script ran and an expectation did not hold; status 2, checked below,
    // means that the script itself could not be carried out.
    EXPECT_EQ(Tilestack("--headless " + DataDir() + " --script -", "step 1\nexpect json /scene \"Nope\"\n").code, 1);
    EXPECT_EQ(Tilestack("--headless " + DataDir() + " --script -", "step 1\nexpect active Canvas/Nothing\n").code, 1);
    // Bad scripts end with status 2 and a line number, whatever they hold.
    for (const char* script : {"step 1\nfrobnicate\n", "expect json /dialogs/99999999999999999999 1\n",
                               "expect json nopointer 1\n", "drag 0 0 1 1 1e30\n", "drag 0 0 1 1 0\n", "step -3\n",
                               "wait forever\n", "date 2026-+2-23\n"})
        EXPECT_EQ(Tilestack("--headless " + DataDir() + " --script -", script).code, 2) << script;
}

TEST_F(FlowTest, BadOptionsExitWithStatusTwo) {
    // The cases cover an unknown option, a missing value, values that are not numbers or are out
    // of range, and names that are not known. 2026-02-30 has the right form but is no day of the
    // calendar, so checking the form alone would let it through.
    for (const char* args : {"--bogus", "--seed", "--seed x", "--frames -1", "--date 2026-02-30", "--date today",
                             "--demo nothing", "--device phone"})
        EXPECT_EQ(Tilestack(args).code, 2) << args;
    EXPECT_EQ(Tilestack("--help").code, 0);
    ProcessResult version = Tilestack("--version");
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 tries only the start of the text, so this is a test for the prefix.
    EXPECT_EQ(version.out.rfind("tilestack ", 0), 0u);
}

TEST_F(FlowTest, AStoreFileThatIsNotADatabaseIsKeptAsideAndTheGameStarts) {
    // An output stream does not create missing folders, so the folder must be there before the
    // file is written.
    std::filesystem::create_directories(dir);
    const std::string garbage = "this is not a database, but it is the player's file";
    std::ofstream(dir / "prefs.sqlite") << garbage;
    ProcessResult run = Tilestack("--headless --frames 30 " + DataDir());
    EXPECT_EQ(run.code, 0);
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) != 0) continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being read as the
        // declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, garbage);
        ++kept;
    }
    // The count also shows that the comparison in the loop ran: with no file kept, the loop would
    // pass without checking anything.
    EXPECT_EQ(kept, 1);
    engine::PreferenceStore store;
    // The player's file was moved away, and a working store has taken its place under the usual
    // name.
    EXPECT_TRUE(store.Open(dir / "prefs.sqlite"));
}

TEST_F(FlowTest, ADamagedRecordIsBackedUpAndItsOwnerStartsFresh) {
    ASSERT_EQ(Tilestack("--headless --frames 30 " + DataDir()).code, 0);   // writes the settings record
    {
        // The inner scope closes this store before the game is started on the same file again.
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
        ASSERT_TRUE(store.GetString("DataSettingSave").has_value());
        store.SetString("DataSettingSave", "{\"sound\":fals");
    }
    // The broken text must be found unchanged under the name with .unreadable added, while the
    // record itself is back with sound on. The escapes are for two readers: after C++ has taken
    // its share, the script still sees a quoted JSON string with escaped quotes inside.
    ProcessResult run = Tilestack("--headless " + DataDir() + " --script -",
                                  "step 30\n"
                                  "expect json /stores/DataSettingSave.unreadable \"{\\\"sound\\\":fals\"\n"
                                  "expect json /stores/DataSettingSave/sound true\n"
                                  "expect log kept under DataSettingSave.unreadable\n");
    EXPECT_EQ(run.code, 0);
}

TEST_F(FlowTest, DeviceOptionsNeedTheSimulatedDeviceAndGoodValues) {
    // The first three have no device at all and the fourth names the desktop, so the option has no
    // simulated device to act on. The rest have the device but a bad value, no value, or a file
    // that does not exist.
    for (const std::string args : {"--remote-config conf.json", "--sim-ad-delay 1", "--installed-apps apps.txt",
                                   "--device desktop --remote-config-delay 2",
                                   "--device android-sim --sim-ad-delay soon",
                                   "--device android-sim --remote-config-delay -1",
                                   "--device android-sim --remote-config",
                                   "--device android-sim --installed-apps /nonexistent/apps.txt"}) {
        // The arguments under test come last, so a --remote-config without a value has nothing
        // after it that could be taken for one.
        ProcessResult run = Tilestack("--headless --frames 5 " + DataDir() + " " + args);
        EXPECT_EQ(run.code, 2) << args;
    }
}

TEST_F(FlowTest, TheCommittedDeviceScriptShowsABannerAnInterstitialAndAPayingVideo) {
    // The server has to answer while the child process runs, so it lives until the end of the
    // test. Its address goes into the configuration below.
    HttpTestServer server({{"/check", HttpTestServer::Reply::With(200, "0")}});
    std::filesystem::create_directories(dir);
    const auto config = dir / "remote.json";
    // A braced list of pairs that each begin with a string becomes a JSON object. The values are
    // themselves strings, with their settings separated by semicolons.
    std::ofstream(config) << nlohmann::json{
        {"ad_provider", "vg=1;admob=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"full_opts_extra", "times=3;video_cap=3;video_menu=10;delay=0"},
        {"banner_opts", "admob_b=1"},
        {"full_opts", "admob_f=1"},
        {"video_opts", "vg5_v=1"},
        {"admob_ids", "admob_b=ban;admob_f=int"},
        {"vg5_ids", "vg5_f=vint;vg5_v=vvid"},
        {"ip_filter", "exe=1;check=" + server.Url("/check")},
    }.dump();
    const auto apps = dir / "apps.txt";
    std::ofstream(apps) << "com.example.first\n\n";
    const std::string script = std::string(TILESTACK_SOURCE_DIR) + "/tests/flows/scripts/device-ads.script";
    ProcessResult run = Tilestack("--headless --seed 2 --date 2026-03-01 " + DataDir() + " --device android-sim --remote-config " +
                                  ShellQuoted(config.string()) + " --installed-apps " + ShellQuoted(apps.string()) + " --script " + ShellQuoted(script));
    ASSERT_EQ(run.code, 0) << run.out;
    // Every analytics call of the run is in the device folder, one JSON object a line.
    std::ifstream analytics(dir / "device" / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(analytics, line);) {
        auto call = nlohmann::json::parse(line);
        const std::string key = call["key"];
        // Other analytics calls are left out, so only the check and the ads shown are compared, in
        // the order in which they happened.
        if (call["method"] == "onEvent" && (key == "GetCheckUrl" || key.rfind("Show", 0) == 0))
            events.push_back(key + "=" + call["value"].get<std::string>());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"GetCheckUrl=0", "ShowRewardedVideo=vg5", "ShowInterstitial=admob",
                                                "ShowRewardedVideo=vg5"}));
}

TEST_F(FlowTest, DeviceScriptCommandsRefuseWhatTheyCannotDo) {
    struct Case {
        std::string device, script;
    };
    // The first case has no simulated device, the others do. The step in front of each command is
    // valid, so status 2 comes from the command that follows it.
    for (const Case& c : {Case{"", "sim ad manual\n"}, Case{"--device android-sim", "clock 25:00:00\n"},
                          Case{"--device android-sim", "later soon\n"}, Case{"--device android-sim", "sim ad close\n"},
                          Case{"--device android-sim", "sim ad load admob banner\n"},
                          Case{"--device android-sim", "sim ad load admob popup\n"},
                          Case{"--device android-sim", "sim config set\n"}, Case{"--device android-sim", "sim dance\n"}}) {
        ProcessResult run = Tilestack("--headless " + DataDir() + " " + c.device + " --script -", "step 2\n" + c.script);
        EXPECT_EQ(run.code, 2) << c.device << ": " << c.script;
    }
    ProcessResult ok = Tilestack("--headless --date 2026-03-01 " + DataDir() + " --device android-sim --script -",
                                 "clock 08:00:00\nlater 90\nsim config set app_opts rate_pop=2\nsim install a.b\ndump\n");
    ASSERT_EQ(ok.code, 0);
    // Parsing starts at the first brace, so anything printed ahead of the dump is skipped. Nothing
    // may follow it, which is why dump is the script's last command.
    auto dump = nlohmann::json::parse(ok.out.substr(ok.out.find('{')));
    EXPECT_EQ(dump["device"]["name"], "android-sim");
    EXPECT_EQ(dump["device"]["installedApps"], nlohmann::json::array({"a.b"}));
}
