#pragma once
// Asks whether to leave the level being played; leaving closes the board back to the screen it came
// from. No flow of the game opens it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipQuit : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipQuit>(Layout); }
    void ClickToQuit();

private:
    static void Layout(UITipQuit& dialog);
};
