#pragma once
// The already-solved notice of the daily challenges.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipSolved : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipSolved>(); }
};
