#pragma once
// The level select.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UILevel : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UILevel>(); }
};
