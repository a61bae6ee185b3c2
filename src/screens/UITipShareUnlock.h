#pragma once
// The share-to-unlock notice.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipShareUnlock : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipShareUnlock>(); }
};
