/*
 * Builds the restart question and lets one answer through for each showing. RegisterTemplate wires
 * the buttons and their keys to Yes and No, which share the answered_ latch; BeforeShow clears it
 * for the next opening.
 */
#include "screens/UITipRestart.h"

#include "screens/TipPanel.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 560.f;
constexpr float kPanelHeight = 420.f;

void Click() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
}
}  // namespace

void UITipRestart::RegisterTemplate() {
    DialogTemplate::Register<UITipRestart>([](UITipRestart& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Restart"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("Play this deal again from the start?\nThe pairs taken go back."),
                        ui::Box::Center(0, 30, kPanelWidth - 80, 150));
        auto ref = dialog.RefAs<UITipRestart>();
        auto* yes = TipPanel::Button(panel, "Yes", "green", tr("Yes (Enter)"), ui::Box::Bottom(-120, 60, 220, 88));
        // The listener holds a ref and checks it, so a tap does nothing once the ref no longer
        // yields the dialog.
        yes->onClick.AddListener([ref] {
            if (UITipRestart* d = ref.get()) d->Yes();
        });
        auto* no = TipPanel::Button(panel, "No", "grey", tr("No (Esc)"), ui::Box::Bottom(120, 60, 220, 88));
        no->onClick.AddListener([ref] {
            if (UITipRestart* d = ref.get()) d->No();
        });
        dialog.SetKeyButtons(yes, no);
    });
}

void UITipRestart::Yes() {
    if (answered_) return;
    // Set before Close, so a second tap or Enter during the closing cannot hand over onYes twice.
    answered_ = true;
    Click();
    Close(true, false, onYes);
}

void UITipRestart::No() {
    if (answered_) return;
    answered_ = true;
    Click();
    Close(true, false, nullptr);
}
