#pragma once
// A quit notice that no flow opens.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipQuit : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipQuit>(); }
};
