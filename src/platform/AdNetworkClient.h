#pragma once
// The client of one ad network, as an adapter sees it: start the network, load, query, show and hide ads
// of three kinds by unit or placement identifier, mute, test devices. Results come back as events, on the
// main thread between frames and never inside the call that caused them. Each adapter uses the part of
// this that its network offers. Only a phone has networks: elsewhere Create answers null.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AdKind { Banner, Interstitial, Video };
// How a full-screen ad left the screen.
enum class AdEnd { Completed, Skipped, Failed };

struct AdNetworkEvent {
    enum class Type {
        Initialized,       // the network is ready
        Loaded,            // `kind` of `placement` has loaded
        Failed,            // `kind` of `placement` did not load; `message` says why
        Opened,            // a full-screen ad is on screen
        Closed,            // a full-screen ad has left the screen; `end` says how
        Clicked,           // the player tapped the ad on screen
        PlayableChanged,   // `placement` became playable (`playable`) or not
    };
    Type type = Type::Initialized;
    AdKind kind = AdKind::Banner;
    std::string placement;
    std::string message;
    AdEnd end = AdEnd::Completed;
    bool playable = false;
};

class AdNetworkClient {
public:
    using Listener = std::function<void(const AdNetworkEvent&)>;
    virtual ~AdNetworkClient() = default;

    virtual void SetListener(Listener listener) = 0;
    // Starts the network with the app's key and the placements it will use; Initialized follows.
    virtual void Initialize(const std::string& appKey, const std::vector<std::string>& placements) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(AdKind kind, const std::string& placement) = 0;
    virtual bool IsLoaded(AdKind kind, const std::string& placement) const = 0;
    // Shows a loaded ad; a banner stays loaded, a full-screen ad is used up.
    virtual void Show(AdKind kind, const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual void SetMute(bool muted) = 0;
    virtual void AddTestDevice(const std::string& deviceId) = 0;

    // The client of the network the adapter `code` drives; null where there are no networks.
    static std::unique_ptr<AdNetworkClient> Create(const std::string& code);
    using Factory = std::function<std::unique_ptr<AdNetworkClient>(const std::string& code)>;
    // An empty factory puts the desktop (no networks) back.
    static void SetFactory(Factory factory);
};

}  // namespace platform
