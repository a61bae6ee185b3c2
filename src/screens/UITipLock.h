#pragma once
// The locked-mode notice.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipLock : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipLock>(); }
};
