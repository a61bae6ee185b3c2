#pragma once
// The player's profile record: login and share days (days of the month), the login streak, hints,
// shuffles, the tile theme, the daily counter and the three daily tasks (empty until the first login).
#include <optional>

#include "data/DataGameLevelSave.h"

struct DataGameUserSave {
    int loginTime = 0;
    int shareTime = 0;
    int continuousLoginTimes = 0;
    int shareTimes = 0;
    int Hints = 5;
    int Shuffle = 0;
    int Theme = 1;
    int finishDailyTimes = 0;
    std::optional<DataGameLevelSave> dailyEasyTask;
    std::optional<DataGameLevelSave> dailyNormalTask;
    std::optional<DataGameLevelSave> dailyHardTask;

    DataGameUserSave() = default;   // for the JSON reader
    DataGameUserSave(int time, int hints, int shuffle) : loginTime(time), shareTime(time), Hints(hints), Shuffle(shuffle) {}
    bool operator==(const DataGameUserSave&) const = default;
};
TS_JSON_RECORD(DataGameUserSave, loginTime, shareTime, continuousLoginTimes, shareTimes, Hints, Shuffle, Theme,
               finishDailyTimes, dailyEasyTask, dailyNormalTask, dailyHardTask)
