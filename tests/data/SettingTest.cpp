/*
 * Checks the sound and music switches, both through their getters and as the text stored under one
 * key. A test sets the switches, or plants raw text in the preference store, and then calls
 * env.Restart() so that the next read comes from a fresh load. Defaults and kept values are told
 * apart by what the store holds afterwards.
 */
#include <gtest/gtest.h>

#include "data/DataSetting.h"
#include "engine/io/PreferenceStore.h"
#include "support/TestEnvironment.h"

namespace {
constexpr const char* kKey = "DataSettingSave";

struct SettingTest : ::testing::Test {
    TestEnvironment env;
    DataSetting& setting() { return *DataSetting::Instance(); }
    std::string Stored() { return GameSaveData::Instance()->GetData(kKey); }
};
}  // namespace

TEST_F(SettingTest, FirstLaunchStoresBothSwitchesOn) {
    EXPECT_TRUE(setting().GetGameSound());
    EXPECT_TRUE(setting().GetGameMusic());
    EXPECT_EQ(Stored(), R"({"sound":true,"music":true})");
}

TEST_F(SettingTest, EachSwitchIsKeptOverARestart) {
    setting().SetGameMusic(false);
    env.Restart();
    EXPECT_FALSE(setting().GetGameMusic());
    EXPECT_TRUE(setting().GetGameSound());
    setting().SetGameSound(false);
    setting().SetGameMusic(true);
    env.Restart();
    EXPECT_EQ(Stored(), R"({"sound":false,"music":true})");
}

TEST_F(SettingTest, ALoadedRecordIsNotWrittenBack) {
    engine::PreferenceStore::Shared().SetString(kKey, R"({"music":false})");
    env.Restart();
    EXPECT_TRUE(setting().GetGameSound());   // absent: the default
    EXPECT_FALSE(setting().GetGameMusic());
    // The text still has no sound member, so loading filled in the default in memory only.
    EXPECT_EQ(Stored(), R"({"music":false})");
}

TEST_F(SettingTest, UnreadableTextStartsFromBothOn) {
    // A string where a boolean belongs makes the record unreadable, and here the defaults do
    // replace the stored text.
    engine::PreferenceStore::Shared().SetString(kKey, R"({"sound":"loud"})");
    env.Restart();
    EXPECT_TRUE(setting().GetGameSound());
    EXPECT_EQ(Stored(), R"({"sound":true,"music":true})");
}
