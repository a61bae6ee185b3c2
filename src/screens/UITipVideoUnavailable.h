#pragma once
// The notice that no video can be watched.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipVideoUnavailable : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipVideoUnavailable>(); }
};
