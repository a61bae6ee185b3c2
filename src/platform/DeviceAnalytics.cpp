/*
 * Each call takes three steps: the callback hears its method name, the file gets one JSON line,
 * and the list in memory takes it last because it is moved there.
 */
#include "platform/DeviceAnalytics.h"


#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace platform {

DeviceAnalytics::DeviceAnalytics(std::filesystem::path file, std::function<void(const std::string&)> onCall)
    : file_(std::move(file)), onCall_(std::move(onCall)) {
    engine::DataFile::MakeFolder(file_.parent_path());
}

void DeviceAnalytics::Add(Call call) {
    if (onCall_) onCall_("analytics." + call.method);
    nlohmann::ordered_json line;
    line["method"] = call.method;
    line["key"] = call.key;
    line["value"] = call.value;
    std::string why;
    // Invalid UTF-8 is replaced instead of throwing. After a failure later calls still try to
    // write, but warn no more.
    if (!engine::DataFile::Append(file_, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n', &why) &&
        !warned_) {
        warned_ = true;
        engine::Log::Warning("DeviceAnalytics: cannot write " + file_.string() + " (" + why + ")");
    }
    RecordingAnalytics::Add(std::move(call));
}

}  // namespace platform
