#pragma once
// The gift dialog: shows a gift of hints (or shuffles) that is already credited, so that closing the
// game while it is up loses nothing; OK closes it and then runs the caller's callback. A gift of 0 is
// the already-solved message and credits nothing. The back key does not close it.
#include <functional>
#include <string>

#include "base/Define.h"
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/text/Catalogue.h"

class UITipGetGift : public UIDialog {
public:
    static constexpr const char* kSolvedText = trNoop("You have already solved it.\nCome back tomorrow!");

    engine::Ref<engine::Text> mTipsNum;
    engine::Ref<engine::Text> mTipsDesc;
    engine::Ref<engine::Button> mOkBtn;
    Define::GiftType giftType = Define::GiftType::hint;
    int tipsNum = 0;
    std::function<void()> onClickCallback;

    // Shows the gift and credits it at once (saved), unless `credited` says the caller already has: a
    // win credits its gift together with the win.
    void SetGift(Define::GiftType type, int giftnum, const std::string& desc, bool credited = false);
    // Credits a gift of either kind, saved at once; a gift of 0 or less credits nothing.
    static void Credit(Define::GiftType type, int giftnum);
    void SetClickCallback(std::function<void()> callback) { onClickCallback = std::move(callback); }
    void OKBtn();
    void DoClose() override {}

    static void RegisterTemplate();
};
