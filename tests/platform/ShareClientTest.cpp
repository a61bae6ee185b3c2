// The share clients: the desktop's, which cannot share, and the simulated phone's share sheet, which
// answers each share once, refuses a second one while open and records every share asked for.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "platform/ShareClient.h"
#include "platform/SimShareClient.h"
#include "platform/SimulatedDevice.h"
#include "support/TestEnvironment.h"

namespace {
using platform::ShareClient;
using Result = ShareClient::Result;

// Parses each line as a JSON document of its own. A malformed or blank line throws and so fails
// the calling test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A sheet that was never created and one that is hidden both count as closed. Checking the whole
// hierarchy also covers a hidden parent.
bool SheetActive() {
    engine::GameObject* sheet = engine::SceneManager::FindPath("Device/ShareSheet");
    return sheet && sheet->activeInHierarchy();
}

TEST(ShareClient, TheDesktopCannotShareAndSaysSoAtOnce) {
    TestEnvironment env;
    ASSERT_TRUE(platform::Device::Install({}));
    ShareClient& client = ShareClient::Current();
    client.Init();
    EXPECT_FALSE(client.IsInitialized());
    std::vector<Result> results;
    // No frame is stepped between this call and the check, so the callback must run inside
    // ShareLink. That is also why capturing the local vector by reference works here.
    client.ShareLink("https://x.example", "", "", std::nullopt, [&](const Result& r) { results.push_back(r); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].error.empty());
    EXPECT_FALSE(SheetActive());
}

// The installed device is reached through static calls and would stay in place for the next test,
// so TearDown installs the default options again. The client is kept as its concrete type because
// the tests also need file() and openUrl(), beyond the common interface.
struct SimShare : ::testing::Test {
    TestEnvironment env;
    platform::SimulatedDevice* device = nullptr;
    platform::SimShareClient* client = nullptr;
    std::vector<Result> results;
    // Answers are appended in the order they come. The size therefore shows whether a share was
    // answered once, twice or not yet, and the index shows which answer came first.
    ShareClient::Callback Record() {
        return [this](const Result& r) { results.push_back(r); };
    }
    void SetUp() override {
        platform::DeviceOptions options;
        options.name = "android-sim";
        ASSERT_TRUE(platform::Device::Install(options));
        device = platform::SimulatedDevice::Active();
        client = device->share();
        ASSERT_TRUE(client);
    }
    void TearDown() override { platform::Device::Install({}); }
};

TEST_F(SimShare, TheSheetShowsTheLinkAndEachButtonAnswersOnce) {
    client->ShareLink("https://x.example/a", "", "", std::nullopt, Record());
    ASSERT_EQ(results.size(), 1u);   // not initialised yet
    EXPECT_EQ(results[0].error, platform::SimShareClient::kNotInitialized);
    EXPECT_FALSE(SheetActive());
    results.clear();

    client->Init();
    struct Case {
        std::string button;
        bool cancelled;
    };
    // The button's name also ends the address, so each turn shares a different link and a label
    // left over from the previous turn would be noticed.
    for (const Case& c : {Case{"Share", false}, Case{"Cancel", true}}) {
        SCOPED_TRACE(c.button);
        results.clear();
        client->ShareLink("https://x.example/" + c.button, "", "", std::nullopt, Record());
        // With the sheet open the share stays pending; the answer has to wait for a button.
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(SheetActive());
        auto* link = engine::SceneManager::FindPath("Device/ShareSheet/Panel/Link")->GetComponent<engine::Text>();
        EXPECT_EQ(link->text, "https://x.example/" + c.button);
        // Tap returns an empty string on success and a message otherwise. The same call is
        // expected to fail further down, once the sheet is hidden.
        EXPECT_EQ(engine::ScriptRunner::Tap("Device/ShareSheet/Panel/" + c.button), "");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].error, "");
        // Cancelling is not an error: both buttons leave error empty, and this flag alone tells
        // them apart.
        EXPECT_EQ(results[0].cancelled, c.cancelled);
        EXPECT_FALSE(SheetActive());
        EXPECT_NE(engine::ScriptRunner::Tap("Device/ShareSheet/Panel/" + c.button), "");   // hidden: no second answer
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(SimShare, ScriptAnswersASecondShareIsRefusedAndEveryShareIsRecorded) {
    client->Init();
    client->ShareLink("market://details?id=a", "T", "D", std::string("https://x.example/p.png"), Record());
    // Refused inside the call while the first share still waits, so results[0] belongs to the
    // second share and the first one's answer will come at index 1.
    client->ShareLink("https://x.example/second", "", "", std::nullopt, Record());
    ASSERT_EQ(results.size(), 1u);   // the second, at once
    EXPECT_EQ(results[0].error, platform::SimShareClient::kBusy);
    // The refusal leaves the open share and its address untouched.
    EXPECT_EQ(client->openUrl(), "market://details?id=a");

    // Three malformed commands: no answer given, an error without its text, and an extra word
    // after ok. Each returns a message and leaves the sheet open, as the valid command that
    // follows needs it to be.
    EXPECT_NE(device->Command("share"), "");
    EXPECT_NE(device->Command("share error"), "");
    EXPECT_NE(device->Command("share ok now"), "");
    EXPECT_EQ(results.size(), 1u);   // a malformed command answers nothing
    // Everything after "error" is the message, spaces included.
    EXPECT_EQ(device->Command("share error the network is down"), "");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].error, "the network is down");
    EXPECT_NE(device->Command("share ok"), "");   // nothing open any more
    EXPECT_EQ(results.size(), 2u);

    client->ShareLink("https://x.example/third", "", "", std::nullopt, Record());
    EXPECT_EQ(device->Command("share cancel"), "");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[2].cancelled);

    // Three shares were asked for and two recorded. A share is written down when its sheet opens,
    // whatever its answer: the first ended in an error and the third was cancelled.
    auto lines = Lines(client->file());
    ASSERT_EQ(lines.size(), 2u);   // the refused one never reached the sheet
    EXPECT_EQ(lines[0]["url"], "market://details?id=a");
    EXPECT_EQ(lines[0]["title"], "T");
    EXPECT_EQ(lines[0]["description"], "D");
    EXPECT_EQ(lines[0]["picture"], "https://x.example/p.png");
    EXPECT_EQ(lines[1]["url"], "https://x.example/third");
    // A share without a picture is recorded as JSON null, which keeps it distinct from an empty
    // address.
    EXPECT_TRUE(lines[1]["picture"].is_null());
    EXPECT_EQ(device->Dump()["share"]["requests"], 2);
}

TEST_F(SimShare, TheSheetJoinsTheDevicesRootAboveWhatIsThere) {
    // The root exists before the client first needs it. The sheet must join this object, since a
    // second root of the same name would make path lookups ambiguous.
    engine::GameObject* root = engine::GameObject::Create("Device");   // as the test ads make it
    engine::GameObject::Create("Banner", root);
    client->Init();
    client->ShareLink("https://x.example", "", "", std::nullopt, Record());
    engine::GameObject* sheet = engine::SceneManager::FindPath("Device/ShareSheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parent(), root);
    // Created after the sheet, this becomes the root's last child and so lies over it. The next
    // share has to move the sheet back to the end.
    engine::GameObject::Create("Interstitial", root);
    EXPECT_EQ(device->Command("share ok"), "");
    client->ShareLink("https://x.example", "", "", std::nullopt, Record());
    // Comparing with the earlier pointer also shows that the sheet is reused between shares and
    // not built again.
    EXPECT_EQ(root->children().back().get(), sheet);   // over an ad that came meanwhile
}

TEST_F(SimShare, AShareWhoseSheetWentWithARestartIsDropped) {
    client->Init();
    client->ShareLink("https://x.example/lost", "", "", std::nullopt, Record());
    // The client still remembers an open share, but the sheet that could answer it is gone. If it
    // went by that memory alone, each later share would be refused as busy.
    env.Restart();   // every scene object goes, the client stays
    client->ShareLink("https://x.example/new", "", "", std::nullopt, Record());
    EXPECT_TRUE(results.empty());   // neither busy nor answered
    EXPECT_TRUE(SheetActive());
    EXPECT_EQ(client->openUrl(), "https://x.example/new");
    EXPECT_EQ(device->Command("share ok"), "");
    // One answer in all, for the new share. The dropped one is not answered late.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SimShare, AnUnwritableRecordCostsOneLogLineAndSharingGoesOn) {
    // The folder is removed and a plain file takes its name, so the record cannot be opened and
    // the folder cannot be created again.
    std::filesystem::remove_all(client->file().parent_path());
    std::ofstream(client->file().parent_path()) << "in the way";
    engine::LogCapture log;
    client->Init();
    for (int i = 0; i < 2; ++i) {
        client->ShareLink("https://x.example", "", "", std::nullopt, Record());
        EXPECT_EQ(device->Command("share ok"), "");
    }
    // Both shares are answered although neither could be recorded.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(log.Count("cannot write"), 1u);
}
}  // namespace
