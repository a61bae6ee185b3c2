#pragma once
// The daily challenges.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIDaily : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIDaily>(); }
};
