/*
 * Saves records through GameSaveData and reads them back, planting raw text through
 * engine::PreferenceStore where a test needs input that Save would not write. Sample, a record
 * with a number, a text, an enum, an optional list and a flag, serves nearly every test.
 * env.Restart() ends one run and begins the next, so what is read after it must come from what was
 * stored. The tests with SqliteFaults build their own TestEnvironment instead of using the
 * fixture, because the faults must exist before the store opens. They switch a failure on around
 * one load, switch it off, and then check that the stored text outlives later saves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Define.h"
#include "base/GameSaveData.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/CpuTime.h"
#include "support/SqliteFaults.h"
#include "support/TestEnvironment.h"

#include <sqlite3.h>

#include <chrono>
#include <sstream>

#include "engine/automation/ScriptRunner.h"

#include "data/DataSetting.h"

namespace {
// The defaults id 7, name "x" and flag true differ from 0, empty and false, so a member that kept
// its default can be told from one that was merely zeroed.
struct Sample {
    int id = 7;
    std::string name = "x";
    Define::LevelState state = Define::LevelState::isLock;
    std::optional<std::vector<int>> list;
    bool flag = true;
    // Compares the optional list too: no list and an empty list are unequal.
    bool operator==(const Sample&) const = default;
};
TS_JSON_RECORD(Sample, id, name, state, list, flag)

struct GameSaveDataTest : ::testing::Test {
    // gtest builds a new fixture for each test, environment included. The tests share the key "k"
    // and count on finding no earlier record or backup under it.
    TestEnvironment env;
    // Asks for the instance at every call instead of keeping it, since a restart or a destruction
    // in the test can end the old one. It dereferences the result, so it must not be called once
    // Instance() returns nullptr.
    GameSaveData& store() { return *GameSaveData::Instance(); }
};
}  // namespace

TEST_F(GameSaveDataTest, RecordsAreCompactJsonInDeclarationOrder) {
    Sample s;
    s.state = Define::LevelState::isFinish;
    store().Save("k", s);
    EXPECT_EQ(store().GetData("k"), R"({"id":7,"name":"x","state":2,"list":null,"flag":true})");
    // A list that is present but empty must be written as [], not null, or the two states could
    // not be told apart on loading.
    s.list = std::vector<int>{};
    store().Save("k", s);
    EXPECT_EQ(store().GetData("k"), R"({"id":7,"name":"x","state":2,"list":[],"flag":true})");
}

TEST_F(GameSaveDataTest, RoundTripKeepsEveryMemberAndNullStaysEmpty) {
    // Apart from the list, each value differs from its default, so a member lost on the way would
    // come back as 7, "x", isLock or true and fail the comparison.
    Sample s{3, "three", Define::LevelState::unLock, std::nullopt, false};
    store().Save("k", s);
    env.Restart();
    auto back = store().Load<Sample>("k");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_FALSE(back->list.has_value());
}

TEST_F(GameSaveDataTest, WholeNumbersWrittenAsFloatsStillRead) {
    // 3.0 has no fraction and fits an int, so it is accepted in a plain member, an enum and a list
    // element alike. 2.5 is refused in a later test.
    engine::PreferenceStore::Shared().SetString("k", R"({"id":3.0,"state":2.0,"list":[4.0]})");
    auto s = store().Load<Sample>("k");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 3);
    EXPECT_EQ(s->state, Define::LevelState::isFinish);
    EXPECT_EQ(s->list, (std::vector<int>{4}));
}

TEST_F(GameSaveDataTest, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The unknown member holds an array, so the reader has to skip a whole nested value to reach
    // "state" behind it.
    engine::PreferenceStore::Shared().SetString("k", R"({"name":"y","extra":[1,2],"state":1})");
    auto s = store().Load<Sample>("k");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 7);
    EXPECT_EQ(s->name, "y");
    EXPECT_EQ(s->state, Define::LevelState::unLock);
}

TEST_F(GameSaveDataTest, MissingOrEmptyTextGivesNoRecord) {
    EXPECT_FALSE(store().Load<Sample>("never"));
    engine::PreferenceStore::Shared().SetString("empty", "");
    EXPECT_FALSE(store().Load<Sample>("empty"));
    // Exist tells whether the key is there, not whether a record can be read from it: the empty
    // text exists but loads as nothing.
    EXPECT_TRUE(store().Exist("empty"));
    EXPECT_FALSE(store().Exist("never"));
}

TEST_F(GameSaveDataTest, TextIsStoredAsAJsonString) {
    store().Save("t", std::string("abc"));
    EXPECT_EQ(store().GetData("t"), "\"abc\"");
    EXPECT_EQ(store().Load<std::string>("t"), "abc");
}

TEST_F(GameSaveDataTest, UnreadableTextIsBackedUpLoggedAndGivesNoRecord) {
    struct Case { const char* text; };
    // In turn: broken syntax, an array where an object belongs, text for a number, a number beyond
    // int, a fraction, an enum value of 2^32, and a bad element inside a list. 4294967296 cut to
    // 32 bits would be 0 and pass unnoticed, so the range has to be checked before the conversion.
    for (const char* text : {"{not json", "[1,2,3]", R"({"id":"seven"})", R"({"id":1e300})", R"({"id":2.5})",
                             R"({"state":4294967296})", R"({"list":[1,-1e40]})"}) {
        engine::PreferenceStore::Shared().SetString("k", text);
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(store().Load<Sample>("k", &error)) << text;
        EXPECT_FALSE(error.empty());
        // Asked after the load, this gives the newest backup of k, so it must hold the text of
        // this pass.
        std::string backup = store().BackupKeyOf("k");
        ASSERT_FALSE(backup.empty());
        EXPECT_EQ(store().GetData(backup), text);
        EXPECT_TRUE(log.Contains(text)) << "the damaged text is quoted in the log";
    }
    // Seven different damaged texts, seven backups: none overwrote another.
    EXPECT_EQ(store().BackupKeyOf("k"), "k.unreadable.7");
    // The first backup has no number and the seventh ends in 7. The first still holds the first
    // text after six more were made.
    EXPECT_EQ(store().GetData("k.unreadable"), "{not json");
}

TEST_F(GameSaveDataTest, SingletonIsCreatedOnceAndGoneAfterDestruction) {
    engine::LogCapture log;
    GameSaveData* a = GameSaveData::Instance();
    EXPECT_EQ(GameSaveData::Instance(), a);
    EXPECT_EQ(a->gameObject()->name, "(singleton) GameSaveData");
    // The component goes with its object. From here on Instance() logs and returns nullptr instead
    // of creating a second store.
    engine::GameObject::Destroy(a->gameObject());
    EXPECT_EQ(GameSaveData::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'GameSaveData' already destroyed on application quit. "
                             "Won't create again - returning null."));
}

TEST_F(GameSaveDataTest, SingletonFoundInTheSceneIsUsedAndDuplicatesReported) {
    engine::LogCapture log;
    // The component has to be placed before the first Instance() call, which would otherwise
    // create an object of its own.
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<GameSaveData>();
    EXPECT_EQ(GameSaveData::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Placed"));
}

TEST(SingletonTest, MoreThanOneInTheSceneIsReportedAndTheFirstUsed) {
    TestEnvironment env;
    engine::LogCapture log;
    auto* first = engine::GameObject::Create("First")->AddComponent<GameSaveData>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<GameSaveData>();
    EXPECT_EQ(GameSaveData::Instance(), first);
    EXPECT_TRUE(log.Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopenning the scene might fix it."));
    EXPECT_FALSE(second->IsDestroyed());   // never destroys the extra one
}

TEST_F(GameSaveDataTest, TextThatIsNotUtf8IsSavedNotThrown) {
    // The byte 0xFF cannot occur in UTF-8, and a strict JSON writer would throw on it. Only the
    // presence of a value is checked, not that the same bytes return.
    store().Save("t", std::string("ab\xFF"));
    EXPECT_TRUE(store().Load<std::string>("t").has_value());
}

namespace {
// Another connection's commit: the game's connection then reads its pages from the disk again.
void TouchStoreFromOutside(const TestEnvironment& env) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((env.dataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // The commit touches another key, so the records under test stay as they are. Without it,
    // pages cached by the game's connection could answer the next read, and FailReads would have
    // nothing to fail.
    ASSERT_EQ(sqlite3_exec(other, "INSERT OR REPLACE INTO prefs VALUES('outside', 'x')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
}
}  // namespace

TEST(GameSaveDataFaultTest, AnUnreadableTextThatCannotBeBackedUpIsNotOverwrittenInThisRun) {
    SqliteFaults faults;   // before the store opens
    TestEnvironment env;
    GameSaveData& saves = *GameSaveData::Instance();
    // A 200 KB record cut short: not JSON.
    const std::string damaged = "{\"id\":3,\"name\":\"" + std::string(200000, 'n');
    ASSERT_TRUE(engine::PreferenceStore::Shared().SetString("k", damaged));

    engine::LogCapture log;
    faults.FailWrites(true);   // the disk is full
    std::string error;
    EXPECT_FALSE(saves.Load<Sample>("k", &error));
    EXPECT_FALSE(error.empty());
    faults.FailWrites(false);  // and a small record would fit again
    // The hold outlasts the fault: writes work again by now, yet k stays closed, which is why both
    // saves below are refused.
    EXPECT_TRUE(saves.IsHeld("k"));
    EXPECT_TRUE(log.Contains("it could not be kept under k.unreadable (disk full), so it is left as it is"));
    // The comma matters: the failure message above also contains "kept under k.unreadable", but
    // goes on with a bracket.
    EXPECT_FALSE(log.Contains("kept under k.unreadable,")) << "never claims a backup it did not write";

    // The owner starts fresh and saves: its record does not replace the only copy of the old one.
    EXPECT_FALSE(saves.Save("k", Sample{}));
    // The second attempt shows that each save is refused while the log mentions it just once.
    EXPECT_FALSE(saves.Save("k", Sample{}));
    EXPECT_EQ(saves.GetData("k"), damaged);
    EXPECT_FALSE(saves.Exist("k.unreadable"));
    EXPECT_EQ(log.Count("not saving k in this run"), 1u);
    EXPECT_TRUE(saves.Save("other", Sample{})) << "other records are saved as usual";

    // The next run has room: the text is backed up and the owner saves again.
    env.Restart();
    GameSaveData& next = *GameSaveData::Instance();
    // This load still gives no record, but it makes the backup that failed before. Only then may
    // the save below replace the damaged text.
    EXPECT_FALSE(next.Load<Sample>("k"));
    EXPECT_EQ(next.GetData("k.unreadable"), damaged);
    EXPECT_TRUE(next.Save("k", Sample{}));
}

TEST(GameSaveDataFaultTest, AReadErrorIsNoMissingRecordAndNothingIsWrittenOverIt) {
    SqliteFaults faults;
    TestEnvironment env;
    // Differs from Sample{} in id, name, state and flag, so an overwrite with defaults would show
    // in the stored text.
    const Sample stored{3, "three", Define::LevelState::isFinish, std::nullopt, false};
    GameSaveData::Instance()->Save("k", stored);
    const std::string text = GameSaveData::Instance()->GetData("k");
    TouchStoreFromOutside(env);

    engine::LogCapture log;
    faults.FailReads(true);
    std::string error;
    EXPECT_FALSE(GameSaveData::Instance()->Load<Sample>("k", &error));
    EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
    faults.FailReads(false);
    // Reads work again, but no load has succeeded since the failure. A caller that got no record
    // would otherwise write its defaults over a good one.
    EXPECT_FALSE(GameSaveData::Instance()->Save("k", Sample{}));
    EXPECT_EQ(GameSaveData::Instance()->GetData("k"), text);
    EXPECT_FALSE(GameSaveData::Instance()->Exist("k.unreadable")) << "a text that was never read is no damaged text";
    EXPECT_TRUE(log.Contains("GameSaveData Load k: the stored text could not be read"));
    // A later read that works gives the record back, and saves go on.
    EXPECT_EQ(GameSaveData::Instance()->Load<Sample>("k"), stored);
    EXPECT_TRUE(GameSaveData::Instance()->Save("k", stored));
}

TEST(GameSaveDataFaultTest, AnOwnerWhoseRecordCannotBeReadKeepsItOnDisk) {
    SqliteFaults faults;
    TestEnvironment env;
    // Both switches are turned off because sound defaults to true: the stored record must differ
    // from what a failed load leaves in memory.
    DataSetting::Instance()->SetGameSound(false);
    DataSetting::Instance()->SetGameMusic(false);
    const std::string text = GameSaveData::Instance()->GetData("DataSettingSave");
    env.Restart();
    // Comes after the restart and before the first DataSetting::Instance(), the call that loads
    // the record and has to go to the disk for it.
    TouchStoreFromOutside(env);
    faults.FailReads(true);
    DataSetting* setting = DataSetting::Instance();   // reads its record, fails, starts from defaults
    faults.FailReads(false);
    EXPECT_TRUE(setting->save.sound) << "the defaults for this run";
    // A setter saves the whole record, so changing music alone would also store sound as true and
    // lose the player's choice.
    setting->SetGameMusic(true);
    EXPECT_EQ(GameSaveData::Instance()->GetData("DataSettingSave"), text) << "the player's switches are still there";
    env.Restart();
    EXPECT_FALSE(DataSetting::Instance()->save.sound);
    EXPECT_FALSE(DataSetting::Instance()->save.music);
}

TEST_F(GameSaveDataTest, ARecordOfManyMembersLoadsInLinearTime) {
    std::string text = R"({"id":5,)";
    // Known members stand at both ends with 80,000 unknown ones between them, 868,912 bytes in
    // all. A reader that searches from the start for each member would take quadratic time.
    for (int i = 0; i < 80000; ++i) text += "\"m" + std::to_string(i) + "\":1,";
    text += R"("name":"last"})";
    ASSERT_LE(text.size(), GameSaveData::kMaxRecordBytes);
    engine::PreferenceStore::Shared().SetString("k", text);
    // CPU time of this thread, not wall time, so a busy machine does not fail the test.
    const double start = ThreadCpuSeconds();
    auto record = store().Load<Sample>("k");
    const double seconds = ThreadCpuSeconds() - start;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 5);
    EXPECT_EQ(record->name, "last");
    EXPECT_LT(seconds, 1.0) << "it took 3.9 s when reading was quadratic";
}

TEST_F(GameSaveDataTest, RecordsOverOneMebibyteOrNestedTooDeepAreUnreadableAndKept) {
    // Grows until it is just over the limit. Each member is named after the current length, which
    // rises every time, so no name repeats.
    std::string big = R"({"id":5,)";
    while (big.size() <= GameSaveData::kMaxRecordBytes) big += "\"m" + std::to_string(big.size()) + "\":1,";
    big += R"("name":"last"})";
    // About 200 KB, well under the size limit, so only the depth can be the reason for refusing
    // it. A parser that recursed freely could run out of stack here.
    const std::string deep = R"({"list":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {big, deep}) {
        engine::PreferenceStore::Shared().SetString("k", text);
        engine::LogCapture log;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store().Load<Sample>("k", &error));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
        EXPECT_TRUE(error.find("1 MiB") != std::string::npos || error == "nested deeper than 64") << error;
        EXPECT_EQ(store().GetData(store().BackupKeyOf("k")), text);
        EXPECT_TRUE(log.Contains("unreadable text"));
    }
    // The automation's dump shows such a text as it is stored, without walking it.
    std::ostringstream sink;
    engine::ScriptRunner runner(sink);
    auto doc = runner.Dump();
    // k still holds the last text of the loop. It appears as one string, so dump() has no 100,000
    // levels to descend.
    EXPECT_EQ(doc["stores"]["k"], deep);
    EXPECT_FALSE(doc.dump().empty());
}

TEST_F(GameSaveDataTest, ARecordTooBigToReadBackIsNotSaved) {
    Sample s;
    // The name alone fills the limit, so its quotes and the other members take the record over it.
    s.name = std::string(GameSaveData::kMaxRecordBytes, 'x');
    store().Save("k", Sample{});
    const std::string before = store().GetData("k");
    engine::LogCapture log;
    EXPECT_FALSE(store().Save("k", s));
    EXPECT_EQ(store().GetData("k"), before);
    EXPECT_TRUE(log.Contains("more than a record may be"));
}
