#pragma once
// The new-mode notice, above the result dialog when a win brings the star total to a mode's threshold.
// It closes by itself after two seconds; its button goes straight to the mode menu. The back key does
// not close it.
#include <string>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UITipTop : public UIDialog {
public:
    static constexpr float kAutoCloseSeconds = 2.f;

    engine::Ref<engine::Text> mDesc;
    engine::Ref<engine::Text> mBtnTxt;

    void SetDesc(const std::string& modename);
    void GoToBtn();
    void DoClose() override {}
    static void RegisterTemplate();

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    engine::Routine AutoClose();
    engine::RoutineId autoClose_ = 0;   // stopped by the button, so its chain is not cut
};
