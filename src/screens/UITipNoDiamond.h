#pragma once
// Out of hints: offers a share for a gift, once a day. No flow of the game opens it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"

class UITipNoDiamond : public UIDialog {
public:
    engine::Ref<engine::GameObject> mBtn;   // the share button
    static void RegisterTemplate() { DialogTemplate::Register<UITipNoDiamond>(Layout); }
    void FBShare();

protected:
    void BeforeShow() override;

private:
    static void Layout(UITipNoDiamond& dialog);
};
