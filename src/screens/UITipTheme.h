#pragma once
// The theme chooser.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipTheme : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipTheme>(); }
};
