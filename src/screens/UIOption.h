#pragma once
// The options.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIOption : public UIDialog {
public:
    void UpdateBtnState() {}
    static void RegisterTemplate() { DialogTemplate::Register<UIOption>(); }
};
