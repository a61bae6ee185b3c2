#pragma once
// Shows a locked mode's star price, with a lock that the unlock animation opens. No flow of the game
// opens it; its unlock button does nothing.
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Text.h"

struct DataGameModeSave;

class UITipUnlock : public UIDialog {
public:
    engine::Ref<engine::Tweener> mUnlockAni;
    std::vector<engine::Ref<engine::GameObject>> mUnlockAniElement;
    engine::Ref<engine::GameObject> mLockBox;
    engine::Ref<engine::GameObject> mUnlockBox;
    engine::Ref<engine::Text> mPrice;
    DataGameModeSave* gameMode = nullptr;   // not owned

    static void RegisterTemplate() { DialogTemplate::Register<UITipUnlock>(Layout); }
    void SetGameMode(DataGameModeSave* mode);
    void UnlockBtn() {}
    void OkBtn();

protected:
    void BeforeShow() override;

private:
    static void Layout(UITipUnlock& dialog);
};
