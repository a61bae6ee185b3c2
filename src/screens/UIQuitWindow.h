#pragma once
// The quit confirmation.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIQuitWindow : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIQuitWindow>(); }
};
