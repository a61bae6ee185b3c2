/*
 * Checks how the progress in the game's modes is stored, loaded and repaired: twenty known modes
 * of sixty levels, kept as one JSON list under a single key. Most tests take a copy of the list,
 * change or damage it, store it and restart; the first DataGameProgress::Instance() after a
 * restart then loads the list and repairs it if needed. A log capture or a write fault therefore
 * has to be in place before that call. The star total, one for each finished level, is the usual
 * measure that no progress was lost. A repaired list is saved back, with the earlier text kept
 * under a second key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GameSaveData.h"
#include "data/DataGameProgress.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/SqliteFaults.h"
#include "support/TestEnvironment.h"

namespace {
using State = Define::LevelState;
// The last test spells this key out again in the log line it expects, so the two have to change
// together.
constexpr const char* kKey = "NormalDataGameModeSaveName";

// The order matters: the mode at index m has the number m + 1, and a repaired list must come back
// in this order.
const std::vector<std::string> kNames{"Adorable", "Beautiful", "Cute",          "Delightful", "Elegant",
                                      "Fashionable", "Gorgeous", "Harmonic",    "Immaculate", "Joyful",
                                      "Knowledgeable", "Lovely", "Mysterious",  "Nimble",     "Oceanic",
                                      "Pretty",   "Queenly",   "Romantic",      "Splendent",  "Titanic"};
// Runs parallel to kNames. From index 2 on the threshold is 50 * (m - 2): Delightful at index 3
// needs 50 stars and Titanic at index 19 needs 850.
const std::vector<int> kUnlockStars{0, 0, 0, 50, 100, 150, 200, 250, 300, 350,
                                    400, 450, 500, 550, 600, 650, 700, 750, 800, 850};

// progress() fetches the instance anew on each call, so it can be used on both sides of a restart.
// The first call after one is also what triggers the load, which is why some tests call it and
// ignore the result.
struct ProgressTest : ::testing::Test {
    TestEnvironment env;
    DataGameProgress& progress() { return *DataGameProgress::Instance(); }
    std::string Stored() { return GameSaveData::Instance()->GetData(kKey); }
    // Stores `modes` as a previous run would have, then starts again from them.
    void RestartWith(const std::vector<DataGameModeSave>& modes) {
        // Saves past DataGameProgress, so the list reaches the store exactly as given, damage
        // included, and is only looked at by the load after the restart.
        GameSaveData::Instance()->Save(kKey, modes);
        env.Restart();
    }
    // For texts that cannot be produced by saving a list of modes, such as broken JSON or a member
    // of the wrong type.
    void RestartWithText(const std::string& text) {
        engine::PreferenceStore::Shared().SetString(kKey, text);
        env.Restart();
    }
    // Finishes the first `count` levels, mode after mode.
    static void Finish(std::vector<DataGameModeSave>& modes, int count) {
        // Fills one mode before going on to the next: a count of 150 finishes all 60 levels of the
        // first two modes and 30 of the third. Once the count is used up it merely goes on falling
        // below zero.
        for (auto& mode : modes)
            for (auto& level : mode.levels)
                if (count-- > 0) level.levelState = State::isFinish;
    }
};
}  // namespace

TEST_F(ProgressTest, FirstLaunchStoresTwentyOpenableModesExactly) {
    progress();
    std::string expected = "[";
    // The stored text is compared byte for byte, so the order of the members and the absence of
    // spaces count too. Delightful and Elegant start open despite their thresholds of 50 and 100,
    // because the first five modes are open regardless. Level state 1 is an open level.
    for (size_t m = 0; m < kNames.size(); ++m) {
        expected += (m ? "," : "") + std::string("{\"id\":") + std::to_string(m + 1) + ",\"gameModeName\":\"" +
                    kNames[m] + "\",\"gameToUnLock\":" + std::to_string(kUnlockStars[m]) +
                    ",\"isLock\":" + (m < 5 ? "false" : "true") + ",\"levels\":[";
        for (int l = 1; l <= 60; ++l)
            expected += (l > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(l) + ",\"levelState\":1}";
        expected += "],\"levelNum\":60}";
    }
    expected += "]";
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(progress().GetStarTotal(), 0);
    // Only the locked modes are listed here, 20 - 5 = 15, beginning with the sixth.
    EXPECT_EQ(progress().GetGameModeDic().size(), 15u);
    EXPECT_EQ(progress().GetGameModeDic().begin()->second, "Fashionable");
}

TEST_F(ProgressTest, ProgressSurvivesARestart) {
    // Neither call is followed by an explicit save, so each has to store its change itself for the
    // restart to find it. Opening a mode adds no star; the total of 1 comes from the finished
    // level.
    progress().SetGameModeLevelState("Cute", 7, State::isFinish);
    progress().OpenGameMode("Titanic");
    env.Restart();
    EXPECT_EQ(progress().GetGameLevelData("Cute", 7)->levelState, State::isFinish);
    EXPECT_FALSE(progress().GetGameModeData("Titanic")->isLock);
    EXPECT_EQ(progress().GetStarTotal(), 1);
}

TEST_F(ProgressTest, StarThresholdsOpenModesAtStart) {
    struct Case { int finished; const char* mode; bool open; };
    // Each threshold is tried one star below and exactly at its value, so reaching the number is
    // enough to open the mode.
    for (const Case& c : std::vector<Case>{{149, "Fashionable", false},
                                           {150, "Fashionable", true},
                                           {199, "Gorgeous", false},
                                           {200, "Gorgeous", true},
                                           {849, "Titanic", false},
                                           {850, "Titanic", true}}) {
        // A copy of the loaded list. It still carries the finished levels and opened modes of the
        // previous case, so all modes after the fifth are locked and all levels reset before the
        // new stars are set.
        auto modes = progress().normalDataGameModeSave;
        for (auto& mode : modes) {
            mode.isLock = mode.id > 5;
            for (auto& level : mode.levels) level.levelState = State::unLock;
        }
        Finish(modes, c.finished);
        RestartWith(modes);
        EXPECT_EQ(!progress().GetGameModeData(c.mode)->isLock, c.open) << c.finished << " stars, " << c.mode;
        EXPECT_FALSE(progress().GetGameModeData("Elegant")->isLock);   // the first five always open
    }
}

TEST_F(ProgressTest, StartCutsLongModesAndOpensLockedLevels) {
    auto modes = progress().normalDataGameModeSave;
    // Levels 61 to 65 are stored as finished, yet the star total below is 0: what lies past level
    // 60 is cut off and does not count.
    for (int n = 61; n <= 65; ++n) modes[0].levels.emplace_back(n, State::isFinish);
    // Index 10 is level 11. A locked level comes back open after the start.
    modes[1].levels[10].levelState = State::isLock;
    RestartWith(modes);
    EXPECT_EQ(progress().GetGameModeData("Adorable")->levels.size(), 60u);
    EXPECT_EQ(progress().GetStarTotal(), 0);
    EXPECT_EQ(progress().GetGameLevelData("Beautiful", 11)->levelState, State::unLock);
}

TEST_F(ProgressTest, LevelLookUpsByPosition) {
    // Level numbers count from 1, so 60 is the last and both 0 and 61 give null. Comparing
    // addresses shows that the look-up returns the record inside the list and not a copy, so
    // changes made through it count.
    EXPECT_EQ(progress().GetGameLevelData("Joyful", 60), &progress().GetGameModeData("Joyful")->levels.back());
    EXPECT_EQ(progress().GetGameLevelData("Joyful", 61), nullptr);
    EXPECT_EQ(progress().GetGameLevelData("Joyful", 0), nullptr);
    EXPECT_EQ(progress().GetGameLevelData("joyful", 1), nullptr);   // names are case-sensitive
    EXPECT_EQ(progress().GetGameModeData("Nobody"), nullptr);
}

TEST_F(ProgressTest, OpenNextLevelOpensTheFollowingLevelOnly) {
    // Refers into the loaded list, so it is used only up to the restart below; after that the
    // levels are fetched again.
    auto& levels = progress().GetGameModeData("Lovely")->levels;
    levels[59].levelState = State::isLock;   // in memory only
    // Level 60 is locked in memory but open in the store. Any save would write that difference
    // out, so an unchanged text proves that nothing was saved.
    const std::string before = Stored();
    progress().OpenNextLevel("Lovely", 60);   // there is no 61st: no change, no save
    progress().OpenNextLevel("Nobody", 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(levels[59].levelState, State::isLock);
    progress().OpenNextLevel("Lovely", 59);
    EXPECT_EQ(levels[59].levelState, State::unLock);
    env.Restart();
    progress().GetGameModeData("Lovely")->levels[58].levelState = State::isFinish;
    progress().OpenNextLevel("Lovely", 59);   // an open or finished level stays as it is
    EXPECT_EQ(progress().GetGameLevelData("Lovely", 60)->levelState, State::unLock);
}

TEST_F(ProgressTest, UnknownNamesChangeNothingButOpenGameModeStillSaves) {
    // This unsaved change gives away a save: the two calls with an unknown mode or level must
    // leave the stored text alone, while OpenGameMode writes the list out even for an unknown
    // name, and this change with it.
    progress().GetGameModeData("Adorable")->levels[0].levelState = State::isFinish;   // in memory only
    const std::string before = Stored();
    progress().SetGameModeLevelState("Nobody", 1, State::isFinish);
    progress().SetGameModeLevelState("Adorable", 61, State::isFinish);
    EXPECT_EQ(Stored(), before);
    progress().OpenGameMode("Nobody");
    EXPECT_NE(Stored(), before);
}

TEST_F(ProgressTest, ModeListIsANewListOfTheSameRecords) {
    auto list = progress().GetAllDataGameModeList();
    ASSERT_EQ(list.size(), 20u);
    // The list holds pointers to the records themselves, so the lock shows up in the mode, whereas
    // removing an entry only shortens this list and leaves all twenty modes in place.
    list.front()->isLock = true;
    list.erase(list.begin());
    EXPECT_EQ(progress().normalDataGameModeSave.size(), 20u);
    EXPECT_TRUE(progress().GetGameModeData("Adorable")->isLock);
}

// Stored lists that a start could not use as they are: each is repaired, logged, and keeps its stars.
TEST_F(ProgressTest, DamagedListsAreRepairedKeepingEveryFinishedLevel) {
    // Each damage is a lambda without captures, which converts to the plain function pointer. It
    // is applied to a list where every mode has levels 1, 2 and 6 finished, 20 * 3 = 60 stars, so
    // the expected total tells what the damage took away: 19 * 3 = 57 with one mode missing.
    struct Case {
        const char* what;
        void (*damage)(std::vector<DataGameModeSave>&);
        const char* logged;
        int stars;   // three finished levels in every mode before the damage
    };
    const std::vector<Case> cases{
        {"three modes", [](auto& m) { m.resize(3); }, "mode 'Delightful' was missing", 9},
        {"no modes", [](auto& m) { m.clear(); }, "mode 'Adorable' was missing", 0},
        {"a mode missing inside", [](auto& m) { m.erase(m.begin() + 6); }, "mode 'Gorgeous' was missing", 57},
        {"short mode", [](auto& m) { m[2].levels.resize(12); }, "mode 'Cute' had 12 levels, filled up to 60", 60},
        {"renamed mode", [](auto& m) { m[3].gameModeName = "delightful"; }, "renamed 'Delightful'", 60},
        {"mode stored twice",
         [](auto& m) {
             m.push_back(m[0]);
             // Level 11 is finished only in the second copy. Merging takes a level as finished if
             // either copy has it so, which gives 60 + 1 = 61; counting both copies separately
             // would give 64.
             m.back().levels[10].levelState = State::isFinish;
         },
         "mode 'Adorable' was stored twice, merged", 61},
        {"unknown state", [](auto& m) { m[1].levels[40].levelState = static_cast<State>(7); },
         "1 levels of mode 'Beautiful' had an unknown state", 60},
        {"wrong number", [](auto& m) { m[4].id = 9; }, "mode 'Elegant' had the number 9, now 5", 60},
        {"renamed with a wrong threshold",
         [](auto& m) {
             // With neither the name nor the threshold right, the mode can still be recognised by
             // its number 4, so its three finished levels stay with Delightful.
             m[3].gameModeName = "x";
             m[3].gameToUnLock = 9999;
         },
         "mode 'Delightful' had the threshold 9999 and 60 levels, now 50 and 60", 60},
        {"a stranger first", [](auto& m) { m.insert(m.begin(), DataGameModeSave(30, "Zesty", 0, false, 60)); },
         "kept the unknown mode 'Zesty' (number 30, 0 finished levels) as it was stored, after the twenty modes", 60},
    };
    // A copy, since the loop restarts several times and each case has to begin from the same
    // undamaged list.
    const auto firstLaunch = progress().normalDataGameModeSave;
    for (const Case& c : cases) {
        auto modes = firstLaunch;
        for (auto& mode : modes)
            for (int l : {0, 1, 5}) mode.levels[l].levelState = State::isFinish;
        c.damage(modes);
        engine::LogCapture log;
        RestartWith(modes);
        // Called for its effect: this loads and repairs the list while the capture is open.
        progress();
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // The damaged list itself is kept beside the repaired one.
        std::string backup = GameSaveData::Instance()->BackupKeyOf(kKey);
        EXPECT_EQ(GameSaveData::Instance()->GetData(backup), GameSaveData::Json(modes).dump()) << c.what;
        // A list that read but was repaired is kept as such, not as unreadable text.
        EXPECT_EQ(backup.rfind(std::string(kKey) + ".repaired", 0), 0u) << backup;
        // Whatever the damage was, the twenty modes must be back in order with their own numbers
        // and 60 levels each. Only the unknown mode adds a 21st entry, at the end.
        const auto& repaired = progress().normalDataGameModeSave;
        const bool stranger = std::string(c.what) == "a stranger first";
        ASSERT_EQ(repaired.size(), stranger ? 21u : 20u) << c.what;
        if (stranger) {
            EXPECT_EQ(repaired.back().gameModeName, "Zesty");
        }
        for (size_t m = 0; m < 20; ++m) {
            EXPECT_EQ(repaired[m].gameModeName, kNames[m]) << c.what;
            EXPECT_EQ(repaired[m].id, static_cast<int>(m) + 1) << c.what;
            EXPECT_EQ(repaired[m].levels.size(), 60u) << c.what;
        }
        EXPECT_EQ(progress().GetStarTotal(), c.stars) << c.what;
        EXPECT_EQ(progress().GetGameLevelData("Cute", 60)->levelState, State::unLock) << c.what;
        engine::LogCapture again;
        env.Restart();   // the repair was saved: nothing more to repair
        EXPECT_EQ(progress().GetStarTotal(), c.stars) << c.what;
        EXPECT_FALSE(again.Contains("repair")) << c.what;
    }
}

TEST_F(ProgressTest, UnreadableModesAreSkippedAndTheReadableOnesKept) {
    progress();
    std::string text = Stored();
    // Break the second mode's levels; the first mode's first level is finished.
    text.replace(text.find("\"levelState\":1"), 14, "\"levelState\":2");
    const auto second = text.find("\"gameModeName\":\"Beautiful\"");
    const auto levels = text.find("\"levels\":", second);
    // The text stays valid JSON, but "levels" is now null and the real levels sit under an unknown
    // member. The list therefore fails to read as a whole, while reading it member by member still
    // gets all twenty modes, Beautiful with no levels.
    text.replace(levels, 9, "\"levels\":null,\"was\":");
    engine::LogCapture log;
    RestartWithText(text);
    progress();
    EXPECT_TRUE(log.Contains("read 20 of 20 stored modes member by member"));
    EXPECT_TRUE(log.Contains("mode 'Beautiful' had 0 levels, filled up to 60"));
    EXPECT_EQ(progress().GetStarTotal(), 1);
    EXPECT_EQ(progress().GetGameLevelData("Adorable", 1)->levelState, State::isFinish);

    // Filling up Beautiful's levels is a repair as well, but the text is kept under one name only,
    // the one that says it did not read whole.
    EXPECT_EQ(GameSaveData::Instance()->BackupKeyOf(kKey), std::string(kKey) + ".unreadable")
        << "a text that did not read whole is kept once, as unreadable";
    EXPECT_FALSE(GameSaveData::Instance()->Exist(std::string(kKey) + ".repaired"));

    engine::LogCapture fresh;
    // Not JSON at all, so no mode can be saved from it and the progress starts as on a first
    // launch.
    RestartWithText("{not json");
    progress();
    EXPECT_TRUE(fresh.Contains("unreadable text"));
    EXPECT_EQ(progress().normalDataGameModeSave.size(), 20u);
    EXPECT_EQ(progress().GetStarTotal(), 0);
}

// Issue 9: a stored mode that is none of the twenty keeps its finished levels, and so the star total
// that opens modes.
TEST_F(ProgressTest, AnUnknownModeWhoseNumberIsTakenKeepsItsStars) {
    auto modes = progress().normalDataGameModeSave;
    modes[0].levels[0].levelState = State::isFinish;   // one star in the twenty
    DataGameModeSave extra(3, "Zesty", 0, false, 60);  // number 3 is Cute's
    for (int l = 0; l < 40; ++l) extra.levels[l].levelState = State::isFinish;
    modes.push_back(extra);
    engine::LogCapture log;
    RestartWith(modes);
    // The one star in the twenty and Zesty's 40 make 41; sharing the number 3 with Cute costs
    // neither mode its levels.
    EXPECT_EQ(progress().GetStarTotal(), 41);
    ASSERT_EQ(progress().normalDataGameModeSave.size(), 21u);
    for (size_t m = 0; m < 20; ++m) EXPECT_EQ(progress().normalDataGameModeSave[m].gameModeName, kNames[m]);
    const DataGameModeSave* kept = progress().GetGameModeData("Zesty");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, 3);
    EXPECT_EQ(kept->levels.size(), 60u);
    EXPECT_TRUE(log.Contains("'Zesty' (number 3) is none of the twenty; kept after them, its 40 finished levels count"));
    // The twenty known modes are complete and in place, so an extra one after them is accepted as
    // it is, and no backup is made since nothing was rewritten.
    EXPECT_FALSE(log.Contains("repair")) << "nothing the start-up cannot run with";
    EXPECT_FALSE(GameSaveData::Instance()->Exist(std::string(kKey) + ".repaired"));
    env.Restart();
    EXPECT_EQ(progress().GetStarTotal(), 41);
}

TEST_F(ProgressTest, AnUnknownModeIsKeptWhenTheListAroundItIsRepaired) {
    auto modes = progress().normalDataGameModeSave;
    for (auto& mode : modes) mode.levels[0].levelState = State::isFinish;   // 20 stars
    DataGameModeSave extra(3, "Zesty", 0, false, 60);
    for (int l = 0; l < 40; ++l) extra.levels[l].levelState = State::isFinish;
    modes.insert(modes.begin() + 2, extra);   // in the middle: the first five positions must be the modes'
    // After the insertion index 10 holds Joyful, formerly at index 9. Its star is lost with it, so
    // the total is 20 - 1 + 40 = 59.
    modes.erase(modes.begin() + 10);          // and one mode missing
    engine::LogCapture log;
    RestartWith(modes);
    EXPECT_EQ(progress().GetStarTotal(), 59);
    ASSERT_EQ(progress().normalDataGameModeSave.size(), 21u);
    // The repair moves the stranger from the middle to the end, which puts Cute back at index 2.
    EXPECT_EQ(progress().normalDataGameModeSave.back().gameModeName, "Zesty");
    EXPECT_EQ(progress().normalDataGameModeSave[2].gameModeName, "Cute");
    EXPECT_TRUE(log.Contains("kept the unknown mode 'Zesty' (number 3, 40 finished levels)"));
    EXPECT_EQ(GameSaveData::Instance()->BackupKeyOf(kKey), std::string(kKey) + ".repaired");
    engine::LogCapture again;
    env.Restart();
    EXPECT_EQ(progress().GetStarTotal(), 59);
    EXPECT_FALSE(again.Contains("repair"));
}

// Thousands of damaged or unknown modes are one line, not one each, and their stars still count.
TEST_F(ProgressTest, ThousandsOfStrangeModesAreOneLogLine) {
    constexpr int kStrangers = 4000;
    const auto firstLaunch = progress().normalDataGameModeSave;
    struct Case { const char* what; bool damaged; const char* line; };
    // Without damage only the note about unknown modes appears. In the second case the repair
    // counts 4000 unknown level states, 4000 strangers kept and one missing mode, 8001 changes in
    // all, and still writes a single line.
    for (const Case& c : {Case{"kept as they are", false, "DataGameProgress: 4000 stored modes are none of the twenty: the stored mode 'Z0' (number 100)"},
                          Case{"around a repair", true, "DataGameProgress repair: 8001 changes: 1 levels of mode 'Z0' had an unknown state, now open; "}}) {
        auto modes = firstLaunch;
        if (c.damaged) modes.pop_back();
        for (int i = 0; i < kStrangers; ++i) {
            // Numbers from 100 up stay clear of the twenty modes' own. Each stranger has just one
            // level, finished in the first case; in the second its unknown state is turned into an
            // open level, which earns no star.
            modes.emplace_back(100 + i, "Z" + std::to_string(i), 0, false, 1);
            modes.back().levels[0].levelState = c.damaged ? static_cast<State>(7) : State::isFinish;
        }
        engine::LogCapture log;
        RestartWith(modes);
        EXPECT_EQ(progress().normalDataGameModeSave.size(), 20u + kStrangers) << c.what;
        EXPECT_EQ(progress().GetStarTotal(), c.damaged ? 0 : kStrangers) << c.what;
        // The two texts cannot match the same line, since one has a colon where the other has a
        // space. A sum of 1 therefore means one line of one kind and none of the other.
        EXPECT_EQ(log.Count("DataGameProgress:") + log.Count("DataGameProgress repair"), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
    }
}

TEST(ProgressFaultTest, ARepairWhoseBackupCannotBeWrittenLeavesTheStoredListAlone) {
    // Declared before the environment, so it is in place when the environment starts and is
    // destroyed after it.
    SqliteFaults faults;
    TestEnvironment env;
    auto modes = DataGameProgress::Instance()->normalDataGameModeSave;
    for (auto& mode : modes) mode.levels[0].levelState = State::isFinish;
    modes.resize(12);   // needs a repair
    GameSaveData::Instance()->Save(kKey, modes);
    const std::string stored = GameSaveData::Instance()->GetData(kKey);
    env.Restart();
    engine::LogCapture log;
    // Writes fail only during this first Instance() call, which loads the twelve modes, repairs
    // them and tries to keep the old text. The restart before it still runs with a working store.
    faults.FailWrites(true);
    DataGameProgress* progress = DataGameProgress::Instance();
    faults.FailWrites(false);
    EXPECT_EQ(progress->normalDataGameModeSave.size(), 20u) << "the repaired list is used in this run";
    EXPECT_EQ(progress->GetStarTotal(), 12);
    // Writes work again by now and this call would normally save the list. As the old text could
    // not be backed up, the stored list must stay as it was for the rest of the run, even though
    // the change applies in memory.
    progress->SetGameModeLevelState("Adorable", 2, State::isFinish);
    EXPECT_EQ(GameSaveData::Instance()->GetData(kKey), stored) << "and never written over the only copy";
    EXPECT_TRUE(log.Contains("could not be kept under NormalDataGameModeSaveName.repaired"));
}
