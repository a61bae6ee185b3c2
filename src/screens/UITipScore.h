#pragma once
// The level result.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipScore : public UIDialog {
public:
    void UpdateBtnState() {}
    static void RegisterTemplate() { DialogTemplate::Register<UITipScore>(); }
};
