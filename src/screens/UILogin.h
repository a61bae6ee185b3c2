#pragma once
// An empty dialog, closed when the main scene starts.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UILogin : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UILogin>(); }
};
