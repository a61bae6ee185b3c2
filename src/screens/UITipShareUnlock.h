#pragma once
// Offers a share to unlock a mode. No flow of the game opens it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipShareUnlock : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipShareUnlock>(Layout); }
    void FBShare();

    engine::Ref<engine::GameObject> mBtn;   // the share button, offered only while a share can be made

protected:
    void BeforeShow() override;

private:
    static void Layout(UITipShareUnlock& dialog);
};
