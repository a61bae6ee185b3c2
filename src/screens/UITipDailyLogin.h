#pragma once
// The seven-day login reward: seven day marks and the hints of today's day of the run, 2, 5, 10, 30, 50,
// 60 and 100 for days 1 to 7. The dialog credits nothing itself: the home screen credits the day's hints
// with the new day, in the same save, before the dialog starts to open (CreditDay), so a stop at any
// moment of the opening keeps them; the dialog shows what was credited. Once it has opened, the gift pops
// up, shrinks away after 3 seconds and today's mark lights half a second later. The day is read from the
// profile when the dialog shows (the controller's SetDate afterwards gives the same day).
#include <array>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "data/DataGameUser.h"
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

    // The hints of that day of the run; 0 for a day outside 1 to 7.
    static int RewardHints(int date);
    // Credits the hints of the profile's present day of the run (logs a day outside 1 to 7). The caller
    // saves, with the day itself.
    static void CreditDay(DataGameUser& user);

    void SetDate(int date);
    // Whether this showing has finished opening.
    bool hasOpened() const { return opened_; }

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UITipDailyLogin& dialog);
    void OnOk();
    bool opened_ = false;
};
