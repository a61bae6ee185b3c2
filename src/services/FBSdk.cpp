/*
 * Opens one share of a link at a time and turns the client's answer into a success, a cancel or an
 * error. Share refuses while one is open or when the user has already shared today; otherwise it
 * takes the link from ShareUrl, numbers the share and hands the client a callback. That callback
 * leads to OnResult, which checks the number against the open share and calls one of three
 * handlers. Only a success records the share and sends the reward message.
 */
#include "services/FBSdk.h"

#include <cstdio>

#include "ads/AdSdk.h"
#include "data/DataGameUser.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "platform/ShareClient.h"

namespace {
// A link of exactly 2048 bytes is still shared; one of 2049 is replaced by the default.
constexpr std::size_t kMaxLinkBytes = 2048;

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// It is case-sensitive, and a scheme further along in the text does not count.
bool IsShareableScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
}  // namespace

void FBSdk::Init() {
    platform::ShareClient& client = platform::ShareClient::Current();
    // Makes repeated calls harmless to a client that is already initialized, as after a relaunch.
    if (!client.IsInitialized()) client.Init();
}

bool FBSdk::IsInitialized() const { return platform::ShareClient::Current().IsInitialized(); }

bool FBSdk::IsShareOffered() const {
    DataGameUser* user = DataGameUser::Instance();
    return IsInitialized() && user && user->CanShare();
}

std::string FBSdk::ShareUrl() {
    AdSdk* ads = AdSdk::Instance();
    const std::string url = ads ? ads->GetFbShareUrl() : AdSdk::kDefaultShareUrl;
    // Length is tested first, so an overlong link never reaches the second warning, which prints
    // the link.
    if (url.size() > kMaxLinkBytes) {
        engine::Log::Warning("FBSdk share link over " + std::to_string(kMaxLinkBytes) + " bytes, sharing " +
                             AdSdk::kDefaultShareUrl + " instead");
        return AdSdk::kDefaultShareUrl;
    }
    if (!IsShareableScheme(url)) {
        engine::Log::Warning("FBSdk share link '" + engine::Log::Outside(url) +
                             "' is not an http, https or market address, sharing " + AdSdk::kDefaultShareUrl +
                             " instead");
        return AdSdk::kDefaultShareUrl;
    }
    return url;
}

void FBSdk::Share() {
    if (IsSharing()) {
        engine::Log::Info("FBSdk Share ignored: a share is already open");
        return;
    }
    if (DataGameUser* user = DataGameUser::Instance(); user && !user->CanShare()) {
        engine::Log::Info("FBSdk Share ignored: already shared today");
        return;
    }
    const std::string url = ShareUrl();
    const std::uint64_t share = ++lastShare_;
    // Set before the client is called: one that answers at once reaches OnResult from inside
    // ShareLink, and its result must match.
    openShare_ = share;
    // Reported before the client is asked, so that it comes first even from a client that answers at once.
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kShareEvent, "Enter");
    engine::Log::Info("FBSdk ShareLink " + url);
    // The result may come after this manager is gone (a relaunch): it is then dropped.
    engine::Ref<FBSdk> self = RefAs<FBSdk>();
    platform::ShareClient::Current().ShareLink(url, "", "", std::nullopt,
                                                [self, share](const platform::ShareClient::Result& result) {
                                                    if (FBSdk* fb = self.get())
                                                        fb->OnResult(share, result.error, result.cancelled);
                                                });
}

void FBSdk::OnResult(std::uint64_t share, const std::string& error, bool cancelled) {
    // Once share 3 is answered openShare_ is 0, so a repeated result for 3 is dropped, even if
    // share 4 has opened since. Without this a repeated success would send the reward message
    // twice.
    if (share != openShare_) {
        engine::Log::Warning("FBSdk share result ignored: share " + std::to_string(share) +
                             " has had its result already");
        return;
    }
    // Cleared before the handlers run, so that a share started from one of them is not wiped out
    // afterwards.
    openShare_ = 0;
    // An error outranks the cancelled flag: a result carrying both counts as an error.
    if (!error.empty()) {
        engine::Log::Info("FBSdk ShareLink error: " + engine::Log::Outside(error));
        ShareOnError("ShareLink error!");
    } else if (!cancelled) {
        engine::Log::Info("FBSdk ShareLink success");
        ShareOnSuccess("");
    } else {
        engine::Log::Info("FBSdk ShareLink cancelled");
        ShareOnCancel("");
    }
}

void FBSdk::ShareOnSuccess(const std::string& msg) {
    engine::Log::Info("ShareOnSuccess msg = " + msg);
    shareSuccess = true;
    // Recorded before the gift, whose dialog refreshes the share buttons from it.
    if (DataGameUser* user = DataGameUser::Instance()) user->SetUserShareTime();
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kShareEvent, "Success");
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
}

void FBSdk::ShareOnCancel(const std::string& msg) {
    engine::Log::Info("ShareOnCancel msg = " + msg);
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kShareEvent, "Cancel");
}

void FBSdk::ShareOnError(const std::string& msg) { engine::Log::Info("ShareOnError msg = " + msg); }
