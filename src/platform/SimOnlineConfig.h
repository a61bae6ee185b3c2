#pragma once
// The simulated device's online-configuration agent. Its parameters come from a JSON object of name to
// text, read from a file or fetched over http(s) when the fetch starts; they answer empty until they have
// arrived and a further delay of game time has passed. Scripts change single parameters at any time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/OnlineConfig.h"

namespace engine {
class WebRequest;
}

namespace platform {

class SimOnlineConfig : public OnlineConfig {
public:
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
    static constexpr std::size_t kMaxValueBytes = 16 * 1024;
    static constexpr double kFetchTimeoutSeconds = 10;

    // `source`: a file name or an http(s) address; empty for none. `onCall` hears every call by name.
    SimOnlineConfig(std::string source, double delaySeconds, std::function<void(const std::string&)> onCall = {});
    ~SimOnlineConfig() override;

    void OnGetInstance() override;
    void UpdateOnlineConfig() override;
    void SetDebugMode(bool on) override;
    std::string GetConfigParams(const std::string& name) override;

    // A parameter set or removed in the background (scripts, tests).
    void Set(const std::string& name, const std::string& text);
    void Clear(const std::string& name);

    // Whether the fetched parameters are in use; the fetch's state as text for the dump.
    bool Arrived() const;
    std::string State() const;
    // Reads a JSON document of parameters; false with `reason` when it is not usable. Members that are
    // not texts or too long are skipped with a log line.
    static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& out,
                              std::string& reason);

private:
    void Accept(const std::string& text);
    void Refuse(const std::string& reason);

    std::string source_;
    double delay_;
    std::function<void(const std::string&)> onCall_;
    std::shared_ptr<engine::WebRequest> request_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::optional<std::string>> overrides_;   // nullopt: cleared
    std::optional<double> usableFrom_;                               // game time
    std::string state_ = "not started";
    bool debug_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // fetch callbacks outliving the agent see it gone
};

}  // namespace platform
