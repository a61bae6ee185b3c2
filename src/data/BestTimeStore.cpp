/*
 * Keeps the best times in memory, one entry per key, and writes the whole list back after a
 * change. Times come in by two ways, Load with Repair for the stored record and Offer for a won
 * board, and both apply the same key and range checks. Load has to run before the first Offer,
 * because Save writes just what is in memory and would replace the stored times with the new one
 * alone.
 */
#include "data/BestTimeStore.h"

#include <algorithm>
#include <map>

#include "data/RepairLog.h"
#include "engine/core/Log.h"

namespace {
constexpr std::size_t kShownKeyChars = 100;
}  // namespace

std::string BestTimeStore::Shown(const std::string& key) {
    return "\"" + engine::Log::Outside(key, kShownKeyChars) + "\"";
}

void BestTimeStore::Load() {
    // Emptied first, so that a missing or unreadable record leaves no times from an earlier load.
    entries_.clear();
    std::string error;
    auto stored = GameSaveData::Instance()->Load<BestTimeList>(kind_.record, &error);
    if (!stored && !error.empty())
        engine::Log::Error(std::string(kind_.record) + ": the stored record is unreadable (" + error + "), starting afresh");
    if (stored) Repair(*stored);   // nothing is written until a first best time
}

// Rebuilds the list from the sound entries and gathers the complaints in one log; a record without
// complaints is not written back.
void BestTimeStore::Repair(const BestTimeList& stored) {
    RepairLog log(std::string(kind_.record) + " repair", "entries dropped or merged");
    const std::string range = " is outside 1 to " + std::to_string(kMaxSeconds) + ", dropped";
    std::map<std::string, std::size_t> place;   // key -> its entry in entries_
    for (const GameSaveData::Json& entry : stored.times) {
        const auto key = entry.find(kind_.member);   // end() too when the entry is no object
        if (key == entry.end() || !key->is_string()) {
            // The replace handler lets dump put a substitute for invalid UTF-8 instead of
            // throwing.
            log.Add("an entry without a " + std::string(kind_.member) + " key (" +
                    engine::Log::Outside(entry.dump(-1, ' ', false, GameSaveData::Json::error_handler_t::replace), 60) +
                    "), dropped");
            continue;
        }
        const std::string name = key->get<std::string>();
        if (!kind_.isStoredKey(name)) {
            log.Add(Shown(name) + " names no " + kind_.member + ", dropped");
            continue;
        }
        // 0 is outside the range, so an entry without a time is dropped by the same check as a bad
        // one.
        int seconds = 0;
        const auto time = entry.find("seconds");
        try {
            if (time != entry.end()) ts_json::Read(*time, seconds);
        } catch (const std::exception&) {
            seconds = 0;   // a time that is no whole number is as damaged as one out of range
        }
        if (seconds < 1 || seconds > kMaxSeconds) {
            log.Add(Shown(name) + " time " + (time == entry.end() ? std::string("none") : engine::Log::Outside(time->dump(), 30)) + range);
            continue;
        }
        // emplace leaves an existing key's index alone, so a repeated key leads back to its first
        // entry: 50 and then 42 leave one entry, in the first one's place, with 42.
        auto [it, inserted] = place.emplace(name, entries_.size());
        if (inserted) {
            entries_.push_back({name, seconds});
        } else {
            log.Add(Shown(name) + " is stored twice, the faster kept");
            entries_[it->second].seconds = std::min(entries_[it->second].seconds, seconds);
        }
    }
    if (!log.Any()) return;
    log.Warn();
    GameSaveData::Instance()->KeepBackup(kind_.record, "was repaired");
    Save();
}

BestTimeStore::Offered BestTimeStore::Offer(const std::string& key, int seconds) {
    const std::optional<int> before = Best(key);
    // Every refusal answers with the standing best, or 0 when the key has none. With a best of 50,
    // an offer of 50 returns {50, false} and one of 42 returns {42, true}.
    const Offered unchanged{before.value_or(0), false};
    const std::string record = kind_.record;
    if (!kind_.isStoredKey(key)) {
        engine::Log::Warning(record + ": " + Shown(key) + " names no " + kind_.member + ", the time is not kept");
        return unchanged;
    }
    if (seconds < 1 || seconds > kMaxSeconds) {
        engine::Log::Warning(record + ": a time of " + std::to_string(seconds) + " s on " + Shown(key) + " is not kept");
        return unchanged;
    }
    if (before && *before <= seconds) return unchanged;
    // A faster time is written into the existing entry, which keeps keys unique and their order
    // unchanged.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const BestTime& e) { return e.key == key; });
    if (it == entries_.end())
        entries_.push_back({key, seconds});
    else
        it->seconds = seconds;
    Save();
    return {seconds, true};
}

std::optional<int> BestTimeStore::Best(const std::string& key) const {
    for (const BestTime& entry : entries_)
        if (entry.key == key) return entry.seconds;
    return std::nullopt;
}

// The member names written here must match those Repair looks up, or the next Load would drop the
// entries.
void BestTimeStore::Save() {
    BestTimeList list;
    for (const BestTime& entry : entries_)
        list.times.push_back(GameSaveData::Json{{kind_.member, entry.key}, {"seconds", entry.seconds}});
    GameSaveData::Instance()->Save(kind_.record, list);
}
