/*
 * Two ad placements are driven through client_: both are loaded once the Initialized event
 * arrives, shown only while the client reports them loaded, and requested again after each Closed
 * event. ShowVideo parks the caller's callback in videoFinishCallback; the Closed event of that
 * placement takes it out again.
 */
#include "ads/AdVungle.h"

#include "engine/core/Log.h"

using platform::AdKind;
using Type = platform::AdNetworkEvent::Type;

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdVungle::OnInit() {
    // The ids are only announced here; loading waits for the Initialized event in OnNetworkEvent.
    if (client_) client_->Initialize(appKey, {idInterstitail, idVideo});
    AdBase::OnInit();
}

void AdVungle::RequestInterstitial() {
    if (client_) client_->Load(AdKind::Interstitial, idInterstitail);
}

void AdVungle::RequestVideo() {
    if (client_) client_->Load(AdKind::Video, idVideo);
}

bool AdVungle::IsInterstitalLoaded() { return client_ && client_->IsLoaded(AdKind::Interstitial, idInterstitail); }

bool AdVungle::IsVideoLoaded() { return client_ && client_->IsLoaded(AdKind::Video, idVideo); }

void AdVungle::ShowInterstitial() {
    const bool available = IsInterstitalLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowInterstitial: " + Flag(available));
    if (available) ShowFullScreen(AdKind::Interstitial, idInterstitail);
}

void AdVungle::ShowVideo(std::function<void()> callback) {
    const bool available = IsVideoLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowVideo: " + Flag(available));
    // Returning before the store drops this callback uncalled and leaves one parked by an earlier
    // show untouched.
    if (!available) return;
    // Stored before the ad starts, so that a Closed event finds it however soon it comes.
    videoFinishCallback = std::move(callback);
    ShowFullScreen(AdKind::Video, idVideo);
}

void AdVungle::SetMute() {
    if (client_) client_->SetMute(true);
}

void AdVungle::OnNetworkEvent(const platform::AdNetworkEvent& event) {
    switch (event.type) {
        case Type::Initialized:
            engine::Log::Info("AdSdk vungle onInitializeEvent");
            RequestInterstitial();
            RequestVideo();
            break;
        case Type::PlayableChanged:
            engine::Log::Info("AdSdk vungle ad state changed! placementID " + event.placement + ". Now: " +
                              Flag(event.playable));
            break;
        case Type::Closed: {
            const bool completed = event.end == platform::AdEnd::Completed;
            // Only a completed view of the video placement pays; an interstitial placement never does, and
            // any end of the video lets go of its callback so a later ad cannot pay it.
            if (event.kind == AdKind::Video && event.placement == idVideo) {
                // Taken into a local and cleared before it is called: a callback that calls
                // ShowVideo again can park a new one without it being wiped afterwards.
                auto callback = std::move(videoFinishCallback);
                // A moved-from std::function has no specified content, hence the explicit null.
                videoFinishCallback = nullptr;
                if (completed) {
                    engine::Log::Info("AdSdk vungle videoFinish = true, placementID: " + event.placement);
                    if (callback) callback();
                }
            }
            // The network caches the placement's next ad once one has played.
            if (event.kind == AdKind::Video)
                RequestVideo();
            else
                RequestInterstitial();
            break;
        }
        default:
            break;
    }
}
