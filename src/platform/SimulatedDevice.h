#pragma once
// The simulated phone (`--device android-sim`): a phone for the game, with simulated services (the online
// configuration, the ad networks, the analytics recorded to the device folder, the installed apps) and the
// "sim ..." script commands and the "device" section of the dump.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Device.h"

namespace platform {

class SimOnlineConfig;
class DeviceAnalytics;
class ListedInstalledApps;

class SimulatedDevice : public Device {
public:
    static constexpr const char* kAnalyticsFile = "device/analytics.jsonl";

    ~SimulatedDevice() override;
    std::string Name() const override { return "android-sim"; }
    bool IsPhone() const override { return true; }

    // Installs the services of `options`; false with `error` when the installed-apps file cannot be read.
    bool Install(const DeviceOptions& options, std::string* error);

    // The installed device, null when it is not this one.
    static SimulatedDevice* Active();

    SimOnlineConfig* config() const { return config_; }
    DeviceAnalytics* analytics() const { return analytics_; }
    ListedInstalledApps* apps() const { return apps_; }
    // Every service call in order ("analytics.init", "config.getInstance", ...).
    const std::vector<std::string>& serviceCalls() const { return serviceCalls_; }
    void RecordCall(const std::string& call) { serviceCalls_.push_back(call); }

    nlohmann::ordered_json Dump() const;
    // A "sim" script command (the words after "sim"); returns an error text, empty on success.
    std::string Command(const std::string& args);

private:
    SimOnlineConfig* config_ = nullptr;      // owned by OnlineConfig's slot
    DeviceAnalytics* analytics_ = nullptr;   // owned by Analytics' slot
    ListedInstalledApps* apps_ = nullptr;    // owned by InstalledApps' slot
    std::vector<std::string> serviceCalls_;
};

}  // namespace platform
