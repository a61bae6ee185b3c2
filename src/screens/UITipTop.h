#pragma once
// The new-mode notice.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipTop : public UIDialog {
public:
    void SetDesc(const std::string& modename) { (void)modename; }
    static void RegisterTemplate() { DialogTemplate::Register<UITipTop>(); }
};
