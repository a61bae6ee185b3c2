/*
 * Shows a mode's price in stars beside a lock and keeps an opened state ready behind it. Layout
 * builds two boxes in the same place, and BeforeShow brings the locked one back on each opening.
 * SetGameMode fills in the price and can be called once the layout has set mPrice.
 */
#include "screens/UITipUnlock.h"

#include "data/DataGameModeSave.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Used for both boxes, so one takes the place of the other without a jump.
constexpr float kBoxY = 90.f;
constexpr float kLockSize = 120.f;
constexpr float kPriceStar = 52.f;
}  // namespace

void UITipUnlock::Layout(UITipUnlock& dialog) {
    auto popup = S::MakePopup(dialog.gameObject(), tr("Locked Mode"), tr("Collect stars to open this mode."), 600, 600);
    // Moves the message down to leave the middle of the panel to the boxes, which reach from -20
    // to 200.
    popup.message->transform().anchoredPosition.y = -120;
    engine::GameObject* panel = popup.panel;
    engine::GameObject* lockBox = ui::MakeObject(panel, "LockBox", ui::Box::Center(0, kBoxY, 400, 220));
    engine::Image* lock = ui::MakeImage(lockBox, "Lock", S::Sprite("icon_lock"), ui::Box::Center(0, 40, kLockSize, kLockSize));
    lock->raycastTarget = false;
    ui::MakeImage(lockBox, "Star", S::Sprite("star_on"), ui::Box::Center(-50, -70, kPriceStar, kPriceStar))->raycastTarget = false;
    engine::Text* price = S::Label(lockBox, "Price", "", ui::Box::Center(30, -70, 120, 60), S::kHeadingSize, S::kInk, true,
                                   engine::HorizontalAlign::Left);
    engine::GameObject* unlockBox = ui::MakeObject(panel, "UnlockBox", ui::Box::Center(0, kBoxY, 400, 220));
    ui::MakeImage(unlockBox, "Open", S::Sprite("icon_check"), ui::Box::Center(0, 20, kLockSize, kLockSize))->raycastTarget = false;

    auto* shake = lock->gameObject()->AddComponent<engine::TweenScale>();
    shake->from = {1, 1, 1};
    shake->to = {1.15f, 1.15f, 1};
    shake->duration = 0.3f;
    // Added switched off, so the lock stands still after the layout. When run, it grows the lock
    // by 15 percent in 0.3 seconds.
    shake->SetEnabled(false);

    auto [unlock, ok] = S::PopupButtons(panel, "grey", trNoop("Unlock"), "green", trNoop("OK"));
    // Enter goes to OK, the button that closes, and not to Unlock.
    dialog.SetKeyButtons(ok, nullptr);
    auto self = dialog.RefAs<UITipUnlock>();
    unlock->onClick.AddListener([self] {
        if (UITipUnlock* d = self.get()) d->UnlockBtn();
    });
    ok->onClick.AddListener([self] {
        if (UITipUnlock* d = self.get()) d->OkBtn();
    });
    dialog.mUnlockAni = shake->RefAs<engine::Tweener>();
    // Holds the parts that BeforeShow must make visible again, here only the lock.
    dialog.mUnlockAniElement = {engine::Ref<engine::GameObject>::FromRaw(lock->gameObject())};
    dialog.mLockBox = engine::Ref<engine::GameObject>::FromRaw(lockBox);
    dialog.mUnlockBox = engine::Ref<engine::GameObject>::FromRaw(unlockBox);
    dialog.mPrice = price->RefAs<engine::Text>();
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(panel)};
}

// The pointer is kept without ownership, so the mode must outlive its use here. Null clears
// gameMode but leaves the last price on the label.
void UITipUnlock::SetGameMode(DataGameModeSave* mode) {
    gameMode = mode;
    if (mode) S::SetText(mPrice, engine::Language::Number(mode->gameToUnLock));
}

// Puts back the locked look: the tween at its start, the lock visible, the locked box on and the
// opened box off. Each ref is checked first, as one that was not set has nothing to reset.
void UITipUnlock::BeforeShow() {
    if (mUnlockAni) mUnlockAni->ResetToBeginning();
    for (auto& element : mUnlockAniElement)
        if (element && !element->activeSelf()) element->SetActive(true);
    if (mLockBox) mLockBox->SetActive(true);
    if (mUnlockBox) mUnlockBox->SetActive(false);
}

void UITipUnlock::OkBtn() {
    ScreenRules::PlayClick();
    Close(true, true, nullptr);
}
