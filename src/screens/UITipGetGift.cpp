/*
 * Shows a reward dialog and, unless told that the reward is already credited, adds it to the
 * profile. SetGift fills the widgets, clears the old callback and calls Credit; OKBtn closes the
 * dialog and runs the callback once it is gone. A caller therefore sets its callback after
 * SetGift, not before.
 */
#include "screens/UITipGetGift.h"

#include "data/DataGameUser.h"
#include "engine/render/SpriteCache.h"
#include "screens/TipPanel.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 540.f;
constexpr float kPanelHeight = 560.f;
constexpr float kIconSize = 150.f;
constexpr float kNumberSize = 64.f;
constexpr engine::Color kNumberColor{0.85f, 0.42f, 0.05f, 1.f};
}  // namespace

void UITipGetGift::RegisterTemplate() {
    DialogTemplate::Register<UITipGetGift>([](UITipGetGift& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Gift"), kPanelWidth, kPanelHeight);
        auto* icon = ui::MakeImage(panel, "Icon", engine::SpriteCache::Get("UI/icon_gift"),
                                   ui::Box::Center(-70, 120, kIconSize, kIconSize));
        icon->raycastTarget = false;
        ui::MakeImage(panel, "Hint", engine::SpriteCache::Get("UI/icon_hint"), ui::Box::Center(40, 120, 90, 90))
            ->raycastTarget = false;
        auto* number = ui::MakeText(panel, "Num", "", ui::Box::Center(140, 115, 160, 90), kNumberSize, kNumberColor);
        number->bold = true;
        // Without wrapping, a long number stays on one line even if it is wider than its box of
        // 160.
        number->wrap = false;
        auto* desc = TipPanel::Label(panel, "Desc", "", ui::Box::Center(0, -30, kPanelWidth - 80, 130));
        auto* ok = TipPanel::Button(panel, "OK", "green", tr("OK"), ui::Box::Bottom(0, 60, 240, 90));
        ok->onClick.AddListener([ref = dialog.RefAs<UITipGetGift>()] {
            if (UITipGetGift* d = ref.get()) d->OKBtn();
        });
        dialog.mTipsNum = number->RefAs<engine::Text>();
        dialog.mTipsDesc = desc->RefAs<engine::Text>();
        dialog.mOkBtn = ok->RefAs<engine::Button>();
        dialog.SetKeyButtons(ok, nullptr);
    });
}

void UITipGetGift::SetGift(Define::GiftType type, int giftnum, const std::string& desc, bool credited) {
    giftType = type;
    if (giftnum != 0) {
        tipsNum = giftnum;
        if (engine::Text* num = mTipsNum.get()) num->text = "+" + engine::Language::Number(giftnum);
        if (engine::Text* text = mTipsDesc.get()) text->text = desc;
    } else {
        // Already solved: nothing to credit, whatever the dialog showed before.
        tipsNum = 0;
        if (engine::Text* num = mTipsNum.get()) num->text = "";
        if (engine::Text* text = mTipsDesc.get()) text->text = tr(kSolvedText);
    }
    // A callback left from an earlier gift must not run for this one.
    onClickCallback = nullptr;
    // In the solved case tipsNum is 0, so Credit returns at once even with credited false.
    if (!credited) Credit(giftType, tipsNum);
}

void UITipGetGift::Credit(Define::GiftType type, int giftnum) {
    if (giftnum <= 0) return;
    DataGameUser* user = DataGameUser::Instance();
    if (!user) return;
    // Every type other than shuffle is added as hints; without a profile this point is not reached
    // and nothing is added.
    if (type == Define::GiftType::shuffle)
        user->AddUserShuffle(giftnum);
    else
        user->AddUserHints(giftnum);
}

void UITipGetGift::OKBtn() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
    // The callback is read when the closing ends, not at the click, so one set in between still
    // counts.
    Close(true, false, [ref = RefAs<UITipGetGift>()] {
        UITipGetGift* d = ref.get();
        if (!d) return;
        // The copy keeps the function alive while it runs, even if it calls SetGift on this dialog
        // and so empties the member.
        auto callback = d->onClickCallback;
        if (callback) callback();
    });
}
