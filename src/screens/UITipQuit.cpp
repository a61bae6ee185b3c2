/*
 * Asks for confirmation and, on the leave button, closes this prompt first and the game screen
 * after it; the other button just closes the prompt.
 */
#include "screens/UITipQuit.h"

#include "board/Navigator.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

void UITipQuit::Layout(UITipQuit& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Leave level?"), tr("This board will be lost.\nYou can play the level again any time."));
    auto [leave, stay] = ScreenStyle::PopupButtons(popup.panel, "red", trNoop("Leave"), "green", trNoop("Play on"));
    dialog.SetKeyButtons(leave, stay);
    auto self = dialog.RefAs<UITipQuit>();
    leave->onClick.AddListener([self] {
        if (UITipQuit* d = self.get()) d->ClickToQuit();
    });
    stay->onClick.AddListener([self] {
        if (UITipQuit* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipQuit::ClickToQuit() {
    ScreenRules::PlayClick();
    // The game screen is looked up only when the prompt has closed, so no pointer is held that
    // could go stale meanwhile; if the navigator or the screen is missing by then, nothing more
    // happens.
    Close(true, false, [] {
        Navigator* control = ScreenRules::Control();
        if (UIDialog* game = control ? control->Find(Navigator::Screen::Game) : nullptr) game->Close(true, true, nullptr);
    });
}
