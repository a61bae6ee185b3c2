#pragma once
// The player's progress on the other desktop games' layouts (LayoutLibrary), under the key "MyLayouts",
// apart from the chapters' records: they count no stars and are not levels. Each entry is a layout's
// library key (a file's stem, or "stem/scorename" for a map) with its best time in whole seconds. A stored
// entry whose key is not fit to be one, or whose time is outside 1 .. DataBestTimes::kMaxSeconds, is
// dropped on load with a log line; of two entries for one layout the faster stays.
#include <optional>
#include <string>
#include <vector>

#include "app/GameSaveData.h"
#include "app/Singleton.h"

struct DataMyLayout {
    std::string layout;
    int seconds = 0;
    bool operator==(const DataMyLayout&) const = default;
};
TS_JSON_RECORD(DataMyLayout, layout, seconds)

struct DataMyLayoutsSave {
    std::vector<DataMyLayout> times;
    bool operator==(const DataMyLayoutsSave&) const = default;
};
TS_JSON_RECORD(DataMyLayoutsSave, times)

class DataMyLayouts : public Singleton<DataMyLayouts> {
public:
    static constexpr const char* keyData = "MyLayouts";
    static constexpr std::size_t kMaxKeyBytes = 300;

    struct Offered {
        int best = 0;          // the best time after the offer; 0 while the layout has none
        bool isNewBest = false;
    };

    void Awake() override;

    // 1 to kMaxKeyBytes bytes of valid UTF-8 without control characters.
    static bool IsLayoutKey(const std::string& key);

    // A won board's time: kept when it is the first or faster than the best (a tie is no new best). A
    // time outside 1 .. DataBestTimes::kMaxSeconds or a key not fit to be one changes nothing.
    Offered Offer(const std::string& layoutKey, int seconds);
    std::optional<int> Best(const std::string& layoutKey) const;
    const DataMyLayoutsSave& Data() const { return dataSave_; }

private:
    void Save();
    // Drops what is not a layout's time; true when something changed.
    bool Repair();
    DataMyLayoutsSave dataSave_;
};
