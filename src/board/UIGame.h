#pragma once
// The game screen: one level's board, its bars and the flow from start to win.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIGame : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIGame>(); }
};
