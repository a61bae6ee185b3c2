#pragma once
// The game screen: one level's board, its bars and the flow from start to win.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIGame : public UIDialog {
public:
    void ChangeTheme() {}   // redraws the board in the present theme; comes with the board
    static void RegisterTemplate() { DialogTemplate::Register<UIGame>(); }
};
