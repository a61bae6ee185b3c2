#pragma once
// The quit confirmation of the home screen's back key. Quit closes it and leaves the game; Stay and the
// back key close it like any dialog; on the desktop Enter is Quit.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UIQuitWindow : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UIQuitWindow>(Layout); }
    void Exit();

private:
    static void Layout(UIQuitWindow& dialog);
};
