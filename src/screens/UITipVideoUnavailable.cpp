/*
 * Registers a builder that gives the dialog a panel, the text that no video can be had, and an OK
 * button that closes it.
 */
#include "screens/UITipVideoUnavailable.h"

#include "screens/TipPanel.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 540.f;
constexpr float kPanelHeight = 380.f;
}  // namespace

void UITipVideoUnavailable::RegisterTemplate() {
    DialogTemplate::Register<UITipVideoUnavailable>([](UITipVideoUnavailable& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("No Video"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("No video is available right now.\nPlease try again later."), ui::Box::Center(0, 35, kPanelWidth - 80, 130));
        auto* ok = TipPanel::Button(panel, "OK", "green", tr("OK"), ui::Box::Bottom(0, 55, 220, 88));
        // The Ref is resolved only when the button is clicked; a null result means there is no
        // dialog left to close.
        ok->onClick.AddListener([ref = dialog.RefAs<UITipVideoUnavailable>()] {
            if (UITipVideoUnavailable* d = ref.get()) d->DoClose();
        });
    });
}
