#pragma once
// The theme chooser: three tile themes, each tap saved at once and shown in the options' preview; there
// is no confirm step. It closes like any dialog.
#include <array>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"

class UITipTheme : public UIDialog {
public:
    static constexpr int kThemes = 3;
    std::array<engine::Ref<engine::GameObject>, kThemes> mIsOn;

    static void RegisterTemplate() { DialogTemplate::Register<UITipTheme>(Layout); }

    void UpdateState(int index);
    void ThemeOne();
    void ThemeTow();
    void ThemeThree();

protected:
    void BeforeShow() override;

private:
    static void Layout(UITipTheme& dialog);
    void Choose(int index);
};
