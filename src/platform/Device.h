#pragma once
// The device the game runs on, picked at start: the desktop (no phone services) or the simulated phone
// (`--device android-sim`). Installing a device also installs its services: the online configuration, the
// ad network clients, the analytics, the installed apps and the wall clock.
#include <memory>
#include <string>

namespace platform {

// The device options of the command line.
struct DeviceOptions {
    std::string name = "desktop";     // "desktop" or "android-sim"
    std::string remoteConfig;         // file or http(s) address of the remote parameters
    double remoteConfigDelay = 0;     // game seconds between their arrival and their use
    double simAdDelay = 1;            // game seconds from an ad request to its load
    std::string installedApps;        // file with one app name a line
    bool simulated() const { return name == "android-sim"; }
};

class Device {
public:
    virtual ~Device() = default;
    virtual std::string Name() const = 0;
    // The phone-only steps (the services, the ads, moving to the background) run only where this holds.
    virtual bool IsPhone() const = 0;

    static Device& Current();
    // Installs the device named by `options` with its services, replacing the one before. False (and
    // `error` set) when an option cannot be used; the desktop is installed then.
    static bool Install(const DeviceOptions& options, std::string* error = nullptr);
};

class DesktopDevice : public Device {
public:
    std::string Name() const override { return "desktop"; }
    bool IsPhone() const override { return false; }
};

}  // namespace platform
