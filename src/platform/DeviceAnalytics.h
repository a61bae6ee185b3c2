#pragma once
// The simulated device's analytics: every call kept in order and appended as one JSON line to a file
// (the device folder in the data folder), so a run can be checked after it ended.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Analytics.h"

namespace platform {

class DeviceAnalytics : public RecordingAnalytics {
public:
    DeviceAnalytics(std::filesystem::path file, std::function<void(const std::string&)> onCall = {});
    void Add(Call call) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::function<void(const std::string&)> onCall_;
    bool warned_ = false;
};

}  // namespace platform
