#pragma once
// Play statistics: games started, games won, and whether the player has rated the game. One record in
// the save store; unreadable stored text is logged and replaced by a fresh record.
#include <string>

#include "base/GameSaveData.h"
#include "base/Singleton.h"

struct DataStatisticsSave {
    bool isRated = false;
    int playtimes = 0;
    int wintimes = 0;
    bool operator==(const DataStatisticsSave&) const = default;
};
TS_JSON_RECORD(DataStatisticsSave, isRated, playtimes, wintimes)

class DataStatistics : public Singleton<DataStatistics> {
public:
    static constexpr const char* keyData = "DataStatistics";

    DataStatisticsSave dataSave;

    void Awake() override;

    int playTimes() const { return dataSave.playtimes; }
    int winTimes() const { return dataSave.wintimes; }
    bool isRated() const { return dataSave.isRated; }

    // The mode name is not recorded.
    void StartBattle(const std::string& modename);
    void WinBattle(const std::string& modename);
    bool IsFirstPlay() const { return dataSave.playtimes == 0; }
    bool IsFirstWin() const { return dataSave.wintimes == 1; }
    void SetRated();

private:
    void Save();
};
