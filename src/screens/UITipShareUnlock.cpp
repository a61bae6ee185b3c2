/*
 * Builds the share offer and passes its button on to the share SDK. Layout stores the share button
 * in mBtn, and BeforeShow shows or hides it on each opening. Sharing does not close the dialog or
 * unlock anything here.
 */
#include "screens/UITipShareUnlock.h"

#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "services/FBSdk.h"
#include "engine/text/Catalogue.h"

void UITipShareUnlock::Layout(UITipShareUnlock& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Share to unlock"), tr("Share the game to open this mode right away."), 600, 560, "icon_gift");
    // trNoop only marks the captions for translation; the source text is what PopupButtons
    // receives.
    auto [share, close] = ScreenStyle::PopupButtons(popup.panel, "blue", trNoop("Share"), "grey", trNoop("Close"));
    dialog.SetKeyButtons(share, close);
    auto self = dialog.RefAs<UITipShareUnlock>();
    share->onClick.AddListener([self] {
        if (UITipShareUnlock* d = self.get()) d->FBShare();
    });
    close->onClick.AddListener([self] {
        if (UITipShareUnlock* d = self.get()) d->DoClose();
    });
    dialog.mBtn = engine::Ref<engine::GameObject>::FromRaw(share->gameObject());
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipShareUnlock::BeforeShow() {
    FBSdk* fb = FBSdk::Instance();
    // Checked on each opening, since the offer may change between showings.
    if (mBtn) mBtn->SetActive(fb && fb->IsShareOffered());
}

void UITipShareUnlock::FBShare() {
    ScreenRules::PlayClick();
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}
