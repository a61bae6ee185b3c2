#pragma once
// The whole game, headless, with the ad manager stood in for, driven through its screens as a player
// does. Helpers read the profile and progress and set up stars.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/GameSaveData.h"
#include "controller/UIControl.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "support/GameHarness.h"
#include "support/StandInAdSdk.h"

struct ScreenFlow : ::testing::Test {
    static constexpr double kSettle = 1.0;   // long enough for any opening or closing animation

    std::unique_ptr<GameHarness> game;
    engine::LogCapture log;

    // Boots on `date`; `beforeBoot` runs in the fresh world (to store records the game then reads).
    void Boot(engine::Date date = {2026, 12, 23}, std::function<void()> beforeBoot = {}) {
        game.reset();   // one world at a time
        game = std::make_unique<GameHarness>(
            [beforeBoot] {
                StandInAdSdk::Install();
                if (beforeBoot) beforeBoot();
            },
            date);
    }
    // Boots and collects the first day's login reward, leaving the home screen alone on the canvas.
    void BootToHome(engine::Date date = {2026, 12, 23}, std::function<void()> beforeBoot = {}) {
        Boot(date, std::move(beforeBoot));
        Settle();
        if (Shown("Canvas/UITipDailyLogin")) {
            Tap("Canvas/UITipDailyLogin/Panel/OK");
            Settle();
        }
        ASSERT_TRUE(Shown("Canvas/UIHome"));
    }

    void Settle(double seconds = kSettle) { game->Advance(seconds); }
    void Step(int frames = 1) { game->Step(frames); }
    void Tap(const std::string& path) { game->Tap(path); }
    void Back() { game->Back(); }
    bool Shown(const std::string& path) const { return game->IsActive(path); }

    static StandInAdSdk& Ads() { return *StandInAdSdk::Current(); }
    static UIControl& Control() { return *UIControl::gUIControl.get(); }
    static DataGameUserSave& User() { return DataGameUser::Instance()->GetDataGameUser(); }
    static DataGameProgress& Progress() { return *DataGameProgress::Instance(); }
    nlohmann::ordered_json Screens() const { return game->Dump()["screens"]; }

    // Finishes the first `count` levels of the named mode (the rest stay as they are).
    static void FinishLevels(const std::string& mode, int count) {
        for (int level = 1; level <= count; ++level)
            Progress().SetGameModeLevelState(mode, level, Define::LevelState::isFinish);
    }
    // Makes the star total exactly `stars`, mode by mode from the first.
    static void SetStars(int stars) {
        for (DataGameModeSave* mode : Progress().GetAllDataGameModeList())
            for (DataGameLevelSave& level : mode->levels) {
                level.levelState = stars > 0 ? Define::LevelState::isFinish : Define::LevelState::unLock;
                if (stars > 0) --stars;
            }
        Progress().Save();
    }
    // A profile record stored before boot.
    static void StoreUser(const DataGameUserSave& user) { GameSaveData::Instance()->Save(DataGameUser::DataGameUserSaveName, user); }
};
