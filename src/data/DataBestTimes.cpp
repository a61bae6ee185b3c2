/*
 * Keeps one best time per level in a list that is loaded once, checked, and written back after
 * each change. Awake loads the record and has Repair drop or merge bad entries before other
 * methods use it. Offer is the way a new time gets in: it applies the same key and range checks as
 * Repair, so what is saved passes the next load unchanged. LevelKey builds keys and IsLevelKey
 * accepts the same form.
 */
#include "data/DataBestTimes.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/Log.h"

namespace {
// "<number>" with nothing else, within 1 .. max.
std::optional<int> Number(const std::string& text, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parse must use up the whole text, so "12x" fails, and a number too large for an int
    // fails through ec. A leading zero is refused so that a level has one spelling: "07" would
    // otherwise be a second key for level 7.
    if (ec != std::errc() || ptr != end || text.empty() || text[0] == '0' || value < 1 || value > max) return std::nullopt;
    return value;
}
}  // namespace

void DataBestTimes::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<DataBestTimesSave>(keyData, &error);
    // An error text means a record exists but could not be read; without one there is simply no
    // record yet, which is normal and not logged.
    if (!stored && !error.empty()) engine::Log::Error("BestTimes: the stored record is unreadable (" + error + "), starting afresh");
    if (!stored) {
        dataSave_ = DataBestTimesSave();
        return;   // nothing is written until a first best time
    }
    dataSave_ = *stored;
    if (Repair()) {
        // The backup comes before Save, while the stored record is still the one from before the
        // repair.
        GameSaveData::Instance()->KeepBackup(keyData, "was repaired");
        Save();
    }
}

bool DataBestTimes::Repair() {
    std::map<std::string, int> kept;
    bool changed = false;
    for (const DataBestTime& entry : dataSave_.times) {
        if (!IsLevelKey(entry.level)) {
            engine::Log::Warning("BestTimes repair: \"" + entry.level + "\" names no level, dropped");
            changed = true;
            continue;
        }
        if (entry.seconds < 1 || entry.seconds > kMaxSeconds) {
            engine::Log::Warning("BestTimes repair: " + entry.level + " time " + std::to_string(entry.seconds) +
                                 " is outside 1 to " + std::to_string(kMaxSeconds) + ", dropped");
            changed = true;
            continue;
        }
        // emplace leaves an existing entry alone, so a second time for a level shows up as not
        // inserted and is merged by taking the smaller.
        auto [it, inserted] = kept.emplace(entry.level, entry.seconds);
        if (!inserted) {
            engine::Log::Warning("BestTimes repair: " + entry.level + " is stored twice, the faster kept");
            it->second = std::min(it->second, entry.seconds);
            changed = true;
        }
    }
    if (!changed) return false;
    DataBestTimesSave repaired;
    // The map is sorted by key, so a second pass over the old list keeps the stored order. Erasing
    // each key once used drops later duplicates: A 50, B 40, A 30 becomes A 30, B 40.
    for (const DataBestTime& entry : dataSave_.times)
        if (auto it = kept.find(entry.level); it != kept.end()) {
            repaired.times.push_back({entry.level, it->second});
            kept.erase(it);
        }
    dataSave_ = std::move(repaired);
    return true;
}

std::string DataBestTimes::LevelKey(Define::GameMode kind, int mode, int level) {
    if (level < 1 || level > kMaxLevel) return "";
    if (kind == Define::GameMode::daily) {
        if (mode < 1 || mode > kDailyDifficulties) return "";
        return "daily-" + std::to_string(mode) + "-" + std::to_string(level);
    }
    // Game modes other than normal and daily get an empty key, which Offer then refuses.
    if (kind != Define::GameMode::normal || mode < 1 || mode > kMaxModes) return "";
    return "normal-" + std::to_string(mode) + "-" + std::to_string(level);
}

// Splits at the first two dashes: "daily-2-15" gives daily, 2 and 15. A further dash stays in the
// last part and makes Number fail.
bool DataBestTimes::IsLevelKey(const std::string& key) {
    const size_t first = key.find('-');
    const size_t second = first == std::string::npos ? first : key.find('-', first + 1);
    if (second == std::string::npos) return false;
    const std::string kind = key.substr(0, first);
    if (kind != "normal" && kind != "daily") return false;
    auto mode = Number(key.substr(first + 1, second - first - 1), kind == "daily" ? kDailyDifficulties : kMaxModes);
    auto level = Number(key.substr(second + 1), kMaxLevel);
    return mode && level;
}

DataBestTimes::Offered DataBestTimes::Offer(const std::string& levelKey, int seconds) {
    const std::optional<int> before = Best(levelKey);
    // Filled in before the checks, so that a refused or slower offer still reports the standing
    // best, or 0 when there is none.
    Offered result{before.value_or(0), false};
    if (!IsLevelKey(levelKey)) {
        engine::Log::Warning("BestTimes: \"" + levelKey + "\" names no level, the time is not kept");
        return result;
    }
    if (seconds < 1 || seconds > kMaxSeconds) {
        engine::Log::Warning("BestTimes: a time of " + std::to_string(seconds) + " s on " + levelKey + " is not kept");
        return result;
    }
    if (before && *before <= seconds) return result;
    auto it = std::find_if(dataSave_.times.begin(), dataSave_.times.end(), [&](const DataBestTime& e) { return e.level == levelKey; });
    if (it == dataSave_.times.end())
        dataSave_.times.push_back({levelKey, seconds});
    else
        it->seconds = seconds;
    Save();
    return {seconds, true};
}

std::optional<int> DataBestTimes::Best(const std::string& levelKey) const {
    for (const DataBestTime& entry : dataSave_.times)
        if (entry.level == levelKey) return entry.seconds;
    return std::nullopt;
}

std::vector<DataBestTime> DataBestTimes::Fastest() const {
    std::vector<DataBestTime> list = dataSave_.times;
    std::sort(list.begin(), list.end(), [](const DataBestTime& a, const DataBestTime& b) {
        // Ties compare keys as text, so "normal-1-10" comes before "normal-1-2". The order is the
        // same on every call, as a level appears once.
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.level < b.level;
    });
    return list;
}

std::string DataBestTimes::FormatTime(int seconds) {
    seconds = std::max(seconds, 0);
    // 3725 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 1:02:05. Under an hour the
    // minutes are not padded: 151 s is 2:31. Negative input shows as 0:00.
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
    return std::to_string(m) + ":" + two(s);
}

void DataBestTimes::Save() { GameSaveData::Instance()->Save(keyData, dataSave_); }
