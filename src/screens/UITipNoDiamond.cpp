/*
 * Builds a popup with a share and a close button, and before each showing decides anew whether the
 * share button is there.
 */
#include "screens/UITipNoDiamond.h"

#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "services/FBSdk.h"
#include "engine/text/Catalogue.h"

void UITipNoDiamond::Layout(UITipNoDiamond& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Out of hints"), tr("Share the game with a friend and get free hints!"), 600, 560, "icon_hint");
    auto [share, close] = ScreenStyle::PopupButtons(popup.panel, "blue", trNoop("Share"), "grey", trNoop("Close"));
    auto self = dialog.RefAs<UITipNoDiamond>();
    share->onClick.AddListener([self] {
        if (UITipNoDiamond* d = self.get()) d->FBShare();
    });
    close->onClick.AddListener([self] {
        if (UITipNoDiamond* d = self.get()) d->DoClose();
    });
    dialog.mBtn = engine::Ref<engine::GameObject>::FromRaw(share->gameObject());
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipNoDiamond::BeforeShow() {
    FBSdk* fb = FBSdk::Instance();
    // With no FBSdk instance or no share on offer the button is hidden, and Close is the one
    // button left.
    if (mBtn) mBtn->SetActive(fb && fb->IsShareOffered());
}

// Starts the share and leaves the dialog open; no reward is added here.
void UITipNoDiamond::FBShare() {
    ScreenRules::PlayClick();
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}
