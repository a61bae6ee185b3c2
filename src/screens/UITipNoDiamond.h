#pragma once
// The out-of-diamonds notice.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipNoDiamond : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipNoDiamond>(); }
};
