/*
 * Lays out seven day cards with a gift panel over them and plays a timed show of one day's reward.
 * Layout builds the widgets, with the gift scaled to nothing. BeforeShow reads the day from the
 * profile and resets the cards and the gift; AfterShow then fills in the amount and starts the
 * chain of waits that shrinks the gift and lights the day's mark. CreditDay stands apart from the
 * showing: it changes the profile and touches no widget.
 */
#include "screens/UITipDailyLogin.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout: four day cards in the upper row, three in the lower, the gift over them.
constexpr float kPanelWidth = 650.f;
constexpr float kPanelHeight = 800.f;
constexpr float kCardWidth = 132.f;
constexpr float kCardHeight = 162.f;
constexpr float kCardGap = 14.f;
// The rows are 180 apart and the cards 162 high, which leaves 18 between them.
constexpr float kUpperRowY = 130.f;
constexpr float kLowerRowY = -50.f;
constexpr float kHintIcon = 54.f;
constexpr float kGiftPanelWidth = 420.f;
constexpr float kGiftPanelHeight = 330.f;
constexpr float kGiftIcon = 150.f;
constexpr float kGiftPopSeconds = 0.35f;

// Guards the lookups by date - 1, which would fall outside the seven-element arrays for day 0 or
// 8.
bool ValidDay(int date) { return date >= 1 && date <= UITipDailyLogin::kDays; }
}  // namespace

void UITipDailyLogin::Layout(UITipDailyLogin& dialog) {
    auto popup = S::MakePopup(dialog.gameObject(), tr("Daily Reward"), "", kPanelWidth, kPanelHeight);
    engine::GameObject* panel = popup.panel;
    S::SetText(popup.message, tr("Come back every day for bigger gifts!"));
    popup.message->transform().anchorMin = popup.message->transform().anchorMax = {0.5f, 1};
    popup.message->transform().anchoredPosition = {0, -110, 0};
    popup.message->transform().sizeDelta = {kPanelWidth - 120, 50};
    popup.message->fontSize = S::kSmallSize;

    for (int i = 0; i < kDays; ++i) {
        const bool upper = i < 4;
        const int inRow = upper ? 4 : 3;
        const int column = upper ? i : i - 4;
        // Each row is centred on its own width. Four cards take 4 * 132 + 3 * 14 = 570, so the
        // first centre is -285 + 66 = -219 and the next ones follow 146 apart; three cards take
        // 424 and sit at -146, 0 and 146.
        const float rowWidth = inRow * kCardWidth + (inRow - 1) * kCardGap;
        const float x = -rowWidth * 0.5f + kCardWidth * 0.5f + column * (kCardWidth + kCardGap);
        const float y = upper ? kUpperRowY : kLowerRowY;
        engine::Image* card = ui::MakeImage(panel, "Day" + std::to_string(i + 1), S::Sprite("card_login_day"),
                                            ui::Box::Center(x, y, kCardWidth, kCardHeight));
        card->raycastTarget = false;
        engine::GameObject* c = card->gameObject();
        S::Label(c, "Day", engine::Format(tr("Day %s"), {engine::Language::Number(i + 1)}), ui::Box::Top(0, -26, kCardWidth, 36), S::kSmallSize, S::kInk, true);
        ui::MakeImage(c, "Hint", S::Sprite("icon_hint"), ui::Box::Center(0, -4, kHintIcon, kHintIcon))->raycastTarget = false;
        S::Label(c, "Amount", "+ " + engine::Language::Number(kRewardHints[i]), ui::Box::Bottom(0, 26, kCardWidth, 36), S::kSmallSize, S::kInk, true);
        // The done picture fills the card and covers the label below it, so the day is written
        // again as its child.
        engine::Image* got = ui::MakeImage(c, "Got", S::Sprite("card_login_day_done"), ui::Box::Fill());
        got->raycastTarget = false;
        S::Label(got->gameObject(), "Day", engine::Format(tr("Day %s"), {engine::Language::Number(i + 1)}), ui::Box::Top(0, -26, kCardWidth, 36), S::kSmallSize,
                 S::kInk, true);
        got->gameObject()->SetActive(false);
        dialog.mGot[i] = engine::Ref<engine::GameObject>::FromRaw(got->gameObject());
        dialog.mDayCards[i] = card->RefAs<engine::Image>();
    }

    // The gift: today's hints popping up over the cards.
    engine::Image* gift = ui::MakePanel(panel, "Gift", S::Sprite("dialog_frame"), ui::Box::Center(0, 40, kGiftPanelWidth, kGiftPanelHeight));
    gift->raycastTarget = false;
    ui::MakeImage(gift->gameObject(), "Box", S::Sprite("icon_gift"), ui::Box::Center(-70, 40, kGiftIcon, kGiftIcon))->raycastTarget = false;
    ui::MakeImage(gift->gameObject(), "Hint", S::Sprite("icon_hint"), ui::Box::Center(90, 40, 110, 110))->raycastTarget = false;
    engine::Text* amount = S::Label(gift->gameObject(), "Amount", "", ui::Box::Center(0, -80, kGiftPanelWidth, 80), S::kTitleSize + 6, S::kInk, true);
    auto* pop = gift->gameObject()->AddComponent<engine::TweenScale>();
    pop->from = {0, 0, 1};
    pop->to = {1, 1, 1};
    pop->duration = kGiftPopSeconds;
    // Factor 0 is the from scale, zero in x and y, so the gift is not seen until AfterShow plays
    // the tween; disabled, it does not start by itself.
    pop->SetFactor(0);
    pop->SetEnabled(false);

    engine::Button* ok = S::PopupButtons(panel, "green", trNoop("OK")).first;
    auto self = dialog.RefAs<UITipDailyLogin>();
    ok->onClick.AddListener([self] {
        if (UITipDailyLogin* d = self.get()) d->OnOk();
    });
    dialog.mGiftAnim = pop->RefAs<engine::Tweener>();
    dialog.mGiftHintText = amount->RefAs<engine::Text>();
    dialog.mOkBtn = ok->RefAs<engine::Button>();
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(panel)};
}

// Marks the days before date as done and gives date itself the today picture. For date 3 the marks
// 0 and 1 light and card 2 changes; mark 2 stays dark until AfterShow lights it. Date 1 lights no
// mark, and date 8 would light all seven with no card as today.
void UITipDailyLogin::SetDate(int date) {
    mDate = date;
    for (auto& mark : mGot)
        if (mark) mark->SetActive(false);
    for (int i = 0; i < kDays && i <= date - 2; ++i)
        if (mGot[i]) mGot[i]->SetActive(true);
    for (int i = 0; i < kDays; ++i)
        if (mDayCards[i]) mDayCards[i]->sprite = S::Sprite(i == date - 1 ? "card_login_day_today" : "card_login_day");
}

int UITipDailyLogin::RewardHints(int date) { return ValidDay(date) ? kRewardHints[date - 1] : 0; }

// Reads the day from the profile, so the run must already be counted up to today. Each call adds
// the hints again, as no record of the credit is kept here.
void UITipDailyLogin::CreditDay(DataGameUser& user) {
    const int date = user.GetContinuouseLoginTimes();
    if (!ValidDay(date)) {
        engine::Log::Warning("UITipDailyLogin: no reward for day " + std::to_string(date) + " of the run");
        return;
    }
    user.AddUserHints(RewardHints(date));
}

void UITipDailyLogin::BeforeShow() {
    // The day comes before the opening, so that a showing without animation shows the right one.
    if (DataGameUser* user = DataGameUser::Instance()) SetDate(user->GetContinuouseLoginTimes());
    if (mGiftAnim) mGiftAnim->SetFactor(0);
    S::SetText(mGiftHintText, "");
    opened_ = false;
}

void UITipDailyLogin::AfterShow() {
    UIDialog::AfterShow();   // the home screen's buttons answer again
    opened_ = true;
    // What the home screen credited with the day.
    S::SetText(mGiftHintText, ValidDay(mDate) ? "+ " + engine::Language::Number(RewardHints(mDate)) : "");
    if (mGiftAnim) mGiftAnim->PlayForward();
    auto self = RefAs<UITipDailyLogin>();
    // The shrinking starts 3 seconds after the opening and takes 0.35, so the mark, due at 3.5,
    // lights after the gift has gone. Each wait looks the dialog up again, since it may have been
    // destroyed meanwhile.
    DoWaitFor(kGiftShownSeconds, [self] {
        UITipDailyLogin* d = self.get();
        if (!d) return;
        if (d->mGiftAnim) d->mGiftAnim->PlayBackward();
        d->DoWaitFor(kMarkDelaySeconds, [self] {
            UITipDailyLogin* later = self.get();
            if (later && ValidDay(later->mDate) && later->mGot[later->mDate - 1]) later->mGot[later->mDate - 1]->SetActive(true);
        });
    });
}

void UITipDailyLogin::OnOk() {
    ScreenRules::PlayClick();
    Close(true, false, nullptr);
}

