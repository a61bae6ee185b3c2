#pragma once
// The player's run of days played in a row, by the full calendar date, under the key "LoginStreak": the
// present run, the longest run and the last day counted. The profile's own streak is the login reward's
// day, which starts again after day seven, so it cannot tell the longest run. Stored counts outside
// 0 .. Counter::kMax, a longest below the present run and a last day that is no date are repaired on
// load with a log line.
#include <string>

#include "base/GameSaveData.h"
#include "base/Singleton.h"
#include "engine/core/Clock.h"

struct DataLoginStreakSave {
    std::string lastDay;   // "YYYY-MM-DD", empty before the first day
    int current = 0;
    int longest = 0;
    bool operator==(const DataLoginStreakSave&) const = default;
};
TS_JSON_RECORD(DataLoginStreakSave, lastDay, current, longest)

class DataLoginStreak : public Singleton<DataLoginStreak> {
public:
    static constexpr const char* keyData = "LoginStreak";

    void Awake() override;
    // Counts `today` once: the day after the last one adds to the run, a later day starts a new run of
    // one, the same day or an earlier one (the clock was set back) changes nothing.
    void CountDay(const engine::Date& today);
    int Current() const { return dataSave_.current; }
    int Longest() const { return dataSave_.longest; }
    const DataLoginStreakSave& Data() const { return dataSave_; }

private:
    void Save();
    DataLoginStreakSave dataSave_;
};
