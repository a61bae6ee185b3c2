/*
 * Builds a popup with a Quit and a Stay button whose listeners hold a reference to the dialog and
 * test it before use, so a click does nothing once the dialog is gone. Exit closes the dialog
 * first, then calls SentToBack on the ads object if there is one.
 */
#include "screens/UIQuitWindow.h"

#include "ads/AdSdk.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

void UIQuitWindow::Layout(UIQuitWindow& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Quit"), tr("Leave the game?\nYour progress is saved."));
    auto [quit, stay] = ScreenStyle::PopupButtons(popup.panel, "red", trNoop("Quit"), "green", trNoop("Stay"));
    dialog.SetKeyButtons(quit, stay);
    auto self = dialog.RefAs<UIQuitWindow>();
    quit->onClick.AddListener([self] {
        if (UIQuitWindow* d = self.get()) d->Exit();
    });
    stay->onClick.AddListener([self] {
        if (UIQuitWindow* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UIQuitWindow::Exit() {
    Close(true, true, nullptr);
    if (AdSdk* ads = ScreenRules::Ads()) ads->SentToBack();
}
