/*
 * Starts the network, shows its interstitials and videos, and refills a placement after its ad
 * closes. OnInit passes the identifiers to the client, and the Initialized event then triggers the
 * first loads. ShowVideo keeps the volume and the caller's callback until the video's Closed
 * event, which restores the first and runs the second if the video was completed.
 */
#include "ads/AdEngineAds.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

using platform::AdKind;
using Type = platform::AdNetworkEvent::Type;

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

// An adapter destroyed during a video still gives the game its volume back.
AdEngineAds::~AdEngineAds() { RestoreVolume(); }

void AdEngineAds::OnInit() {
    if (!client_) {
        engine::Log::Warning("AdSdk gva2 the network is not supported on this platform");
    } else if (client_->IsInitialized()) {
        engine::Log::Info("AdSdk gva2 already initialized");
    } else {
        client_->Initialize(appKey, {idInterstitail, idVideo});
    }
    // RequestInterstitial and RequestVideo are not overridden here, so the base step logs the
    // setup but loads nothing; loading waits for the Initialized event.
    AdBase::OnInit();
}

bool AdEngineAds::IsInterstitalLoaded() { return client_ && client_->IsLoaded(AdKind::Interstitial, idInterstitail); }

bool AdEngineAds::IsVideoLoaded() { return client_ && client_->IsLoaded(AdKind::Video, idVideo); }

void AdEngineAds::ShowInterstitial() {
    const bool ready = IsInterstitalLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowInterstitial: " + Flag(ready));
    if (ready) ShowFullScreen(AdKind::Interstitial, idInterstitail);
}

void AdEngineAds::ShowVideo(std::function<void()> callback) {
    const bool ready = IsVideoLoaded();
    engine::Log::Info("AdSdk " + ToString() + " ShowVideo: " + Flag(ready));
    // The callback is dropped without being run when no video is ready.
    if (!ready) return;
    // A video whose end never came must not leave the game silent for good.
    RestoreVolume();
    // The order matters when mute is set. If a first video took the volume from 0.8 to 0 and never
    // closed, reading it now without the restore would save 0 as the value to return to; after the
    // restore it reads 0.8 again.
    savedVolume_ = engine::Audio::MasterVolume();
    if (mute) engine::Audio::SetMasterVolume(0);
    videoFinishCallback = std::move(callback);
    ShowFullScreen(AdKind::Video, idVideo);
}

// Emptying savedVolume_ makes a second call harmless: it cannot overwrite a volume set since the
// first.
void AdEngineAds::RestoreVolume() {
    if (!savedVolume_) return;
    engine::Audio::SetMasterVolume(*savedVolume_);
    savedVolume_.reset();
}

void AdEngineAds::OnNetworkEvent(const platform::AdNetworkEvent& event) {
    if (event.type == Type::Initialized) {
        // The network fills its placements on its own once started.
        if (!idInterstitail.empty()) client_->Load(AdKind::Interstitial, idInterstitail);
        if (!idVideo.empty()) client_->Load(AdKind::Video, idVideo);
        return;
    }
    if (event.type != Type::Closed) return;
    if (event.kind == AdKind::Video) {
        RestoreVolume();
        // Taken out of the member before it runs, so a callback that starts another video can
        // store a new one without it being cleared here.
        auto callback = std::move(videoFinishCallback);
        videoFinishCallback = nullptr;
        switch (event.end) {
            case platform::AdEnd::Completed:
                engine::Log::Info("AdSdk gva2 video finished");
                if (callback) callback();
                break;
            case platform::AdEnd::Skipped:
                engine::Log::Warning("AdSdk gva2 video skipped");
                break;
            case platform::AdEnd::Failed:
                engine::Log::Error("AdSdk gva2 video failed");
                break;
        }
    }
    const std::string& placement = event.kind == AdKind::Video ? idVideo : idInterstitail;
    // The used placement is loaded again however the ad ended, skipped and failed videos included.
    if (!placement.empty()) client_->Load(event.kind, placement);
}
