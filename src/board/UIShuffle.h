#pragma once
// The shuffle confirmation over the board: Yes deals the tiles left again once the dialog has closed,
// No only closes it.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/ui/Button.h"

class UIShuffle : public UIDialog {
public:
    engine::Ref<engine::Button> mYesBtn;
    engine::Ref<engine::Button> mNoBtn;

    void Yes();
    void No();
    // Enter or Space answers Yes; the back key is No, as for any dialog.
    void Update() override;
    static void RegisterTemplate();

protected:
    void BeforeShow() override { answered_ = false; }

private:
    bool answered_ = false;
};
