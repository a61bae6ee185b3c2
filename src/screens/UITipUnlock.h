#pragma once
// The unlock notice.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipUnlock : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipUnlock>(); }
};
