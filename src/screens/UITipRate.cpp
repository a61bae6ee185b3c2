/*
 * Shows five star toggles and a close button and turns the first star chosen into a rating and a
 * gift. Init ties each toggle to its handler, the handlers pass their number to StarMark, and
 * StarMark closes the dialog, reports the rating and opens the gift dialog through the navigator.
 * StarMark and CloseDialog share chosen_, which BeforeShow clears, so one showing ends in just one
 * of them.
 */
#include "screens/UITipRate.h"

#include "board/Navigator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "screens/RateController.h"
#include "screens/TipPanel.h"
#include "screens/UITipGetGift.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 600.f;
constexpr float kPanelHeight = 440.f;
constexpr float kStarSize = 88.f;
constexpr float kStarStep = 100.f;
}  // namespace

void UITipRate::RegisterTemplate() {
    DialogTemplate::Register<UITipRate>([](UITipRate& dialog) {
        using engine::SpriteCache;
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Rate Us"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("Enjoying the game?\nTap a star to rate it!"), ui::Box::Center(0, 70, 520, 100));
        // Star centres run from -200 to 200 in steps of 100, so stars 88 wide stand 12 apart.
        for (int i = 0; i < kStarCount; ++i) {
            auto* star = ui::MakeToggle(panel, "Star" + std::to_string(i + 1),
                                        ui::Box::Center((i - 2) * kStarStep, -40, kStarSize, kStarSize),
                                        SpriteCache::Get("UI/rate_star_off"), SpriteCache::Get("UI/rate_star_on"));
            dialog.mStars.push_back(star->RefAs<engine::Toggle>());
        }
        auto* close = ui::MakeButton(panel, "Close", SpriteCache::Get("UI/btn_round_red"),
                                     ui::Box{{1, 1}, {1, 1}, {-20, -20}, {72, 72}});
        ui::MakeImage(close->gameObject(), "Icon", SpriteCache::Get("UI/icon_close"), ui::Box::Center(0, 0, 40, 40))
            ->raycastTarget = false;
        close->onClick.AddListener([ref = dialog.RefAs<UITipRate>()] {
            if (UITipRate* d = ref.get()) d->CloseDialog();
        });
    });
}

void UITipRate::Awake() {
    init = false;
    Init();
}

// Checks all five toggles before adding the first listener. A call that comes too early thus
// leaves nothing half wired, and BeforeShow can try again without doubling listeners.
void UITipRate::Init() {
    if (mStars.size() != static_cast<size_t>(kStarCount)) return;
    for (auto& star : mStars)
        if (!star) return;
    auto ref = RefAs<UITipRate>();
    // The order must match mStars: handlers[0] serves Star1 and reports 1.
    void (UITipRate::*handlers[kStarCount])(bool) = {&UITipRate::StarOne, &UITipRate::StarTwo, &UITipRate::StarThree,
                                                     &UITipRate::StarFour, &UITipRate::StarFive};
    for (int i = 0; i < kStarCount; ++i)
        mStars[i]->onValueChanged.AddListener([ref, handler = handlers[i]](bool on) {
            if (UITipRate* d = ref.get()) (d->*handler)(on);
        });
    init = true;
}

void UITipRate::BeforeShow() {
    chosen_ = false;
    if (!init) Init();
    for (auto& star : mStars)
        if (star) star->SetIsOn(false);
}

// Only switching on counts as a choice; the toggles are also switched off, as BeforeShow does.
void UITipRate::StarOne(bool isOn) {
    if (isOn) StarMark(1);
}
void UITipRate::StarTwo(bool isOn) {
    if (isOn) StarMark(2);
}
void UITipRate::StarThree(bool isOn) {
    if (isOn) StarMark(3);
}
void UITipRate::StarFour(bool isOn) {
    if (isOn) StarMark(4);
}
void UITipRate::StarFive(bool isOn) {
    if (isOn) StarMark(5);
}

void UITipRate::StarMark(int num) {
    if (chosen_) return;
    chosen_ = true;
    engine::Log::Info("Starnum: " + std::to_string(num));
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
    Close(true, false, [ref = RefAs<UITipRate>(), num] {
        if (RateController* rate = RateController::Instance()) rate->Rate(num);
        Navigator* control = Navigator::Current();
        if (!control) return;
        control->Show(Navigator::Screen::TipGetGift, true, nullptr, nullptr);
        if (auto* gift = static_cast<UITipGetGift*>(control->Find(Navigator::Screen::TipGetGift))) {
            // The credited argument is left at false, so SetGift adds the hints itself. It also
            // clears the callback, so SetClickCallback has to follow it.
            gift->SetGift(Define::GiftType::hint, kRateGiftHints, kThanksText);
            // After a star, the caller's callback waits until the gift dialog is confirmed.
            gift->SetClickCallback([ref] {
                UITipRate* d = ref.get();
                if (d && d->onClickCallback) d->onClickCallback();
            });
        }
    });
}

void UITipRate::CloseDialog() {
    if (chosen_) return;
    chosen_ = true;
    // No callback goes to Close here: the caller's runs right after this call, without waiting for
    // the animation to end.
    Close(true, true, nullptr);
    auto callback = onClickCallback;
    if (callback) callback();
}
