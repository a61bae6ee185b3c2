#pragma once
// A plain notice: No video can be watched now. Its button and the back key close it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipVideoUnavailable : public UIDialog {
public:
    static void RegisterTemplate();
};
