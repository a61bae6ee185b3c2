#pragma once
// The list of apps installed on the device. The desktop has no such list and answers empty; the
// simulated device answers a configurable list.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    virtual std::vector<std::string> PackageNames() = 0;

    static InstalledApps& Current();
    static void SetCurrent(std::unique_ptr<InstalledApps> source);
};

class DesktopInstalledApps : public InstalledApps {
public:
    std::vector<std::string> PackageNames() override { return {}; }
};

class ListedInstalledApps : public InstalledApps {
public:
    explicit ListedInstalledApps(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> PackageNames() override { return names_; }
    void Set(std::vector<std::string> names) { names_ = std::move(names); }

private:
    std::vector<std::string> names_;
};

}  // namespace platform
