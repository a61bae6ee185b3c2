/*
 * Keeps one best time per layout in a plain list, in the order the layouts were first stored.
 * Awake loads the list and has Repair enforce its rules: fit keys, times in range, no layout
 * twice. Offer applies the same rules to new times, so Best can stop at its first match. A new
 * best is saved at once.
 */
#include "data/DataMyLayouts.h"

#include <algorithm>
#include <map>

#include "data/DataBestTimes.h"
#include "engine/core/Log.h"

namespace {
std::string Shown(const std::string& key) { return "\"" + engine::Log::Outside(key, 100) + "\""; }
}  // namespace

void DataMyLayouts::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<DataMyLayoutsSave>(keyData, &error);
    if (!stored && !error.empty()) engine::Log::Error("MyLayouts: the stored record is unreadable (" + error + "), starting afresh");
    if (!stored) {
        dataSave_ = DataMyLayoutsSave();
        return;   // nothing is written until a first best time
    }
    dataSave_ = *stored;
    if (Repair()) {
        // The backup is taken before Save puts the repaired list under the same key.
        GameSaveData::Instance()->KeepBackup(keyData, "was repaired");
        Save();
    }
}

bool DataMyLayouts::IsLayoutKey(const std::string& key) {
    // The log's own escaping changes exactly the texts that hold a control character or broken UTF-8.
    return !key.empty() && key.size() <= kMaxKeyBytes && engine::Log::Outside(key, kMaxKeyBytes) == key;
}

// The first pass finds the fastest valid time for each key, the second rebuilds the list in its
// stored order. Erasing a key once it is written makes later entries for it drop out: A 50, B 70,
// A 40 becomes A 40, B 70.
bool DataMyLayouts::Repair() {
    std::map<std::string, int> kept;
    bool changed = false;
    for (const DataMyLayout& entry : dataSave_.times) {
        if (!IsLayoutKey(entry.layout)) {
            engine::Log::Warning("MyLayouts repair: " + Shown(entry.layout) + " names no layout, dropped");
            changed = true;
            continue;
        }
        if (entry.seconds < 1 || entry.seconds > DataBestTimes::kMaxSeconds) {
            engine::Log::Warning("MyLayouts repair: " + Shown(entry.layout) + " time " + std::to_string(entry.seconds) +
                                 " is outside 1 to " + std::to_string(DataBestTimes::kMaxSeconds) + ", dropped");
            changed = true;
            continue;
        }
        auto [it, inserted] = kept.emplace(entry.layout, entry.seconds);
        if (!inserted) {
            engine::Log::Warning("MyLayouts repair: " + Shown(entry.layout) + " is stored twice, the faster kept");
            it->second = std::min(it->second, entry.seconds);
            changed = true;
        }
    }
    // An untouched list is not rebuilt, and the false result spares Awake the backup and the
    // write.
    if (!changed) return false;
    DataMyLayoutsSave repaired;
    for (const DataMyLayout& entry : dataSave_.times)
        if (auto it = kept.find(entry.layout); it != kept.end()) {
            repaired.times.push_back({entry.layout, it->second});
            kept.erase(it);
        }
    dataSave_ = std::move(repaired);
    return true;
}

DataMyLayouts::Offered DataMyLayouts::Offer(const std::string& layoutKey, int seconds) {
    // Read before the checks, so that a refused time still reports the best one already held.
    const std::optional<int> before = Best(layoutKey);
    Offered result{before.value_or(0), false};
    if (!IsLayoutKey(layoutKey)) {
        engine::Log::Warning("MyLayouts: " + Shown(layoutKey) + " names no layout, the time is not kept");
        return result;
    }
    if (seconds < 1 || seconds > DataBestTimes::kMaxSeconds) {
        engine::Log::Warning("MyLayouts: a time of " + std::to_string(seconds) + " s on " + Shown(layoutKey) +
                             " is not kept");
        return result;
    }
    // With a best of 80, an offer of 80 or 90 returns {80, false}; 75 is stored and returns {75,
    // true}.
    if (before && *before <= seconds) return result;
    auto it = std::find_if(dataSave_.times.begin(), dataSave_.times.end(),
                           [&](const DataMyLayout& e) { return e.layout == layoutKey; });
    if (it == dataSave_.times.end())
        dataSave_.times.push_back({layoutKey, seconds});
    else
        it->seconds = seconds;
    Save();
    return {seconds, true};
}

std::optional<int> DataMyLayouts::Best(const std::string& layoutKey) const {
    for (const DataMyLayout& entry : dataSave_.times)
        if (entry.layout == layoutKey) return entry.seconds;
    return std::nullopt;
}

void DataMyLayouts::Save() { GameSaveData::Instance()->Save(keyData, dataSave_); }
