#pragma once
// The shuffle confirmation over the board: Yes deals the tiles left again once the dialog has closed,
// No only closes it.
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"
#include "engine/ui/Button.h"

class UIShuffle : public UIDialog {
public:
    engine::Ref<engine::Button> mYesBtn;
    engine::Ref<engine::Button> mNoBtn;

    void Yes();
    void No();
    static void RegisterTemplate();
};
