#include "screens/UITipLock.h"

#include "board/Navigator.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"

void UITipLock::Layout(UITipLock& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), "Locked", "", 600, 560, "icon_lock");
    dialog.mDesc = popup.message->RefAs<engine::Text>();
    auto self = dialog.RefAs<UITipLock>();
    ScreenStyle::PopupButtons(popup.panel, "green", "OK").first->onClick.AddListener([self] {
        if (UITipLock* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipLock::BeforeShow() {
    Navigator* control = ScreenRules::Control();
    const int stars = control ? control->Stars() : 0;
    ScreenStyle::SetText(mDesc, "You need " + std::to_string(kRotateModeStars - stars) + " stars more to unlock Rotate Mode!");
}
