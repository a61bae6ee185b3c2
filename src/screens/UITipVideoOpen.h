#pragma once
// The notice that a video is opening.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipVideoOpen : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipVideoOpen>(); }
};
