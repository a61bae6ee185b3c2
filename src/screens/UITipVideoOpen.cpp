/*
 * Registers a builder that fills the dialog with a panel, a text and an OK button whose click
 * closes it.
 */
#include "screens/UITipVideoOpen.h"

#include "screens/TipPanel.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 540.f;
constexpr float kPanelHeight = 380.f;
}  // namespace

void UITipVideoOpen::RegisterTemplate() {
    DialogTemplate::Register<UITipVideoOpen>([](UITipVideoOpen& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Video"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("The video is opening...\nWatch it to the end to get 5 hints."), ui::Box::Center(0, 35, kPanelWidth - 80, 130));
        auto* ok = TipPanel::Button(panel, "OK", "green", tr("OK"), ui::Box::Bottom(0, 55, 220, 88));
        // The click looks the dialog up again through its Ref, so a click that finds it gone does
        // nothing.
        ok->onClick.AddListener([ref = dialog.RefAs<UITipVideoOpen>()] {
            if (UITipVideoOpen* d = ref.get()) d->DoClose();
        });
    });
}
