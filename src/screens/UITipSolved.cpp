/*
 * Fills the popup with its fixed message and one OK button, whose listener checks its handle and
 * does nothing once the dialog is gone.
 */
#include "screens/UITipSolved.h"

#include "screens/ScreenStyle.h"

void UITipSolved::Layout(UITipSolved& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), "Solved!", kMessage);
    auto self = dialog.RefAs<UITipSolved>();
    ScreenStyle::PopupButtons(popup.panel, "green", "OK").first->onClick.AddListener([self] {
        if (UITipSolved* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}
