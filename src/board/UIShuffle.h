#pragma once
// The shuffle confirmation.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIShuffle : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIShuffle>(); }
};
