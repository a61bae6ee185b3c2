#pragma once
// The rating prompt.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipRate : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipRate>(); }
};
