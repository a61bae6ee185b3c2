#pragma once
// The self-promotion quit dialog.
// Built in full with the promotion dialogs.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class SelfAdQuitDialog : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<SelfAdQuitDialog>(); }
};
