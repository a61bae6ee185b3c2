#pragma once
// Says how many stars the rotating mode still needs. No flow of the game opens it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UITipLock : public UIDialog {
public:
    static constexpr int kRotateModeStars = 30;
    engine::Ref<engine::Text> mDesc;
    static void RegisterTemplate() { DialogTemplate::Register<UITipLock>(Layout); }

protected:
    void BeforeShow() override;

private:
    static void Layout(UITipLock& dialog);
};
