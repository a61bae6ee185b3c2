#pragma once
// The mode menu.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIMenu : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIMenu>(); }
};
