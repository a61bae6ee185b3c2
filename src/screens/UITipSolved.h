#pragma once
// The notice that today's daily challenge is already won. Its button and the back key close it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/text/Catalogue.h"

class UITipSolved : public UIDialog {
public:
    static constexpr const char* kMessage = trNoop("Solved for today.\nA new challenge comes tomorrow!");
    static void RegisterTemplate() { DialogTemplate::Register<UITipSolved>(Layout); }

private:
    static void Layout(UITipSolved& dialog);
};
