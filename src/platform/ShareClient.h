#pragma once
// The social network's client for sharing a link. The desktop has none: it is never initialised and a
// share ends at once in the error outcome. The simulated phone's opens a share sheet.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class ShareClient {
public:
    // The outcome of one share: an error text (empty when none), else whether the player cancelled.
    struct Result {
        std::string error;
        bool cancelled = false;
    };
    using Callback = std::function<void(const Result&)>;

    virtual ~ShareClient() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    // Shares the link; `done` hears the outcome later on the main thread (at once when the client can
    // tell without asking anyone).
    virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                           const std::optional<std::string>& picture, Callback done) = 0;

    static ShareClient& Current();
    // Null puts the desktop's back.
    static void SetCurrent(std::unique_ptr<ShareClient> client);
};

class DesktopShareClient : public ShareClient {
public:
    static constexpr const char* kUnavailable = "sharing is not available on this device";
    bool IsInitialized() const override { return false; }
    void Init() override {}
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::optional<std::string>&,
                   Callback done) override {
        if (done) done(Result{kUnavailable, false});
    }
};

}  // namespace platform
