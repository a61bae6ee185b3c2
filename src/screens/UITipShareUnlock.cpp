#include "screens/UITipShareUnlock.h"

#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "services/FBSdk.h"

void UITipShareUnlock::Layout(UITipShareUnlock& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), "Share to unlock", "Share the game with your friends\nto open this mode now.");
    auto [share, close] = ScreenStyle::PopupButtons(popup.panel, "blue", "Share", "grey", "Close");
    auto self = dialog.RefAs<UITipShareUnlock>();
    share->onClick.AddListener([self] {
        if (UITipShareUnlock* d = self.get()) d->FBShare();
    });
    close->onClick.AddListener([self] {
        if (UITipShareUnlock* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipShareUnlock::FBShare() {
    ScreenRules::PlayClick();
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}
