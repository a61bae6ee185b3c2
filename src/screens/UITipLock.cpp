/*
 * Builds a notice with one OK button and, before each showing, works out from the navigator's
 * present star count how many are still needed.
 */
#include "screens/UITipLock.h"

#include "board/Navigator.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

void UITipLock::Layout(UITipLock& dialog) {
    auto popup = ScreenStyle::MakePopup(dialog.gameObject(), tr("Locked"), "", 600, 560, "icon_lock");
    dialog.mDesc = popup.message->RefAs<engine::Text>();
    auto self = dialog.RefAs<UITipLock>();
    ScreenStyle::PopupButtons(popup.panel, "green", trNoop("OK")).first->onClick.AddListener([self] {
        if (UITipLock* d = self.get()) d->DoClose();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{ScreenStyle::PopupTween(popup.panel)};
}

void UITipLock::BeforeShow() {
    Navigator* control = ScreenRules::Control();
    // With no navigator the count is taken as 0, so the text asks for all 30.
    const int stars = control ? control->Stars() : 0;
    const int more = kRotateModeStars - stars;
    // The number both picks the singular or plural text and fills it in: 29 stars give 1 and the
    // singular, 12 give 18 and the plural.
    ScreenStyle::SetText(mDesc, engine::Format(trn("You need %s star more to unlock Rotate Mode!",
                                                   "You need %s stars more to unlock Rotate Mode!", more),
                                               {engine::Language::Number(more)}));
}
