#include "platform/DeviceAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

DeviceAnalytics::DeviceAnalytics(std::filesystem::path file, std::function<void(const std::string&)> onCall)
    : file_(std::move(file)), onCall_(std::move(onCall)) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
}

void DeviceAnalytics::Add(Call call) {
    if (onCall_) onCall_("analytics." + call.method);
    nlohmann::ordered_json line;
    line["method"] = call.method;
    line["key"] = call.key;
    line["value"] = call.value;
    std::ofstream out(file_, std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out && !warned_) {
        warned_ = true;
        engine::Log::Warning("DeviceAnalytics: cannot write " + file_.string());
    }
    RecordingAnalytics::Add(std::move(call));
}

}  // namespace platform
