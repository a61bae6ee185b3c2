/*
 * Simulates ad networks in memory, with Pump as the heartbeat that a component on the root object
 * calls once a frame. A load travels from a pending request through Complete to a loaded flag,
 * which Show spends when it puts up a full-screen ad; End takes that ad down again. Results are
 * not reported directly: they go into one queue, and Pump hands them to the listeners. At most one
 * banner and one full-screen ad are up at a time, shared by all clients. There is no locking, so
 * calls belong on one thread.
 */
#include "platform/SimAdNetwork.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace platform {

namespace {
constexpr float kBannerHeight = 100;
constexpr engine::Color kBannerColor = engine::Color::Rgb255(40, 40, 60, 230);
constexpr engine::Color kScreenColor = engine::Color::Rgb255(10, 10, 20, 240);
constexpr engine::Color kButtonColor = engine::Color::Rgb255(80, 80, 110);
// Stands in when a script fails a load without giving a message.
constexpr const char* kDefaultFailure = "No fill";

// Drives the simulated networks once a frame, from the root "Device".
class SimDevicePump : public engine::Component {
public:
    void Update() override { SimAdNetwork::Instance().Pump(); }
};

// Called with the type alone it gives a banner event without a placement, which is how Initialized
// and a click on the banner are sent.
AdNetworkEvent Ev(AdNetworkEvent::Type type, AdKind kind = AdKind::Banner, std::string placement = {}) {
    AdNetworkEvent event;
    event.type = type;
    event.kind = kind;
    event.placement = std::move(placement);
    return event;
}

// The name serves both as the object's name, by which it can be found, and as the label on the
// button.
engine::Button* MakePlainButton(engine::GameObject* parent, const std::string& name, const engine::ui::Box& box) {
    engine::Image* image = engine::ui::MakeImage(parent, name, nullptr, box, kButtonColor);
    engine::ui::MakeText(image->gameObject(), "Text", name, engine::ui::Box::Fill());
    return image->gameObject()->AddComponent<engine::Button>();
}
}  // namespace

SimAdNetwork& SimAdNetwork::Instance() {
    static SimAdNetwork network;
    return network;
}

const char* SimAdNetwork::KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Video: return "video";
    }
    return "?";
}

// Leaves kind untouched when the text matches nothing, so callers must check the result before
// using it. The match is exact, including case.
bool SimAdNetwork::ParseKind(const std::string& text, AdKind& kind) {
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Video})
        if (text == KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// The next id is deliberately not restarted: a client object left from the run before then cannot
// act on a newly registered client. Root() builds a new root, and with it the pump, on the next
// call that needs one.
void SimAdNetwork::Reset(double loadDelay) {
    if (engine::GameObject* root = root_.get()) engine::GameObject::Destroy(root);
    root_.reset();
    clients_.clear();
    queue_.clear();
    screen_.reset();
    bannerClient_ = 0;
    videoCount_ = 0;
    interstitialCount_ = 0;
    loadDelay_ = loadDelay;
    manual_ = false;
}

// Without this object nothing calls Pump, so loads would not complete and events would not be
// delivered. That is why Register, Queue and Load call it even when they have no use for the
// result. It survives scene changes, and is built anew if something destroyed it.
engine::GameObject* SimAdNetwork::Root() {
    if (engine::GameObject* root = root_.get(); root && !root->IsDestroyed()) return root;
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    root->transform.Stretch();
    root->AddComponent<SimDevicePump>();
    engine::SceneManager::DontDestroyOnLoad(root);
    root_ = engine::Ref<engine::GameObject>::FromRaw(root);
    return root;
}

// Null for an id that is unknown or already unregistered. The pointer stays valid while other
// clients are added, as map nodes do not move, but not once this client is erased.
SimAdNetwork::Client* SimAdNetwork::Find(int id) {
    auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : &it->second;
}
const SimAdNetwork::Client* SimAdNetwork::Find(int id) const {
    auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : &it->second;
}
SimAdNetwork::Client* SimAdNetwork::FindByCode(const std::string& code) {
    for (auto& [id, c] : clients_)
        if (c.code == code) return &c;
    return nullptr;
}

int SimAdNetwork::Register(const std::string& code) {
    int id = nextId_++;
    clients_[id].code = code;
    Root();
    return id;
}

// Events already queued for the id stay in the queue; Pump drops them when it finds no client to
// deliver them to.
void SimAdNetwork::Unregister(int id) {
    clients_.erase(id);
    if (bannerClient_ == id) bannerClient_ = 0;
    if (screen_ && screen_->client == id) screen_.reset();
}

void SimAdNetwork::SetListener(int id, AdNetworkClient::Listener listener) {
    if (Client* c = Find(id)) c->listener = std::move(listener);
}

// Delivery waits for Pump, so a listener is not entered from inside the call that caused the
// event.
void SimAdNetwork::Queue(int id, AdNetworkEvent event) {
    Root();
    queue_.emplace_back(id, std::move(event));
}

// The client counts as initialized once Pump delivers the event, not on return from here. A
// repeated call, before or after that, is ignored, so one Initialized event is sent. The key and
// the placements play no part.
void SimAdNetwork::Initialize(int id, const std::string&, const std::vector<std::string>&) {
    Client* c = Find(id);
    if (!c || c->initialized || c->initializing) return;
    c->initializing = true;
    Queue(id, Ev(AdNetworkEvent::Type::Initialized));
}

bool SimAdNetwork::IsInitialized(int id) const {
    const Client* c = Find(id);
    return c && c->initialized;
}

void SimAdNetwork::Load(int id, AdKind kind, const std::string& placement) {
    Client* c = Find(id);
    if (!c) return;
    KindState& k = c->kinds[kind];
    // Counted before the placement is checked, so that RequestCount also shows requests that will
    // never be filled.
    ++k.requests;
    // A network asked for an empty unit never fills it.
    if (placement.empty()) return;
    // The mode is stored with the request: switching manual mode later affects new requests and
    // not those already waiting. With a delay of 1, a load at time 3 is due at time 4.
    k.pending.push_back({engine::Time::time() + loadDelay_, manual_, placement});
    Root();
}

// Looks the kind up without adding it; a kind nobody has asked for is simply not loaded.
bool SimAdNetwork::IsLoaded(int id, AdKind kind) const {
    const Client* c = Find(id);
    if (!c) return false;
    auto it = c->kinds.find(kind);
    return it != c->kinds.end() && it->second.loaded;
}

// Settles the oldest waiting request of the kind, whether Pump found it due or a script decided
// it. With nothing waiting it does nothing, so no result goes out without a request.
void SimAdNetwork::Complete(int id, AdKind kind, bool ok, const std::string& message) {
    Client* c = Find(id);
    if (!c) return;
    KindState& k = c->kinds[kind];
    if (k.pending.empty()) return;
    // Copied, because the erase below destroys the request that holds it.
    const std::string placement = k.pending.front().placement;
    k.pending.erase(k.pending.begin());
    AdNetworkEvent event;
    event.kind = kind;
    event.placement = placement;
    if (ok) {
        // Set before the events are delivered: IsLoaded may already be true while the listener has
        // yet to hear of it.
        k.loaded = true;
        k.placement = placement;
        event.type = AdNetworkEvent::Type::Loaded;
        Queue(id, event);
        AdNetworkEvent playable = Ev(AdNetworkEvent::Type::PlayableChanged, kind, placement);
        playable.playable = true;
        Queue(id, playable);
    } else {
        // A failed request leaves an ad already loaded alone (a banner keeps showing).
        event.type = AdNetworkEvent::Type::Failed;
        event.message = message;
        Queue(id, event);
    }
}

// Showing without a loaded ad is logged and sends no event, so a caller waiting for Closed would
// not hear one. A banner keeps its loaded flag and can be shown again after HideBanner; a
// full-screen ad uses its flag up and needs a new Load.
void SimAdNetwork::Show(int id, AdKind kind, const std::string& placement) {
    Client* c = Find(id);
    if (!c) return;
    KindState& k = c->kinds[kind];
    if (!k.loaded) {
        engine::Log::Info("SimAdNetwork " + c->code + ": no " + KindName(kind) + " loaded to show");
        return;
    }
    if (kind == AdKind::Banner) {
        // Replaces the banner of whichever client had one before, without telling that client.
        bannerClient_ = id;
        BuildBanner();
        return;
    }
    if (screen_) {
        engine::Log::Warning("SimAdNetwork " + c->code + ": a full-screen ad is already on screen");
        return;
    }
    // Cleared only past the check above, so that an attempt made while another ad is up does not
    // cost the client its loaded ad.
    k.loaded = false;
    // An empty placement falls back to the one the ad was loaded for. The start time is what the
    // video countdown is measured from.
    screen_ = Screen{id, kind, placement.empty() ? k.placement : placement, engine::Time::time()};
    if (kind == AdKind::Video)
        ++videoCount_;
    else
        ++interstitialCount_;
    BuildScreen();
    Queue(id, Ev(AdNetworkEvent::Type::Opened, kind, screen_->placement));
    AdNetworkEvent playable = Ev(AdNetworkEvent::Type::PlayableChanged, kind, screen_->placement);
    Queue(id, playable);
}

void SimAdNetwork::HideBanner(int id) {
    // A client cannot take down a banner that another client has put up since.
    if (bannerClient_ != id) return;
    bannerClient_ = 0;
    BuildBanner();
}

void SimAdNetwork::SetMute(int id, bool muted) {
    if (Client* c = Find(id)) c->muted = muted;
}

void SimAdNetwork::AddTestDevice(int id, const std::string& deviceId) {
    if (Client* c = Find(id)) c->testDevices.push_back(deviceId);
}

// Brings the scene in line with bannerClient_: the old banner is removed first, and a new one made
// only if the id finds a client. Id 0 finds none, as ids start at 1, so the same method also hides
// the banner.
void SimAdNetwork::BuildBanner() {
    engine::GameObject* root = Root();
    if (engine::GameObject* old = root->Find("Banner")) engine::GameObject::Destroy(old);
    const Client* c = Find(bannerClient_);
    if (!c) return;
    engine::Image* banner = engine::ui::MakeImage(root, "Banner", nullptr,
                                                  engine::ui::Box{{0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight}},
                                                  kBannerColor);
    engine::ui::MakeText(banner->gameObject(), "Text", "Test banner: " + c->code, engine::ui::Box::Fill());
}

// Brings the scene in line with screen_, removing both kinds of panel because the earlier ad may
// have been of the other kind. With screen_ empty it just clears, which is how End uses it.
void SimAdNetwork::BuildScreen() {
    engine::GameObject* root = Root();
    for (const char* name : {"Interstitial", "Video"})
        if (engine::GameObject* old = root->Find(name)) engine::GameObject::Destroy(old);
    if (!screen_) return;
    const Client* c = Find(screen_->client);
    const bool video = screen_->kind == AdKind::Video;
    engine::Image* panel =
        engine::ui::MakeImage(root, video ? "Video" : "Interstitial", nullptr, engine::ui::Box::Fill(), kScreenColor);
    engine::GameObject* o = panel->gameObject();
    engine::ui::MakeText(o, "Title", std::string(video ? "Test video: " : "Test interstitial: ") + (c ? c->code : ""),
                         engine::ui::Box::Center(0, 200, 640, 80));
    if (video) {
        engine::ui::MakeText(o, "Countdown", std::to_string(static_cast<int>(kVideoSeconds)),
                             engine::ui::Box::Center(0, 0, 200, 120), 80);
        // The listener goes through Instance() and captures nothing, so it depends on no client or
        // screen state that may change while the button exists.
        MakePlainButton(o, "Skip", engine::ui::Box::Bottom(0, 200, 240, 90))->onClick.AddListener([] {
            SimAdNetwork::Instance().End(AdEnd::Skipped);
        });
    } else {
        MakePlainButton(o, "Close", engine::ui::Box::Top(250, -80, 160, 80))->onClick.AddListener([] {
            SimAdNetwork::Instance().End(AdEnd::Completed);
        });
    }
}

// The one way a shown ad ends with an event, for buttons, scripts and the countdown alike. A
// second call finds no screen and does nothing, so one ad gives one Closed event.
void SimAdNetwork::End(AdEnd end) {
    if (!screen_) return;
    // Copied because the screen is cleared before the event is built, and must be cleared before
    // BuildScreen or the panel would be made again.
    Screen s = *screen_;
    screen_.reset();
    BuildScreen();
    AdNetworkEvent event = Ev(AdNetworkEvent::Type::Closed, s.kind, s.placement);
    event.end = end;
    Queue(s.client, event);
}

// Settles one request per call, the oldest of the first client with this code that has one
// waiting. It works on automatic requests too, completing them ahead of time. The listener hears
// of it at the next Pump.
std::string SimAdNetwork::ResolveLoad(const std::string& code, const std::string& kindText) {
    AdKind kind;
    if (!ParseKind(kindText, kind)) return "unknown ad kind " + kindText + " (banner, interstitial, video)";
    for (auto& [id, c] : clients_)
        if (c.code == code && !c.kinds[kind].pending.empty()) {
            Complete(id, kind, true, {});
            return {};
        }
    return "no " + kindText + " request of " + code + " is waiting";
}

// Picks the request as ResolveLoad does, but fails it; an ad of that kind loaded earlier stays
// usable.
std::string SimAdNetwork::ResolveFail(const std::string& code, const std::string& kindText, const std::string& message) {
    AdKind kind;
    if (!ParseKind(kindText, kind)) return "unknown ad kind " + kindText + " (banner, interstitial, video)";
    for (auto& [id, c] : clients_)
        if (c.code == code && !c.kinds[kind].pending.empty()) {
            Complete(id, kind, false, message.empty() ? kDefaultFailure : message);
            return {};
        }
    return "no " + kindText + " request of " + code + " is waiting";
}

std::string SimAdNetwork::Act(const std::string& action) {
    if (action == "click") {
        // The full-screen ad covers the banner, so it takes the click when both are up. A click
        // leaves the ad open.
        if (screen_) {
            Queue(screen_->client, Ev(AdNetworkEvent::Type::Clicked, screen_->kind, screen_->placement));
            return {};
        }
        if (bannerClient_) {
            Queue(bannerClient_, Ev(AdNetworkEvent::Type::Clicked));
            return {};
        }
        return "no ad on screen";
    }
    if (!screen_) return "no full-screen ad on screen";
    const bool video = screen_->kind == AdKind::Video;
    // Closing a video counts as skipping it, so a script must use finish to have it watched to the
    // end; an interstitial has nothing to skip and completes.
    if (action == "close")
        End(video ? AdEnd::Skipped : AdEnd::Completed);
    else if (action == "finish")
        End(AdEnd::Completed);
    else if (action == "skip")
        End(AdEnd::Skipped);
    else if (action == "error")
        End(AdEnd::Failed);
    else
        return "unknown ad action " + action + " (close, finish, skip, error, click)";
    return {};
}

// The order matters: due loads and an expired video add their events first, so that the delivery
// at the end sends them in the same frame.
void SimAdNetwork::Pump() {
    const double now = engine::Time::time();
    for (auto& [id, c] : clients_) {
        for (auto& [kind, k] : c.kinds) {
            // Requests are taken strictly from the front, so a held one keeps back automatic ones
            // behind it until a script settles it. The small tolerance absorbs rounding in the
            // summed times.
            while (!k.pending.empty() && !k.pending.front().held && k.pending.front().readyAt <= now + 1e-9)
                Complete(id, kind, true, {});
        }
    }
    if (screen_ && screen_->kind == AdKind::Video) {
        // Rounded up for display: a video started at 10 has 2.7 seconds left at 12.3 and shows 3.
        // At 15 nothing is left and it completes.
        const double left = kVideoSeconds - (now - screen_->startedAt);
        if (left <= 1e-9) {
            End(AdEnd::Completed);
        } else if (engine::GameObject* root = root_.get()) {
            if (engine::GameObject* label = root->Find("Video/Countdown"))
                if (auto* text = label->GetComponent<engine::Text>())
                    text->text = std::to_string(static_cast<int>(std::ceil(left)));
        }
    }
    // Taken out of the member first, because handlers may call Load, Show and the like, which add
    // to the queue. Those new events wait for the next frame, which also keeps a handler that
    // answers each event with another from looping here.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& [id, event] : events) {
        // Looked up afresh for each event, since an earlier handler may have removed the client.
        Client* c = Find(id);
        if (!c) continue;
        // Set before the listener runs, so a handler that asks IsInitialized gets true.
        if (event.type == AdNetworkEvent::Type::Initialized) {
            c->initializing = false;
            c->initialized = true;
        }
        if (c->listener) {
            auto listener = c->listener;   // a handler may unregister its client
            listener(event);
        }
    }
}

std::string SimAdNetwork::OnScreen() const {
    if (!screen_) return {};
    const Client* c = Find(screen_->client);
    return (c ? c->code : std::string("?")) + " " + KindName(screen_->kind);
}

std::string SimAdNetwork::BannerShown() const {
    const Client* c = Find(bannerClient_);
    return c ? c->code : std::string();
}

// Adds up all clients registered under the code, including requests for an empty placement.
int SimAdNetwork::RequestCount(const std::string& code, AdKind kind) const {
    int n = 0;
    for (const auto& [id, c] : clients_)
        if (c.code == code)
            if (auto it = c.kinds.find(kind); it != c.kinds.end()) n += it->second.requests;
    return n;
}

nlohmann::ordered_json SimAdNetwork::Dump() const {
    nlohmann::ordered_json adapters = nlohmann::ordered_json::object();
    for (const auto& [id, c] : clients_) {
        nlohmann::ordered_json entry;
        entry["initialized"] = c.initialized;
        entry["muted"] = c.muted;
        // All three kinds are written even when never requested, as false and zeros, so the output
        // keeps the same shape.
        for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Video}) {
            auto it = c.kinds.find(kind);
            nlohmann::ordered_json k;
            k["loaded"] = it != c.kinds.end() && it->second.loaded;
            k["waiting"] = it != c.kinds.end() ? it->second.pending.size() : 0;
            k["requests"] = it != c.kinds.end() ? it->second.requests : 0;
            entry[KindName(kind)] = k;
        }
        adapters[c.code] = entry;
    }
    nlohmann::ordered_json out;
    out["adapters"] = adapters;
    out["manual"] = manual_;
    out["onScreen"] = OnScreen();
    out["banner"] = BannerShown();
    out["videos"] = videoCount_;
    out["interstitials"] = interstitialCount_;
    return out;
}

}  // namespace platform
