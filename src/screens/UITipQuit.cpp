#include "screens/UITipQuit.h"

#include "app/UIControl.h"
#include "board/UIGame.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"

void UITipQuit::Layout(UITipQuit& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), "Leave level?", "This board will be lost.\nYou can play the level again any time.");
    auto [leave, stay] = ScreenStyle::PopupButtons(popup.panel, "red", "Leave", "green", "Play on");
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
    Close(true, false, [] {
        UIControl* control = ScreenRules::Control();
        if (UIGame* game = control ? control->uigame.get() : nullptr) game->Close(true, true, nullptr);
    });
}
