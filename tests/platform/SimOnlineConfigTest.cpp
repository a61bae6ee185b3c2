// The simulated online-configuration agent: where its parameters come from, when they count, and how
// every kind of bad source leaves them empty with a log line.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/WebRequest.h"
#include "platform/SimOnlineConfig.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

namespace {
// Feeds SimOnlineConfig from files in the test's data directory and from a local HTTP server, then
// reads the outcome through GetConfigParams and captured log lines. Agents given a file path are
// queried straight after UpdateOnlineConfig, while agents given a URL need RunUntilSettled first,
// because their fetch advances over frames. The parameterised suite runs one shared check over a
// table of faulty replies.
constexpr double kRealWaitSeconds = 60;

// Runs frames until the agent's fetch is over.
void RunUntilSettled(TestEnvironment& env, platform::SimOnlineConfig& agent) {
    auto start = std::chrono::steady_clock::now();
    while (agent.State() == "fetching" &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kRealWaitSeconds)) {
        env.StepFrames(1);
        // Leaves the server real time to answer instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string WriteFile(const TestEnvironment& env, const std::string& name, const std::string& text) {
    auto path = env.dataDir() / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(SimOnlineConfig, AnswersEmptyUntilArrivedAndTheDelayHasPassed) {
    TestEnvironment env;
    const std::string file = WriteFile(env, "conf.json", R"({"ad_provider":"admob=1"})");
    platform::SimOnlineConfig agent(file, 2.0);
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "");   // no fetch started
    agent.UpdateOnlineConfig();
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "");
    // 1.9 s is just short of the 2.0 s delay; the further 0.2 s makes 2.1 s, clear of the exact
    // boundary.
    env.AdvanceSeconds(1.9);
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "");
    env.AdvanceSeconds(0.2);
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "admob=1");
    EXPECT_EQ(agent.GetConfigParams("unknown"), "");
    agent.Set("ad_provider", "fb=1");
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "fb=1");
    // Clearing leaves the name empty; the fetched "admob=1" does not come back.
    agent.Clear("ad_provider");
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "");
}

TEST(SimOnlineConfig, SkipsMembersThatAreNotShortTextsByName) {
    TestEnvironment env;
    engine::LogCapture log;
    // One byte over the limit, while "edge" below holds exactly the limit and must be kept.
    const std::string big(platform::SimOnlineConfig::kMaxValueBytes + 1, 'x');
    // Each raw literal stops just after a value's opening quote and the next begins with its
    // closing quote, so the long texts land inside the JSON strings.
    const std::string file = WriteFile(
        env, "conf.json", R"({"ok":"a=1","num":3,"obj":{},"big":")" + big + R"(","edge":")" +
                              std::string(platform::SimOnlineConfig::kMaxValueBytes, 'y') + R"("})");
    platform::SimOnlineConfig agent(file, 0);
    agent.UpdateOnlineConfig();
    EXPECT_EQ(agent.GetConfigParams("ok"), "a=1");
    EXPECT_EQ(agent.GetConfigParams("edge").size(), platform::SimOnlineConfig::kMaxValueBytes);
    // A skipped member costs only itself: "ok" and "edge" from the same object are still answered.
    for (const char* name : {"num", "obj", "big"}) {
        EXPECT_EQ(agent.GetConfigParams(name), "");
        EXPECT_TRUE(log.Contains(std::string("parameter ") + name + " skipped")) << name;
    }
}

// One faulty reply and the trace it must leave. The name becomes the test's suffix, so it has to
// be unique and free of spaces and punctuation.
struct BadSource {
    std::string name;
    HttpTestServer::Reply reply;
    std::string reason;   // a part of the log line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadSource's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BadSource& s, std::ostream* os) { *os << s.name; }

class SimOnlineConfigFaults : public ::testing::TestWithParam<BadSource> {};

TEST_P(SimOnlineConfigFaults, LeaveEveryParameterEmptyWithALineNamingAddressAndReason) {
    TestEnvironment env;
    engine::LogCapture log;
    HttpTestServer server({{"/conf", GetParam().reply}});
    const std::string url = server.Url("/conf");
    platform::SimOnlineConfig agent(url, 0);
    agent.UpdateOnlineConfig();
    RunUntilSettled(env, agent);
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "");
    EXPECT_FALSE(agent.Arrived());
    EXPECT_TRUE(log.Contains("no parameters from " + url)) << agent.State();
    EXPECT_TRUE(log.Contains(GetParam().reason)) << agent.State();
}

// A valid body, reused in the 404, 500, truncated, stalled and slow cases so that the status or
// the delivery, not the content, has to cause the failure.
const std::string kGood = R"({"ad_provider":"admob=1"})";

HttpTestServer::Reply Chunked(std::string body) {
    HttpTestServer::Reply reply = HttpTestServer::Reply::With(200, std::move(body));
    reply.delivery = HttpTestServer::Delivery::Chunked;
    return reply;
}

// Both huge bodies hold 1048576 + 10 = 1048586 x's plus 8 bytes of JSON around them, 1048594 in
// all. Reasons match as substrings, so the chunked case has to ask for the longer "Response larger
// than" to pin down which limit spoke.
INSTANTIATE_TEST_SUITE_P(
    Replies, SimOnlineConfigFaults,
    ::testing::Values(BadSource{"NotFound", HttpTestServer::Reply::With(404, kGood), "404"},
                      BadSource{"ServerError", HttpTestServer::Reply::With(500, kGood), "500"},
                      BadSource{"NotAnObject", HttpTestServer::Reply::With(200, R"(["ad_provider"])"), "not an object"},
                      BadSource{"NotJson", HttpTestServer::Reply::With(200, "ad_provider=admob=1"), "not JSON"},
                      BadSource{"Truncated", HttpTestServer::Reply::Truncated(kGood), "bytes remaining"},
                      BadSource{"Huge", HttpTestServer::Reply::With(200, "{\"a\":\"" + std::string(1024 * 1024 + 10, 'x') + "\"}"),
                                "larger than 1048576 bytes"},
                      // No length announced: only the request's own limit ends the transfer.
                      BadSource{"HugeChunked", Chunked("{\"a\":\"" + std::string(1024 * 1024 + 10, 'x') + "\"}"),
                                "Response larger than 1048576 bytes"},
                      BadSource{"Stall", HttpTestServer::Reply::Stalled(kGood), "timed out"},
                      BadSource{"SlowDrip", HttpTestServer::Reply::Dripped(kGood, 200), "timed out"}),
    [](const auto& info) { return info.param.name; });

TEST(SimOnlineConfig, ARefusedConnectionAndAMissingFileAreLogged) {
    TestEnvironment env;
    engine::LogCapture log;
    std::string url;
    {
        // The server is destroyed at the end of this block, which leaves a well-formed address
        // where nothing listens any more.
        HttpTestServer closed({});
        url = closed.Url("/conf");
    }
    platform::SimOnlineConfig agent(url, 0);
    agent.UpdateOnlineConfig();
    RunUntilSettled(env, agent);
    EXPECT_TRUE(log.Contains("no parameters from " + url));
    platform::SimOnlineConfig missing((env.dataDir() / "none.json").string(), 0);
    missing.UpdateOnlineConfig();
    EXPECT_TRUE(log.Contains("cannot read the file"));
    EXPECT_EQ(missing.GetConfigParams("x"), "");
}

// The counterpart to the fault table: the body that is refused with 404 or 500 is accepted with
// 200.
TEST(SimOnlineConfig, FetchesOverHttp) {
    TestEnvironment env;
    HttpTestServer server({{"/conf", HttpTestServer::Reply::With(200, kGood)}});
    platform::SimOnlineConfig agent(server.Url("/conf"), 0);
    agent.UpdateOnlineConfig();
    RunUntilSettled(env, agent);
    EXPECT_EQ(agent.GetConfigParams("ad_provider"), "admob=1");
}

}  // namespace
