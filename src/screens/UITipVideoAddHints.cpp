/*
 * Offers a rewarded video when the hints are used up. Watch closes this dialog first; the close
 * callback then asks the ad SDK and shows either the opening notice with the video or the notice
 * that none is available. Later only closes.
 */
#include "screens/UITipVideoAddHints.h"

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "screens/TipPanel.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 560.f;
constexpr float kPanelHeight = 460.f;
}  // namespace

void UITipVideoAddHints::RegisterTemplate() {
    DialogTemplate::Register<UITipVideoAddHints>([](UITipVideoAddHints& dialog) {
        using engine::SpriteCache;
        engine::GameObject* panel = TipPanel::Build(dialog, tr("No Hints Left"), kPanelWidth, kPanelHeight);
        ui::MakeImage(panel, "Icon", SpriteCache::Get("UI/icon_hint"), ui::Box::Center(0, 95, 100, 100))
            ->raycastTarget = false;
        TipPanel::Label(panel, "Desc", tr("Watch a video to get more hints!"), ui::Box::Center(0, -5, kPanelWidth - 80, 90));
        auto ref = dialog.RefAs<UITipVideoAddHints>();
        // Two buttons 200 wide at -115 and 115 leave a gap of 30 between them.
        auto* watch = TipPanel::Button(panel, "Watch", "orange", tr("Watch"), ui::Box::Bottom(-115, 55, 200, 88));
        watch->onClick.AddListener([ref] {
            if (UITipVideoAddHints* d = ref.get()) d->WatchAds();
        });
        auto* later = TipPanel::Button(panel, "Later", "grey", tr("Later"), ui::Box::Bottom(115, 55, 200, 88));
        later->onClick.AddListener([ref] {
            if (UITipVideoAddHints* d = ref.get()) d->DoClose();
        });
    });
}

void UITipVideoAddHints::WatchAds() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
    // The callback captures nothing from the dialog and looks up the navigator and the SDK when it
    // runs. If either is missing, the dialog has closed and nothing follows.
    Close(true, false, [] {
        Navigator* control = Navigator::Current();
        AdSdk* ads = AdSdk::Instance();
        if (!control || !ads) return;
        if (ads->canWatchVideo()) {
            UIDialog* open = control->Find(Navigator::Screen::TipVideoOpen);
            // Returning here also skips ShowRewardedVideo, so a notice already on screen does not
            // lead to a second request.
            if (open && open->IsShow()) return;
            control->Show(Navigator::Screen::TipVideoOpen, true, nullptr, nullptr);
            engine::Log::Info("AdSdk.Instance.canWatchVideo: True");
            // The notice is shown before the video is asked for. No callback is passed, so this
            // dialog does not learn how the video ended and adds no hints itself.
            ads->ShowRewardedVideo(nullptr);
        } else {
            UIDialog* unavailable = control->Find(Navigator::Screen::TipVideoUnavailable);
            // Keeps a notice that is already up from being shown again.
            if (unavailable && unavailable->IsShow()) return;
            control->Show(Navigator::Screen::TipVideoUnavailable, true, nullptr, nullptr);
            engine::Log::Info("AdSdk.Instance.canWatchVideo: False");
        }
    });
}
