/*
 * Keeps the one current device and swaps it together with its services. Install first puts
 * everything back to the desktop state; for the simulated phone it then fills the slot and lets
 * that device set itself up, falling back to the desktop on failure.
 */
#include "platform/Device.h"

#include <optional>
#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/io/SystemUrl.h"
#include "engine/Application.h"
#include "platform/AdNetworkClient.h"
#include "platform/Analytics.h"
#include "platform/InstalledApps.h"
#include "platform/OnlineConfig.h"
#include "platform/SimAdNetwork.h"
#include "platform/SimulatedDevice.h"
#include "platform/WallClock.h"

namespace platform {

namespace {
std::unique_ptr<Device>& Slot() {
    static std::unique_ptr<Device> device = std::make_unique<DesktopDevice>();
    return device;
}

// Reads one or two digits, with no sign or space, as a number up to `max`; "59" gives 5, then 5 *
// 10 + 9 = 59.
std::optional<int> Number(const std::string& text, int max) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n <= max ? std::optional<int>(n) : std::nullopt;
}

// Runs on each Install. The lambdas capture nothing and look the device up when called, so they
// follow a replaced device.
void RegisterScripting() {
    engine::ScriptRunner::AddCommand("sim", [](engine::ScriptRunner&, const std::string& args) -> std::string {
        SimulatedDevice* device = SimulatedDevice::Active();
        if (!device) return "sim: the simulated device is not running (use --device android-sim)";
        return device->Command(args);
    });
    engine::ScriptRunner::AddCommand("clock", [](engine::ScriptRunner&, const std::string& args) -> std::string {
        if (args.size() != 8 || args[2] != ':' || args[5] != ':') return "usage: clock HH:MM:SS";
        auto h = Number(args.substr(0, 2), 23), m = Number(args.substr(3, 2), 59), s = Number(args.substr(6, 2), 59);
        if (!h || !m || !s) return "usage: clock HH:MM:SS";
        WallClock::SetTimeOfDay(*h, *m, *s);
        return {};
    });
    engine::ScriptRunner::AddCommand("later", [](engine::ScriptRunner&, const std::string& args) -> std::string {
        std::istringstream in(args);
        double minutes;
        // Only white space may follow the number: "5 " passes, "5x" gets the usage text.
        if (!(in >> minutes) || !(in >> std::ws).eof() || minutes < 0 || minutes > 1e7) return "usage: later MINUTES";
        WallClock::Later(minutes);
        return {};
    });
    engine::ScriptRunner::AddDumpSection("device", [] {
        if (SimulatedDevice* device = SimulatedDevice::Active()) return device->Dump();
        nlohmann::ordered_json out;
        out["name"] = Device::Current().Name();
        out["phone"] = false;
        out["background"] = engine::Application::movedToBackgroundCount();
        return out;
    });
}
}  // namespace

Device& Device::Current() { return *Slot(); }

bool Device::Install(const DeviceOptions& options, std::string* error) {
    RegisterScripting();
    OnlineConfig::SetCurrent(nullptr);
    Analytics::SetCurrent(nullptr);
    InstalledApps::SetCurrent(nullptr);
    AdNetworkClient::SetFactory({});
    SimAdNetwork::Instance().Reset(options.simAdDelay);
    WallClock::Reset();
    Slot() = std::make_unique<DesktopDevice>();
    if (!options.simulated()) return true;
    auto device = std::make_unique<SimulatedDevice>();
    SimulatedDevice* sim = device.get();
    // The slot is filled before the device's own Install runs, so Current already answers the new
    // device during it; `sim` stays valid because the slot owns it.
    Slot() = std::move(device);
    if (!sim->Install(options, error)) {
        // Default options name the desktop, so this nested call ends before the simulated branch.
        // It destroys `sim` and leaves `error` as the failed install set it.
        Install(DeviceOptions{});
        return false;
    }
    return true;
}

}  // namespace platform
