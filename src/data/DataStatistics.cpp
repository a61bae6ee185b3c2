/*
 * Counts games started and won and saves the record after each change. Awake mends stored counts
 * through Counter and backs the record up before overwriting it; without a usable record it writes
 * a fresh one.
 */
#include "data/DataStatistics.h"

#include "data/Counter.h"
#include "engine/core/Log.h"

void DataStatistics::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<DataStatisticsSave>(keyData, &error);
    if (!stored && !error.empty()) engine::Log::Error("InitData exception = " + error);
    if (stored) {
        dataSave = *stored;
        bool repaired = Counter::Repair(dataSave.playtimes, "DataStatistics", "playtimes");
        repaired |= Counter::Repair(dataSave.wintimes, "DataStatistics", "wintimes");
        if (repaired) {
            GameSaveData::Instance()->KeepBackup(keyData, "was repaired");
            Save();
        }
        return;
    }
    dataSave = DataStatisticsSave();
    Save();
}

void DataStatistics::Save() { GameSaveData::Instance()->Save(keyData, dataSave); }

// IsFirstPlay tests for a count of 0, so it has to be asked before this call.
void DataStatistics::StartBattle(const std::string& /*modename*/) {
    engine::Log::Info("StartBattle playtimes: " + std::to_string(dataSave.playtimes));
    dataSave.playtimes = Counter::Add(dataSave.playtimes, 1);
    Save();
}

// IsFirstWin tests for a count of 1, so it has to be asked after this call.
void DataStatistics::WinBattle(const std::string& /*modename*/) {
    dataSave.wintimes = Counter::Add(dataSave.wintimes, 1);
    Save();
}

void DataStatistics::SetRated() {
    dataSave.isRated = true;
    Save();
}
