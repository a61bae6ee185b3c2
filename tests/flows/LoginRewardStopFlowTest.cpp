// The login reward survives a stop at any moment of its dialog's opening: the new day and its hints are
// one save, made before the dialog starts to open.
#include <unistd.h>

#include <filesystem>

#include "flows/ScreenFlow.h"
#include "screens/UITipDailyLogin.h"
#include "support/GameProcess.h"

namespace {
constexpr const char* kReward = "Canvas/UITipDailyLogin";
constexpr engine::Date kToday{2026, 12, 23};
constexpr int kHintsBefore = 5;
constexpr int kDayFourHints = 30;
constexpr int kOpeningFrames = 60;   // from the start of a run until the reward has opened, and more
namespace fs = std::filesystem;

// One run of the real game on `dir` with the script given on its standard input.
GameProcess::Result RunGame(const fs::path& dir, const std::string& date, std::vector<std::string> extra, const std::string& script) {
    std::vector<std::string> args = {"--headless", "--seed", "1", "--date", date, "--data-dir", dir.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    GameProcess game(std::move(args));
    game.Input(script);
    return game.Run();
}

struct LoginRewardStopFlow : ScreenFlow {
    // Day four of a run, yesterday the last login: 30 hints are due today.
    void BootOnDayFour() {
        Boot(kToday, [] {
            DataGameUserSave user;
            user.loginTime = user.shareTime = kToday.day - 1;
            user.continuousLoginTimes = 3;
            user.finishDailyTimes = 3;
            user.Hints = kHintsBefore;
            StoreUser(user);
        });
    }
    // The profile as it is on disk now: what a kill would leave.
    static DataGameUserSave OnDisk() {
        auto stored = GameSaveData::Instance()->Load<DataGameUserSave>(DataGameUser::DataGameUserSaveName);
        EXPECT_TRUE(stored);
        return stored.value_or(DataGameUserSave{});
    }
    bool Opened() { return Control().uiTipDailyLogin->hasOpened(); }
};
}  // namespace

TEST_F(LoginRewardStopFlow, AKillAtEveryFrameOfTheOpeningLeavesTheDayWithItsHintsOrNotYetProcessed) {
    BootOnDayFour();
    bool sawOpening = false;
    for (int frame = 0; frame < 240 && !Opened(); ++frame) {
        SCOPED_TRACE(frame);
        sawOpening |= Shown(kReward);
        const DataGameUserSave disk = OnDisk();
        if (disk.loginTime == kToday.day) {
            EXPECT_EQ(disk.Hints, kHintsBefore + kDayFourHints);
            EXPECT_EQ(disk.continuousLoginTimes, 4);
            EXPECT_EQ(disk.finishDailyTimes, 4);
            ASSERT_TRUE(disk.dailyEasyTask);
            EXPECT_EQ(disk.dailyEasyTask->id, 4);
        } else {
            EXPECT_FALSE(Shown(kReward));   // the reward never opens on a day not yet stored
            EXPECT_EQ(disk.Hints, kHintsBefore);
            EXPECT_EQ(disk.continuousLoginTimes, 3);
        }
        Step();
    }
    EXPECT_TRUE(sawOpening);
    ASSERT_TRUE(Opened());
    // The dialog shows what was credited, and opening credits nothing more.
    EXPECT_EQ(Screens()["login"]["gift"], "+ 30");
    Settle(5);
    EXPECT_EQ(User().Hints, kHintsBefore + kDayFourHints);
    EXPECT_EQ(OnDisk().Hints, kHintsBefore + kDayFourHints);
}

TEST(LoginRewardQuitFlow, TheRealGameQuitAtEveryFrameOfTheOpeningKeepsTheDaysHintsOnce) {
    // Day one (2 hints) collected on the 1st; the 2nd brings day two's 5, whenever the run ends.
    const fs::path base = fs::temp_directory_path() / ("tilestack-login-quit-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path dayOne = base / "day-one";
    ASSERT_EQ(RunGame(dayOne, "2026-12-01", {}, "wait 6\n").code, 0);
    for (int frames = 1; frames <= kOpeningFrames; ++frames) {
        SCOPED_TRACE(frames);
        const fs::path dir = base / std::to_string(frames);
        fs::copy(dayOne, dir, fs::copy_options::recursive);
        fs::remove(dir / "tilestack.lock");
        RunGame(dir, "2026-12-02", {"--frames", std::to_string(frames)}, "step 200\n");   // cut short there
        const GameProcess::Result next = RunGame(dir, "2026-12-02", {}, "wait 6\ndump\n");
        ASSERT_EQ(next.code, 0) << next.err;
        const auto dump = nlohmann::json::parse(next.out.substr(next.out.rfind("{\"frame\"")));
        EXPECT_EQ(dump["stores"]["DataGameUserSave"]["Hints"], 5 + 2 + 5);
        EXPECT_EQ(dump["stores"]["DataGameUserSave"]["continuousLoginTimes"], 2);
        fs::remove_all(dir);
    }
    fs::remove_all(base);
}
