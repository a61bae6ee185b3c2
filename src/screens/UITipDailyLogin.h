#pragma once
// The seven-day login reward: seven day marks and the hints of today's day of the run, 2, 5, 10, 30, 50,
// 60 and 100 for days 1 to 7. The hints are credited once the dialog has opened; a dialog closed before
// its opening ended still credits them, once. Then the gift pops up, shrinks away after 3 seconds and
// today's mark lights half a second later. The day is read from the profile when the dialog shows (the
// controller's SetDate afterwards gives the same day).
#include <array>

#include "app/DialogTemplate.h"
#include "app/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UITipDailyLogin : public UIDialog {
public:
    static constexpr int kDays = 7;
    static constexpr std::array<int, kDays> kRewardHints = {2, 5, 10, 30, 50, 60, 100};
    static constexpr float kGiftShownSeconds = 3.f;
    static constexpr float kMarkDelaySeconds = 0.5f;

    std::array<engine::Ref<engine::GameObject>, kDays> mGot;
    engine::Ref<engine::Tweener> mGiftAnim;
    engine::Ref<engine::Text> mGiftHintText;
    engine::Ref<engine::Button> mOkBtn;
    int mDate = 0;
    std::array<engine::Ref<engine::Image>, kDays> mDayCards;   // today's glows

    static void RegisterTemplate() { DialogTemplate::Register<UITipDailyLogin>(Layout); }

    void SetDate(int date);
    engine::Routine DoWaitFor(float time, Callback callback);
    // Whether today's hints are still to be credited by this showing.
    bool creditPending() const { return creditPending_; }

protected:
    void BeforeShow() override;
    void AfterShow() override;
    void AfterClose() override;

private:
    static void Layout(UITipDailyLogin& dialog);
    void Credit();
    void OnOk();
    bool creditPending_ = false;
};
