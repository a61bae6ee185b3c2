#pragma once
// The home screen.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIHome : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIHome>(); }
};
