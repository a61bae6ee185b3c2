#pragma once
// The more-games list with the reward board.
// Built in full with the promotion dialogs.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIMore : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIMore>(); }
};
