#pragma once
// The seven-day login reward.
// Built in full with the screens.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"

class UITipDailyLogin : public UIDialog {
public:
    int mDate = 0;
    void SetDate(int date) { mDate = date; }
    static void RegisterTemplate() { DialogTemplate::Register<UITipDailyLogin>(); }
};
