#pragma once
// One record of best times, the same for the chapters' levels (DataBestTimes, "BestTimes") and for the
// layout files (DataMyLayouts, "MyLayouts"): a list of entries, each a key and a time in whole seconds,
// stored as {"times":[{"<member>":KEY,"seconds":N},...]} in the order the keys were first won. Its owner
// names the record, the member that holds the key and which stored keys are sound; the rest is this
// class's: reading and repairing the record, offering a won board's time, and the best of a key.
#include <optional>
#include <string>
#include <vector>

#include "base/GameSaveData.h"

struct BestTime {
    std::string key;
    int seconds = 0;
    bool operator==(const BestTime&) const = default;
};

// The stored shape: the entries are read one by one, so that a damaged entry costs that entry only.
struct BestTimeList {
    std::vector<GameSaveData::Json> times;
};
TS_JSON_RECORD(BestTimeList, times)

class BestTimeStore {
public:
    // Ninety-nine hours: longer than any board is played; a stored time beyond it is damage.
    static constexpr int kMaxSeconds = 99 * 3600;

    struct Kind {
        const char* record;                        // the save key; it also starts the log lines
        const char* member;                        // the entry's member holding the key, and what it names
        bool (*isStoredKey)(const std::string&);   // a key as it may stand in the record
    };
    struct Offered {
        int best = 0;          // the best time after the offer; 0 while the key has none
        bool isNewBest = false;
    };

    explicit BestTimeStore(Kind kind) : kind_(kind) {}

    // Reads the record. An entry that is no object, whose key is not sound or whose time is outside
    // 1 .. kMaxSeconds is dropped, and of two entries for one key the faster stays; such a repair is
    // one log line, and the record is backed up before it is written again. A record that is not a
    // list of times at all is set aside by the save store; the times then start afresh.
    void Load();

    // A won board's time: kept when it is the first or faster than the best (a tie is no new best). A
    // time outside 1 .. kMaxSeconds or a key that is not sound changes nothing, with a log line.
    Offered Offer(const std::string& key, int seconds);
    std::optional<int> Best(const std::string& key) const;
    const std::vector<BestTime>& Entries() const { return entries_; }

    // A key as a log line shows it: quoted, escaped, bounded.
    static std::string Shown(const std::string& key);

private:
    void Repair(const BestTimeList& stored);
    void Save();
    Kind kind_;
    std::vector<BestTime> entries_;
};
