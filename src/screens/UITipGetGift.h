#pragma once
// The gift dialog: shows a gift of hints (or shuffles) and credits it when OK is pressed, after the
// dialog has closed; then runs the caller's callback. A gift of 0 is the already-solved message and
// credits nothing. The back key does not close it.
#include <functional>
#include <string>

#include "app/Define.h"
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UITipGetGift : public UIDialog {
public:
    static constexpr const char* kSolvedText = "You have already solved it.\nCome back tomorrow!";

    engine::Ref<engine::Text> mTipsNum;
    engine::Ref<engine::Text> mTipsDesc;
    engine::Ref<engine::Button> mOkBtn;
    Define::GiftType giftType = Define::GiftType::hint;
    int tipsNum = 0;
    std::function<void()> onClickCallback;

    void SetGift(Define::GiftType type, int giftnum, const std::string& desc);
    void SetClickCallback(std::function<void()> callback) { onClickCallback = std::move(callback); }
    void OKBtn();
    void DoClose() override {}

    static void RegisterTemplate();

private:
    // A gift shown and not yet credited: a new gift in its place credits it first, so neither is lost.
    void CreditPending();
    bool pending_ = false;
};
