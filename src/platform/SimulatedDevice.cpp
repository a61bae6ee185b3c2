/*
 * Stands in for a phone by installing simulated services and letting a script steer them. Install
 * builds the configuration, analytics and installed-apps objects, gives each to its service's slot
 * and keeps a plain pointer to it; it then points the ad client factory at the simulated clients
 * and makes this device the active one. Command changes those same objects from the words of a
 * script line, and Dump reads them back as JSON. The configuration and the analytics report their
 * calls through a callback that holds this device's address, so the device has to stay alive as
 * long as they may call it.
 */
#include "platform/SimulatedDevice.h"

#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/io/SystemUrl.h"
#include "platform/AdNetworkClient.h"
#include "platform/DeviceAnalytics.h"
#include "platform/InstalledApps.h"
#include "platform/SimAdClient.h"
#include "platform/SimAdNetwork.h"
#include "platform/SimOnlineConfig.h"

namespace platform {

namespace {
// Returned by reference so that Install and the destructor can write the pointer that Active
// reads. It is null until an Install succeeds.
SimulatedDevice*& ActiveSlot() {
    static SimulatedDevice* active = nullptr;
    return active;
}

// Takes one name per line, trimmed at both ends; a trailing carriage return goes too, so Windows
// line ends give the same names. Blank lines are skipped and duplicates kept. False means the file
// could not be opened: an empty file gives true and no names.
bool ReadNames(const std::string& file, std::vector<std::string>& names) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        names.push_back(line.substr(start));
    }
    return true;
}

// Cuts the first word off `rest` and returns it. Just one space after the word is dropped, so
// "title Hello  you" gives "title" and leaves "Hello  you" with its inner spacing. When no word is
// left, both are empty.
std::string FirstWord(std::string& rest) {
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos) {
        rest.clear();
        return {};
    }
    size_t end = rest.find(' ', start);
    std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return word;
}
}  // namespace

SimulatedDevice* SimulatedDevice::Active() { return ActiveSlot(); }

SimulatedDevice::~SimulatedDevice() {
    // A device installed later has taken the slot over and must keep it.
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

bool SimulatedDevice::Install(const DeviceOptions& options, std::string* error) {
    std::vector<std::string> names;
    // Read before anything is installed, so that a failure leaves the current services in place.
    // Without a file name the phone starts with no listed apps.
    if (!options.installedApps.empty() && !ReadNames(options.installedApps, names)) {
        if (error) *error = "cannot read the installed-apps file " + options.installedApps;
        return false;
    }
    auto record = [this](const std::string& call) { RecordCall(call); };
    auto config = std::make_unique<SimOnlineConfig>(options.remoteConfig, options.remoteConfigDelay, record);
    // The pointer is taken before the move, which leaves the unique_ptr empty; the two services
    // below do the same.
    config_ = config.get();
    OnlineConfig::SetCurrent(std::move(config));

    auto analytics = std::make_unique<DeviceAnalytics>(engine::Application::persistentDataPath() / kAnalyticsFile, record);
    analytics_ = analytics.get();
    Analytics::SetCurrent(std::move(analytics));

    auto apps = std::make_unique<ListedInstalledApps>(names);
    apps_ = apps.get();
    InstalledApps::SetCurrent(std::move(apps));

    SimAdNetwork::Instance().Reset(options.simAdDelay);
    AdNetworkClient::SetFactory([](const std::string& code) { return std::make_unique<SimAdClient>(code); });
    // A phone opens addresses in its own apps: here they are only recorded.
    engine::SystemUrl::SetRecordOnly(true);
    // Set last, so Active does not give out a device whose Install failed.
    ActiveSlot() = this;
    return true;
}

nlohmann::ordered_json SimulatedDevice::Dump() const {
    nlohmann::ordered_json out;
    out["name"] = Name();
    out["phone"] = true;
    out["configuration"] = {{"arrived", config_ && config_->Arrived()}, {"state", config_ ? config_->State() : ""}};
    nlohmann::ordered_json ads = SimAdNetwork::Instance().Dump();
    // The network's entries land at the top level, not under a key of their own: one called "name"
    // would replace the device's name, and the keys written below would replace one of theirs.
    for (auto it = ads.begin(); it != ads.end(); ++it) out[it.key()] = it.value();
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    if (analytics_)
        for (const auto& c : analytics_->calls) calls.push_back({{"method", c.method}, {"key", c.key}, {"value", c.value}});
    out["analytics"] = calls;
    out["serviceCalls"] = serviceCalls_;
    out["installedApps"] = apps_ ? apps_->PackageNames() : std::vector<std::string>{};
    out["opened"] = engine::SystemUrl::Recorded();
    out["background"] = engine::Application::movedToBackgroundCount();
    return out;
}

std::string SimulatedDevice::Command(const std::string& args) {
    std::string rest = args;
    const std::string what = FirstWord(rest);
    if (what == "install" || what == "uninstall") {
        if (rest.empty()) return "usage: sim " + what + " NAME";
        std::vector<std::string> names = apps_ ? apps_->PackageNames() : std::vector<std::string>{};
        // Erasing first keeps the list free of doubles: installing a listed name moves it to the
        // end, and uninstalling an absent one succeeds without change. The whole remainder is the
        // name, spaces included.
        std::erase(names, rest);
        if (what == "install") names.push_back(rest);
        if (apps_) apps_->Set(names);
        return {};
    }
    if (what == "config") {
        const std::string op = FirstWord(rest);
        const std::string name = FirstWord(rest);
        // The text may be empty: "config set title" stores an empty value under "title", while
        // clear refuses extra words.
        if (op == "set" && !name.empty()) {
            if (config_) config_->Set(name, rest);
            return {};
        }
        if (op == "clear" && !name.empty() && rest.empty()) {
            if (config_) config_->Clear(name);
            return {};
        }
        return "usage: sim config set NAME TEXT | sim config clear NAME";
    }
    if (what == "ad") {
        const std::string op = FirstWord(rest);
        SimAdNetwork& network = SimAdNetwork::Instance();
        if (op == "manual" && rest.empty()) {
            network.SetManual(true);
            return {};
        }
        if (op == "auto" && rest.empty()) {
            network.SetManual(false);
            return {};
        }
        if (op == "load" || op == "fail") {
            const std::string code = FirstWord(rest);
            const std::string kind = FirstWord(rest);
            // A load takes exactly two words; a fail may carry a text after them, which is passed
            // on whole.
            if (code.empty() || kind.empty() || (op == "load" && !rest.empty()))
                return "usage: sim ad load CODE KIND | sim ad fail CODE KIND [TEXT]";
            return op == "load" ? network.ResolveLoad(code, kind) : network.ResolveFail(code, kind, rest);
        }
        // Other single words go to the network as they are, and its answer becomes the command's.
        if (!op.empty() && rest.empty()) return network.Act(op);
        return "usage: sim ad manual|auto|load|fail|close|finish|skip|error|click";
    }
    return "unknown sim command '" + what + "' (install, uninstall, config, ad)";
}

}  // namespace platform
