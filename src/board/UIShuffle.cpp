/*
 * Builds the shuffle dialog and turns a button or key into one answer. Yes and No both set
 * `answered_`, play the click and close the dialog; Yes also reports the event and hands Close a
 * callback that deals the board again. BeforeShow clears the flag, so the same dialog can be shown
 * again.
 */
#include "board/UIShuffle.h"

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "engine/input/Input.h"
#include "screens/TipPanel.h"
#include "screens/UITipContinue.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 560.f;
constexpr float kPanelHeight = 420.f;
constexpr float kButtonWidth = 200.f;
constexpr float kButtonHeight = 88.f;
constexpr const char* kClickSound = "se_btnclick";

void Click() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(kClickSound);
}
}  // namespace

void UIShuffle::RegisterTemplate() {
    DialogTemplate::Register<UIShuffle>([](UIShuffle& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Shuffle"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("Deal the tiles left on the board again?\nOne shuffle per level."),
                        ui::Box::Center(0, 30, kPanelWidth - 80, 150));
        auto* yes = TipPanel::Button(panel, "Yes", "green", tr("Yes"), ui::Box::Bottom(-115, 60, kButtonWidth, kButtonHeight));
        auto* no = TipPanel::Button(panel, "No", "grey", tr("No"), ui::Box::Bottom(115, 60, kButtonWidth, kButtonHeight));
        auto ref = dialog.RefAs<UIShuffle>();
        yes->onClick.AddListener([ref] {
            if (UIShuffle* d = ref.get()) d->Yes();
        });
        no->onClick.AddListener([ref] {
            if (UIShuffle* d = ref.get()) d->No();
        });
        dialog.mYesBtn = yes->RefAs<engine::Button>();
        dialog.mNoBtn = no->RefAs<engine::Button>();
    });
}

void UIShuffle::Yes() {
    // Set before closing starts, so that Enter or Space no longer counts in Update while the
    // dialog is still up.
    answered_ = true;
    Click();
    Navigator* control = Navigator::Current();
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent("Shuffle", control ? control->PresentLevelNumber() : "0");
    Close(true, false, [] {
        // The navigator is looked up again because the one read above may no longer be current
        // when this callback runs.
        if (Navigator* c = Navigator::Current()) c->ReDealBoard();
    });
}

void UIShuffle::Update() {
    UIDialog::Update();
    using engine::Input;
    using engine::KeyCode;
    // Keys count only for the topmost dialog, so an Enter meant for one above it doesn't shuffle
    // the board.
    if (!IsShow() || answered_ || UITipContinue::TopDialog() != this) return;
    if (Input::GetKeyDown(KeyCode::Return, engine::KeyMod::kNone) || Input::GetKeyDown(KeyCode::Space, engine::KeyMod::kNone))
        Yes();
}

void UIShuffle::No() {
    answered_ = true;
    Click();
    Close(true, false, nullptr);
}
