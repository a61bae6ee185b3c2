#pragma once
// The self-promotion interstitial.
// Built in full with the promotion dialogs.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class SelfAdInterstitial : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<SelfAdInterstitial>(); }
};
