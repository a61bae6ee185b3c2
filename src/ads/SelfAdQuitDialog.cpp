/*
 * Builds the exit dialog in code and runs its opening and closing. ShowQuitDialog activates the
 * object with its content hidden, Opening waits for the promotion picture and then shows the
 * content, and both buttons close through onCancelBtn, which ends in closeCb. SetAd has to come
 * before ShowQuitDialog, because Opening takes the picture's path from adUnit. Without a promotion
 * the dialog still opens, just without a picture.
 */
#include "ads/SelfAdQuitDialog.h"

#include "ads/AdSdk.h"
#include "ads/SelfAdInterstitial.h"
#include "base/DialogTemplate.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Widgets.h"
#include "engine/text/Catalogue.h"

namespace {
constexpr float kPanelWidth = 640.f;
constexpr float kPanelHeight = 1100.f;
constexpr float kPictureHeight = 820.f;
constexpr float kButtonWidth = 260.f;
constexpr float kButtonHeight = 100.f;
constexpr float kButtonGap = 40.f;
constexpr float kMargin = 30.f;
constexpr float kTitleSize = 40.f;
constexpr float kOpenSeconds = 0.25f;
constexpr float kOpenStartScale = 0.8f;
constexpr engine::Color kBackdrop = engine::Color::Rgb255(0, 0, 0, 170);
constexpr engine::Color kInk = engine::Color::Rgb255(74, 46, 24);
}  // namespace

void SelfAdQuitDialog::RegisterTemplate() { DialogTemplate::Register<SelfAdQuitDialog>(Layout); }

void SelfAdQuitDialog::Layout(SelfAdQuitDialog& dialog) {
    namespace ui = engine::ui;
    engine::GameObject* child = ui::MakeObject(dialog.gameObject(), "Child");
    ui::MakeImage(child, "Backdrop", nullptr, ui::Box::Fill(), kBackdrop);
    engine::Image* panel = ui::MakePanel(child, "Panel", engine::SpriteCache::Get("UI/dialog_frame"),
                                         ui::Box::Center(0, 0, kPanelWidth, kPanelHeight));
    ui::MakeText(panel->gameObject(), "Title", tr("Leaving already?"), ui::Box::Top(0, -kMargin - kTitleSize, kPanelWidth, 2 * kTitleSize),
                 kTitleSize, kInk);
    engine::Image* picture = ui::MakeImage(panel->gameObject(), "AdImage", nullptr,
                                           ui::Box::Center(0, kMargin, kPanelWidth - 4 * kMargin, kPictureHeight));
    picture->preserveAspect = true;
    auto* tap = picture->gameObject()->AddComponent<engine::Button>();
    // Both buttons share the height 2 * 30 + 100 / 2 = 110. Their x offsets are -150 and +150, so
    // two buttons 260 wide leave a gap of 40 between them.
    const float buttonY = 2 * kMargin + kButtonHeight / 2;
    engine::Button* exit = ui::MakeButton(panel->gameObject(), "Exit", engine::SpriteCache::Get("UI/btn_red"),
                                          ui::Box::Bottom(-(kButtonWidth + kButtonGap) / 2, buttonY, kButtonWidth, kButtonHeight), tr("Exit"));
    engine::Button* stay = ui::MakeButton(panel->gameObject(), "Close", engine::SpriteCache::Get("UI/btn_green"),
                                          ui::Box::Bottom((kButtonWidth + kButtonGap) / 2, buttonY, kButtonWidth, kButtonHeight), tr("Stay"));
    dialog.uiChild = engine::Ref<engine::GameObject>::FromRaw(child);
    dialog.uiAdImage = picture->RefAs<engine::Image>();
    dialog.uiExitBtn = exit->RefAs<engine::Button>();
    dialog.uiCloseBtn = stay->RefAs<engine::Button>();
    // The handlers hold a Ref and resolve it at the tap, so a tap that finds the dialog gone does
    // nothing.
    auto self = dialog.RefAs<SelfAdQuitDialog>();
    tap->onClick.AddListener([self] {
        if (auto* d = self.get()) d->OnAdClick();
    });
    exit->onClick.AddListener([self] {
        if (auto* d = self.get()) d->OnExitBtn();
    });
    stay->onClick.AddListener([self] {
        if (auto* d = self.get()) d->onCancelBtn();
    });
    auto* tween = panel->gameObject()->AddComponent<engine::TweenScale>();
    tween->from = {kOpenStartScale, kOpenStartScale, 1};
    tween->duration = kOpenSeconds;
    tween->SetEnabled(false);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{tween->RefAs<engine::Tweener>()};
}

void SelfAdQuitDialog::SetAd(const std::optional<SelfAdUnit>& unit) {
    engine::Log::Info("SetAd adUnit = " + (unit ? unit->assetName : std::string()));
    adUnit = unit;
}

void SelfAdQuitDialog::OnAdClick() {
    // The dialog stays open after the tap; without a promotion the tap does nothing.
    if (adUnit) engine::SystemUrl::Open(adUnit->url);
}

void SelfAdQuitDialog::ShowQuitDialog(Callback cb) {
    // Stored ahead of the check below, so a second call while the dialog is up, or still loading
    // its picture, only replaces the callback.
    closeCb = std::move(cb);
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (uiChild) uiChild->SetActive(false);
    gameObject()->SetAsLastSibling();
    opening_ = StartCoroutine(Opening());
}

engine::Routine SelfAdQuitDialog::Opening() {
    if (adUnit) co_await SelfAdInterstitial::LoadPicture(uiAdImage, adUnit->texutre);
    // The wait is over, so there is no longer a load for onCancelBtn to stop.
    opening_ = 0;
    if (uiChild) uiChild->SetActive(true);
    Show(true, nullptr, nullptr);
}

void SelfAdQuitDialog::onCancelBtn() {
    // A close during the picture load has to stop the routine, or it would go on to show the
    // dialog after it was closed.
    if (opening_) StopCoroutine(opening_);
    opening_ = 0;
    auto self = RefAs<SelfAdQuitDialog>();
    Close(true, true, [self] {
        SelfAdQuitDialog* d = self.get();
        // Called through a copy, so the callback may set a new closeCb or drop the dialog while it
        // runs.
        Callback callback = d ? d->closeCb : nullptr;
        if (callback) callback();
    });
}

void SelfAdQuitDialog::OnExitBtn() {
    // Exit takes the same closing path as staying, so closeCb runs for both and cannot tell them
    // apart. Without an AdSdk the dialog only closes.
    onCancelBtn();
    if (AdSdk* ads = AdSdk::Instance()) ads->SentToBack();
}
