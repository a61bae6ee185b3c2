#pragma once
// A plain notice: A video is on its way: the reward follows when it has been watched to the end. Its button and the back key close it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipVideoOpen : public UIDialog {
public:
    static void RegisterTemplate();
};
