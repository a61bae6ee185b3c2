#pragma once
// The question before a restart throws pairs away: Yes (Enter, the default) restarts once the dialog
// has closed, No (Escape, the cancel button) only closes it.
#include <functional>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipRestart : public UIDialog {
public:
    // What Yes does, set before the dialog is shown.
    std::function<void()> onYes;
    void Yes();
    void No();
    static void RegisterTemplate();

protected:
    void BeforeShow() override { answered_ = false; }

private:
    bool answered_ = false;
};
