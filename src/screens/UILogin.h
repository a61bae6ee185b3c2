#pragma once
// An empty dialog: the controller closes it when the main scene starts and nothing opens it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UILogin : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UILogin>(); }
};
