/*
 * Pins down how records are turned into JSON text, stored under a key and read back, including
 * what happens to missing, partial and damaged text. Tests either save through GameSaveData or
 * plant raw text in the shared PreferenceStore, then load and compare. The last part covers the
 * singleton itself: creation, lookup in the scene and the state after destruction. The fixture
 * gives every test its own TestEnvironment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Define.h"
#include "app/GameSaveData.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestEnvironment.h"

namespace {
// Has one member of each kind the tests need: number, text, enum, optional list and flag. The
// non-zero defaults let a test tell a member left alone from one read as zero, and the defaulted
// comparison lets whole records be compared.
struct Sample {
    int id = 7;
    std::string name = "x";
    Define::LevelState state = Define::LevelState::isLock;
    std::optional<std::vector<int>> list;
    bool flag = true;
    bool operator==(const Sample&) const = default;
};
TS_JSON_RECORD(Sample, id, name, state, list, flag)

struct GameSaveDataTest : ::testing::Test {
    TestEnvironment env;
    // Asks for the instance on every call, so no pointer is held across env.Restart().
    GameSaveData& store() { return *GameSaveData::Instance(); }
};
}  // namespace

// An unset list is written as null and an empty one as [], so the two stay distinct in the text.
// The enum is written as its number, 2 for isFinish.
TEST_F(GameSaveDataTest, RecordsAreCompactJsonInDeclarationOrder) {
    Sample s;
    s.state = Define::LevelState::isFinish;
    store().Save("k", s);
    EXPECT_EQ(store().GetData("k"), R"({"id":7,"name":"x","state":2,"list":null,"flag":true})");
    s.list = std::vector<int>{};
    store().Save("k", s);
    EXPECT_EQ(store().GetData("k"), R"({"id":7,"name":"x","state":2,"list":[],"flag":true})");
}

TEST_F(GameSaveDataTest, RoundTripKeepsEveryMemberAndNullStaysEmpty) {
    // Apart from the empty list, each value differs from its default, so a member lost on the way
    // would make the comparison fail.
    Sample s{3, "three", Define::LevelState::unLock, std::nullopt, false};
    store().Save("k", s);
    env.Restart();
    auto back = store().Load<Sample>("k");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_FALSE(back->list.has_value());
}

TEST_F(GameSaveDataTest, WholeNumbersWrittenAsFloatsStillRead) {
    // The float form is tried in three places that are converted separately in the record: a plain
    // int, an enum and a list element.
    engine::PreferenceStore::Shared().SetString("k", R"({"id":3.0,"state":2.0,"list":[4.0]})");
    auto s = store().Load<Sample>("k");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 3);
    EXPECT_EQ(s->state, Define::LevelState::isFinish);
    EXPECT_EQ(s->list, (std::vector<int>{4}));
}

TEST_F(GameSaveDataTest, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    engine::PreferenceStore::Shared().SetString("k", R"({"name":"y","extra":[1,2],"state":1})");
    auto s = store().Load<Sample>("k");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 7);
    EXPECT_EQ(s->name, "y");
    EXPECT_EQ(s->state, Define::LevelState::unLock);
}

// A key holding empty text still exists although it loads as nothing, so Exist() does not predict
// whether Load() gives a record.
TEST_F(GameSaveDataTest, MissingOrEmptyTextGivesNoRecord) {
    EXPECT_FALSE(store().Load<Sample>("never"));
    engine::PreferenceStore::Shared().SetString("empty", "");
    EXPECT_FALSE(store().Load<Sample>("empty"));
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
    // Covers broken syntax, a valid document that is no object, a wrong type, and numbers that an
    // int cannot hold. 4294967296 is 2^32, which would become 0, a plausible state, if it were cut
    // to 32 bits; 2.5 must be refused rather than rounded.
    for (const char* text : {"{not json", "[1,2,3]", R"({"id":"seven"})", R"({"id":1e300})", R"({"id":2.5})",
                             R"({"state":4294967296})", R"({"list":[1,-1e40]})"}) {
        engine::PreferenceStore::Shared().SetString("k", text);
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(store().Load<Sample>("k", &error)) << text;
        EXPECT_FALSE(error.empty());
        // The same key is reused in each round, so BackupKeyOf must name the newest backup for the
        // text comparison to hold.
        std::string backup = store().BackupKeyOf("k");
        ASSERT_FALSE(backup.empty());
        EXPECT_EQ(store().GetData(backup), text);
        EXPECT_TRUE(log.Contains(text)) << "the damaged text is quoted in the log";
    }
    // Seven different damaged texts, seven backups: none overwrote another.
    EXPECT_EQ(store().BackupKeyOf("k"), "k.unreadable.7");
    EXPECT_EQ(store().GetData("k.unreadable"), "{not json");
}

TEST_F(GameSaveDataTest, SingletonIsCreatedOnceAndGoneAfterDestruction) {
    engine::LogCapture log;
    GameSaveData* a = GameSaveData::Instance();
    EXPECT_EQ(GameSaveData::Instance(), a);
    EXPECT_EQ(a->gameObject()->name, "(singleton) GameSaveData");
    // Destroying the owning object marks the singleton as gone; from then on Instance() gives null
    // instead of creating a replacement.
    engine::GameObject::Destroy(a->gameObject());
    EXPECT_EQ(GameSaveData::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'GameSaveData' already destroyed on application quit. "
                             "Won't create again - returning null."));
}

TEST_F(GameSaveDataTest, SingletonFoundInTheSceneIsUsedAndDuplicatesReported) {
    engine::LogCapture log;
    // The component is placed before anything calls store(), since the first Instance() call would
    // otherwise create its own object.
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
    // The byte 0xFF never occurs in valid UTF-8. The test asks only that some string comes back,
    // not that it equals the input.
    store().Save("t", std::string("ab\xFF"));
    EXPECT_TRUE(store().Load<std::string>("t").has_value());
}
