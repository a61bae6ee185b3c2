#pragma once
// The out-of-hints video offer.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipVideoAddHints : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipVideoAddHints>(); }
};
