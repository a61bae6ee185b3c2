/*
 * Lays out a one-button notice whose OK goes through DoClose; the listener checks its ref first,
 * so a tap without a dialog does nothing.
 */
#include "screens/UITipSolved.h"

#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

void UITipSolved::Layout(UITipSolved& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Solved!"), tr(kMessage), 600, 560, "icon_check");
    auto self = dialog.RefAs<UITipSolved>();
    ScreenStyle::PopupButtons(popup.panel, "green", trNoop("OK")).first->onClick.AddListener([self] {
        if (UITipSolved* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}
