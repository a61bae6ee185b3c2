#pragma once
// The question before a restart throws pairs away: Yes (Enter) restarts once the dialog has closed,
// No (the back key) only closes it.
#include <functional>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipRestart : public UIDialog {
public:
    // What Yes does, set before the dialog is shown.
    std::function<void()> onYes;
    void Yes();
    void No();
    void Update() override;
    static void RegisterTemplate();

protected:
    void BeforeShow() override { answered_ = false; }

private:
    bool answered_ = false;
};
