/*
 * Keeps the run of days in step with the calendar: Awake loads the record and mends it, CountDay
 * advances it and saves. Both leave the longest run no shorter than the present one.
 */
#include "data/DataLoginStreak.h"

#include "data/Counter.h"
#include "engine/core/Log.h"

void DataLoginStreak::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<DataLoginStreakSave>(keyData, &error);
    if (!stored && !error.empty()) engine::Log::Error("LoginStreak: the stored record is unreadable (" + error + "), starting afresh");
    dataSave_ = stored.value_or(DataLoginStreakSave());
    // With nothing stored there is nothing to mend, and the fresh record stays unwritten until a
    // day is counted.
    if (!stored) return;
    bool repaired = Counter::Repair(dataSave_.current, "LoginStreak", "current");
    // The |= always makes the call, so the second count is mended even when the first one already
    // was.
    repaired |= Counter::Repair(dataSave_.longest, "LoginStreak", "longest");
    if (dataSave_.longest < dataSave_.current) {
        engine::Log::Warning("LoginStreak repair: longest " + std::to_string(dataSave_.longest) + " is below current " +
                             std::to_string(dataSave_.current) + ", now " + std::to_string(dataSave_.current));
        dataSave_.longest = dataSave_.current;
        repaired = true;
    }
    if (!dataSave_.lastDay.empty() && !engine::Date::Parse(dataSave_.lastDay)) {
        engine::Log::Warning("LoginStreak repair: last day \"" + dataSave_.lastDay + "\" is no date, the present run starts again");
        // Without a valid day the run cannot be continued, but longest, already raised to current
        // above, survives.
        dataSave_.lastDay.clear();
        dataSave_.current = 0;
        repaired = true;
    }
    if (repaired) {
        GameSaveData::Instance()->KeepBackup(keyData, "was repaired");
        Save();
    }
}

void DataLoginStreak::CountDay(const engine::Date& today) {
    const auto last = engine::Date::Parse(dataSave_.lastDay);
    if (last && today <= *last) return;
    // With a run of 4 last counted on 2024-05-03, the 4th makes it 5 and the 6th makes it 1.
    dataSave_.current = last && last->AddDays(1) == today ? Counter::Add(dataSave_.current, 1) : 1;
    dataSave_.longest = std::max(dataSave_.longest, dataSave_.current);
    dataSave_.lastDay = today.ToString();
    Save();
}

void DataLoginStreak::Save() { GameSaveData::Instance()->Save(keyData, dataSave_); }
