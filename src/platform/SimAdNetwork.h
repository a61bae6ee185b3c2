#pragma once
// The simulated device's ad networks: one state per client (adapter code), loads that complete after a
// delay of game time or, in manual mode, only when a script says so, and test ads on screen under the
// root object "Device": "Device/Banner", "Device/Interstitial" (button "Close") and "Device/Video" (a
// countdown that completes, button "Skip"). Events reach the clients between frames.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "platform/AdNetworkClient.h"

namespace platform {

class SimAdNetwork {
public:
    static constexpr double kVideoSeconds = 5;
    static constexpr const char* kRootName = "Device";

    static SimAdNetwork& Instance();

    // A fresh run: no clients, no ads on screen, `loadDelay` game seconds per load, automatic loads.
    void Reset(double loadDelay);
    // Manual: requests wait for ResolveLoad or ResolveFail.
    void SetManual(bool manual) { manual_ = manual; }

    // Client side (SimAdClient).
    int Register(const std::string& code);
    void Unregister(int id);
    void SetListener(int id, AdNetworkClient::Listener listener);
    void Initialize(int id, const std::string& appKey, const std::vector<std::string>& placements);
    bool IsInitialized(int id) const;
    void Load(int id, AdKind kind, const std::string& placement);
    bool IsLoaded(int id, AdKind kind) const;
    void Show(int id, AdKind kind, const std::string& placement);
    void HideBanner(int id);
    void SetMute(int id, bool muted);
    void AddTestDevice(int id, const std::string& deviceId);

    // Script side; each returns an error text, empty on success.
    std::string ResolveLoad(const std::string& code, const std::string& kind);
    std::string ResolveFail(const std::string& code, const std::string& kind, const std::string& message);
    // "close", "finish", "skip", "error" or "click" on the ad on screen.
    std::string Act(const std::string& action);

    // Once a frame: due loads, the video countdown, queued events.
    void Pump();

    // What is on screen: "" or "<code> interstitial" / "<code> video".
    std::string OnScreen() const;
    std::string BannerShown() const;   // the code whose banner is shown, "" for none
    int VideoCount() const { return videoCount_; }
    int InterstitialCount() const { return interstitialCount_; }
    int RequestCount(const std::string& code, AdKind kind) const;
    nlohmann::ordered_json Dump() const;

    static const char* KindName(AdKind kind);
    static bool ParseKind(const std::string& text, AdKind& kind);

private:
    struct Request {
        double readyAt = 0;   // game time; ignored while held
        bool held = false;
        std::string placement;
    };
    struct KindState {
        bool loaded = false;
        std::string placement;
        std::vector<Request> pending;
        int requests = 0;
    };
    struct Client {
        std::string code;
        AdNetworkClient::Listener listener;
        bool initializing = false;
        bool initialized = false;
        bool muted = false;
        std::vector<std::string> testDevices;
        std::map<AdKind, KindState> kinds;
    };
    struct Screen {
        int client = 0;
        AdKind kind = AdKind::Interstitial;
        std::string placement;
        double startedAt = 0;
    };

    Client* Find(int id);
    const Client* Find(int id) const;
    Client* FindByCode(const std::string& code);
    void Queue(int id, AdNetworkEvent event);
    void Complete(int id, AdKind kind, bool ok, const std::string& message);
    void End(AdEnd end);
    engine::GameObject* Root();
    void BuildScreen();
    void BuildBanner();

    std::map<int, Client> clients_;
    int nextId_ = 1;
    double loadDelay_ = 1;
    bool manual_ = false;
    std::vector<std::pair<int, AdNetworkEvent>> queue_;
    std::optional<Screen> screen_;
    int bannerClient_ = 0;
    int videoCount_ = 0;
    int interstitialCount_ = 0;
    engine::Ref<engine::GameObject> root_;
};

}  // namespace platform
