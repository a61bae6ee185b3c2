/*
 * Keeps the alarms in a vector sorted by unique id and mirrors it in a JSON file: the constructor
 * reads the file, and each later change rewrites it whole. Nothing is posted from here. An alarm
 * counts as fired once the device's clock reaches its due time, and it stays listed until it is
 * cleaned or replaced.
 */
#include "platform/DeviceNotificationPlugin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Clock.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "platform/WallClock.h"

namespace platform {

namespace {
using Json = nlohmann::ordered_json;

// Fills `alarm` from one JSON object; false when a field is missing, has the wrong type or is out
// of range, while extra fields are ignored. After false `alarm` may be half filled and must not be
// used.
bool ReadAlarm(const Json& item, DeviceNotificationPlugin::Alarm& alarm) {
    if (!item.is_object()) return false;
    auto integer = [&](const char* name, long long lo, long long hi, long long& out) {
        auto it = item.find(name);
        if (it == item.end() || !it->is_number_integer()) return false;
        out = it->get<long long>();
        return out >= lo && out <= hi;
    };
    auto text = [&](const char* name, std::string& out) {
        auto it = item.find(name);
        if (it == item.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // Read wide and range-checked first, so the casts to 32 bits below lose nothing.
    long long id = 0, delay = 0;
    constexpr long long kMin32 = INT32_MIN, kMax32 = INT32_MAX;
    if (!integer("id", kMin32, kMax32, id) || !integer("delay", kMin32, kMax32, delay)) return false;
    if (!text("ticker", alarm.ticker) || !text("title", alarm.title) || !text("content", alarm.content)) return false;
    if (!integer("scheduled", LLONG_MIN, LLONG_MAX, alarm.scheduled) || !integer("due", LLONG_MIN, LLONG_MAX, alarm.due))
        return false;
    alarm.id = static_cast<std::int32_t>(id);
    alarm.delay = static_cast<std::int32_t>(delay);
    return true;
}

Json WriteAlarm(const DeviceNotificationPlugin::Alarm& a) {
    return Json{{"id", a.id},           {"ticker", a.ticker}, {"title", a.title},
                {"content", a.content}, {"delay", a.delay},   {"scheduled", a.scheduled},
                {"due", a.due}};
}
}  // namespace

DeviceNotificationPlugin::DeviceNotificationPlugin(std::filesystem::path file)
    : file_(std::move(file)) {
    Load();
}

long long DeviceNotificationPlugin::NowUnix() {
    // The engine's Unix time, moved by as much as the device's wall clock differs from the engine's.
    const double shift = WallClock::SecondsBetween(engine::Clock::Now(), WallClock::Now());
    // Rounded to the nearest second: a shift of 3599.6 adds 3600, where a cast would add 3599.
    return engine::Clock::UnixTime() + std::llround(shift);
}

// The pointer leads into `alarms_`, so it holds only until the next StartAlarm or CleanAlarm.
const DeviceNotificationPlugin::Alarm* DeviceNotificationPlugin::Find(std::int32_t id) const {
    for (const Alarm& a : alarms_)
        if (a.id == id) return &a;
    return nullptr;
}

void DeviceNotificationPlugin::StartAlarm(std::int32_t id, const std::string& ticker, const std::string& title,
                                          const std::string& content, std::int32_t delaySeconds) {
    const long long now = NowUnix();
    // The due time is summed in 64 bits: at time 1000 a delay of 60 makes it 1060.
    Alarm alarm{id, ticker, title, content, delaySeconds, now, now + delaySeconds};
    // The old alarm goes before the insertion, which keeps ids unique. With ids 1, 3 and 7,
    // starting 3 again leaves 1 and 7, and lower_bound then finds the place before 7.
    std::erase_if(alarms_, [id](const Alarm& a) { return a.id == id; });
    alarms_.insert(std::lower_bound(alarms_.begin(), alarms_.end(), id,
                                    [](const Alarm& a, std::int32_t v) { return a.id < v; }),
                   std::move(alarm));
    Store();
}

void DeviceNotificationPlugin::CleanAlarm(std::int32_t id) {
    // An unknown id leaves the file unwritten.
    if (std::erase_if(alarms_, [id](const Alarm& a) { return a.id == id; }) > 0) Store();
}

void DeviceNotificationPlugin::Load() {
    std::error_code ec;
    // A missing file is no damage: the list stays empty and nothing is logged.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string reason;
    const auto size = std::filesystem::file_size(file_, ec);
    Json doc;
    if (ec) {
        reason = "cannot be sized: " + ec.message();
    } else if (size > kMaxFileBytes) {
        reason = "is over " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        std::ifstream in(file_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that did not open has its fail flag set without the end flag. Parsing runs with
        // exceptions off, so bad text, empty text included, gives a discarded value instead of a
        // throw.
        if (!in && !in.eof()) reason = "cannot be read";
        else doc = Json::parse(text, nullptr, false);
        if (reason.empty() && doc.is_discarded()) reason = "is not JSON";
        else if (reason.empty() && !doc.is_array()) reason = "is not a JSON array";
    }
    // Gathered apart from `alarms_`, because one malformed or repeated alarm rejects the whole
    // file, including the good ones read before it.
    std::vector<Alarm> loaded;
    if (reason.empty())
        for (const Json& item : doc) {
            Alarm alarm;
            if (!ReadAlarm(item, alarm) || std::any_of(loaded.begin(), loaded.end(), [&](const Alarm& a) { return a.id == alarm.id; })) {
                reason = "holds an alarm that is malformed or repeated";
                break;
            }
            // The game schedules alarms by their own ids and delays of its reminders, all 0 or more.
            if (alarm.id < 0 || alarm.delay < 0) {
                engine::Log::Warning("DeviceNotificationPlugin: alarm " + std::to_string(alarm.id) + " in " + file_.string() +
                                     (alarm.id < 0 ? " has a negative id" : " has the negative delay " + std::to_string(alarm.delay)) +
                                     "; dropped");
                // Only this alarm is skipped; its entry remains in the file until the next Store
                // rewrites it.
                continue;
            }
            loaded.push_back(std::move(alarm));
        }
    if (reason.empty()) {
        // The file may list alarms in any order, but the binary search in StartAlarm needs them
        // sorted by id.
        std::sort(loaded.begin(), loaded.end(), [](const Alarm& a, const Alarm& b) { return a.id < b.id; });
        alarms_ = std::move(loaded);
        return;
    }
    // Kept for a look afterwards; the plug-in starts with no alarms.
    std::filesystem::path backup = file_;
    // The time in the name keeps backups made in different seconds apart.
    backup += ".corrupt-" + std::to_string(engine::Clock::UnixTime());
    // If the rename fails, the damaged file stays in place until a later Store replaces it.
    std::filesystem::rename(file_, backup, ec);
    engine::Log::Warning("DeviceNotificationPlugin: " + file_.string() + " " + reason +
                         (ec ? "; could not be set aside: " + ec.message() : "; set aside as " + backup.string()) +
                         "; starting with no alarms");
}

void DeviceNotificationPlugin::Store() {
    Json doc = Json::array();
    for (const Alarm& a : alarms_) doc.push_back(WriteAlarm(a));
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    engine::DataFile::MakeFolder(file_.parent_path());
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
    bool ok = engine::DataFile::Replace(file_, doc.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
    if (!ok) {
        // Later changes still try to write; only the warning is held to one.
        if (!warned_) {
            warned_ = true;
            engine::Log::Warning("DeviceNotificationPlugin: cannot write " + file_.string() +
                                 "; the alarms are kept for this run only");
        }
    }
}

Json DeviceNotificationPlugin::Dump() const {
    const long long now = NowUnix();
    Json list = Json::array();
    for (const Alarm& a : alarms_) {
        Json item = WriteAlarm(a);
        // An alarm due at exactly this second already counts as fired.
        item["fired"] = a.due <= now;
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace platform
