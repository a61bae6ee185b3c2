/*
 * Boots the whole game in a harness and checks the starting scene and the sizes of the loaded
 * level tables, then relaunches to prove that a second load does not add chapters to the first.
 */
#include <gtest/gtest.h>

#include "data/DataLevelCsv.h"
#include "support/GameHarness.h"

TEST(BootFlowTest, TheGameBootsToTheMainSceneWithEveryLayoutLoaded) {
    GameHarness game;
    EXPECT_TRUE(game.IsActive("Canvas"));
    auto dump = game.Dump();
    EXPECT_EQ(dump["scene"], "MainScene");
    ASSERT_NE(DataLevelCsv::Instance(), nullptr);
    EXPECT_EQ(DataLevelCsv::Instance()->normalLevelData.size(), 20u);
    for (const auto& chapter : DataLevelCsv::Instance()->normalLevelData) EXPECT_EQ(chapter.size(), 60u);
    for (const auto& chapter : DataLevelCsv::Instance()->dailyLevelData) EXPECT_GE(chapter.size(), 120u);
    game.Relaunch();
    EXPECT_EQ(DataLevelCsv::Instance()->normalLevelData.size(), 20u);   // nothing doubled on a relaunch
}
