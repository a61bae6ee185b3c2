#pragma once
// The online-configuration agent: named text parameters fetched in the background. Only a phone has
// one; elsewhere Current() is null and every parameter reads as empty.
#include <memory>
#include <string>

namespace platform {

class OnlineConfig {
public:
    virtual ~OnlineConfig() = default;
    // Starts the background fetch of every parameter.
    virtual void UpdateOnlineConfig() = 0;
    virtual void SetDebugMode(bool on) = 0;
    // The parameter's current text; empty while it is unknown.
    virtual std::string GetConfigParams(const std::string& name) = 0;

    // The agent; null when the device has none.
    static OnlineConfig* Current();
    // The agent as the game takes it at start-up ("getInstance"), which the agent hears.
    static OnlineConfig* GetInstance();
    virtual void OnGetInstance() {}
    static void SetCurrent(std::unique_ptr<OnlineConfig> agent);
};

}  // namespace platform
