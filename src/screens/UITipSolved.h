#pragma once
// The notice that today's daily challenge is already won. Its button and the back key close it.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipSolved : public UIDialog {
public:
    static constexpr const char* kMessage = "You have already solved this challenge.\nCome back tomorrow for a new one!";
    static void RegisterTemplate() { DialogTemplate::Register<UITipSolved>(Layout); }

private:
    static void Layout(UITipSolved& dialog);
};
