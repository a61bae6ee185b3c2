/*
 * Names levels by text keys, checks such keys, and prepares the times for display. LevelKey builds
 * a key and IsLevelKey is the test the store applies to stored and offered ones, so their kinds
 * and bounds must change together. The empty key LevelKey gives for bad numbers fails that test,
 * and a time offered under it is not kept.
 */
#include "data/DataBestTimes.h"
#include "engine/text/Language.h"

#include <algorithm>
#include <charconv>

namespace {
// "<number>" with nothing else, within 1 .. max.
std::optional<int> Number(const std::string& text, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Refusing a leading zero gives each level one spelling, so "normal-03-7" cannot stand beside
    // "normal-3-7". For "12x" parsing stops before the end, which is refused too.
    if (ec != std::errc() || ptr != end || text.empty() || text[0] == '0' || value < 1 || value > max) return std::nullopt;
    return value;
}
}  // namespace

std::string DataBestTimes::LevelKey(Define::GameMode kind, int mode, int level) {
    if (level < 1 || level > kMaxLevel) return "";
    if (kind == Define::GameMode::daily) {
        if (mode < 1 || mode > kDailyDifficulties) return "";
        return "daily-" + std::to_string(mode) + "-" + std::to_string(level);
    }
    if (kind != Define::GameMode::normal || mode < 1 || mode > kMaxModes) return "";
    return "normal-" + std::to_string(mode) + "-" + std::to_string(level);
}

bool DataBestTimes::IsLevelKey(const std::string& key) {
    const size_t first = key.find('-');
    // Without a first dash this is npos as well, so one test covers both. A third dash stays in
    // the level part, where Number rejects it.
    const size_t second = first == std::string::npos ? first : key.find('-', first + 1);
    if (second == std::string::npos) return false;
    const std::string kind = key.substr(0, first);
    if (kind != "normal" && kind != "daily") return false;
    auto mode = Number(key.substr(first + 1, second - first - 1), kind == "daily" ? kDailyDifficulties : kMaxModes);
    auto level = Number(key.substr(second + 1), kMaxLevel);
    return mode && level;
}

std::vector<DataBestTime> DataBestTimes::Fastest() const {
    std::vector<DataBestTime> list;
    for (const BestTime& entry : store_.Entries()) list.push_back({entry.key, entry.seconds});
    // Keys compare as text, so on equal times "normal-1-10" comes before "normal-1-2".
    std::sort(list.begin(), list.end(), [](const DataBestTime& a, const DataBestTime& b) {
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.level < b.level;
    });
    return list;
}

std::string DataBestTimes::FormatTime(int seconds) {
    seconds = std::max(seconds, 0);
    // 7384 gives 2 hours, 123 % 60 = 3 minutes and 4 seconds: "2:03:04".
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // In the language's digits (the same for most).
    if (h > 0) return engine::Language::Digits(std::to_string(h) + ":" + two(m) + ":" + two(s));
    return engine::Language::Digits(std::to_string(m) + ":" + two(s));
}
