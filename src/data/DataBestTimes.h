#pragma once
// The player's best time on each level, in whole seconds, under the key "BestTimes" (a BestTimeStore
// whose entries name their level in "level"). A level is named by LevelKey: "normal-<mode id>-<level>"
// for a level of a game mode, "daily-<difficulty>-<level>" for a daily board (difficulty 1 easy,
// 2 normal, 3 hard; level is the daily layout's number). A daily is named by its layout, not its date:
// the daily counter comes round to the same layouts again, and a time is only worth comparing on the
// same board. A stored entry that is not a level key, or whose time is outside 1 .. kMaxSeconds, is
// dropped on load; of two entries for one level the faster stays.
#include <optional>
#include <string>
#include <vector>

#include "base/Define.h"
#include "base/Singleton.h"
#include "data/BestTimeStore.h"

struct DataBestTime {
    std::string level;
    int seconds = 0;
    bool operator==(const DataBestTime&) const = default;
};

class DataBestTimes : public Singleton<DataBestTimes> {
public:
    static constexpr const char* keyData = "BestTimes";
    static constexpr int kMaxSeconds = BestTimeStore::kMaxSeconds;
    static constexpr int kMaxModes = 99;
    static constexpr int kMaxLevel = 999;
    static constexpr int kDailyDifficulties = 3;
    using Offered = BestTimeStore::Offered;

    void Awake() override { store_.Load(); }

    // The key of a level of a game mode or of a daily board; empty when the numbers name no level.
    static std::string LevelKey(Define::GameMode kind, int mode, int level);
    static bool IsLevelKey(const std::string& key);

    // A won board's time: kept when it is the first or faster than the best (a tie is no new best). A
    // time outside 1 .. kMaxSeconds or an unknown key changes nothing.
    Offered Offer(const std::string& levelKey, int seconds) { return store_.Offer(levelKey, seconds); }
    std::optional<int> Best(const std::string& levelKey) const { return store_.Best(levelKey); }
    // Every best time, fastest first (ties by key).
    std::vector<DataBestTime> Fastest() const;

    // "0:42", "2:31", "1:02:05".
    static std::string FormatTime(int seconds);

private:
    BestTimeStore store_{{keyData, "level", &IsLevelKey}};
};
