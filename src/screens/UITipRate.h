#pragma once
// The rating prompt: five stars; a tap on one rates (four or five also open the store page) and leads to
// a gift of 2 hints; the close button and the back key go on without rating.
#include <functional>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/ui/Toggle.h"

class UITipRate : public UIDialog {
public:
    static constexpr int kStarCount = 5;
    static constexpr int kRateGiftHints = 2;
    static constexpr const char* kThanksText = "Congratulations!\nThanks for your appraise!";

    std::vector<engine::Ref<engine::Toggle>> mStars;
    bool init = false;
    std::function<void()> onClickCallback;

    void Awake() override;
    void Init();
    void SetClickCallback(std::function<void()> cb) { onClickCallback = std::move(cb); }
    void StarOne(bool isOn);
    void StarTwo(bool isOn);
    void StarThree(bool isOn);
    void StarFour(bool isOn);
    void StarFive(bool isOn);
    void StarMark(int num);
    void CloseDialog();
    void DoClose() override { CloseDialog(); }
    static void RegisterTemplate();

protected:
    void BeforeShow() override;

private:
    bool chosen_ = false;   // a star or the close was taken: the rest of this showing does nothing
};
