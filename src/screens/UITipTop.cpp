/*
 * Shows which mode has opened, then either closes on a timer or leads to the mode menu. AfterShow
 * starts the timer and GoToBtn stops it before closing. The way to the menu is a chain of close
 * callbacks: this notice, the result, the board, then the menu.
 */
#include "screens/UITipTop.h"

#include "board/Navigator.h"
#include "engine/render/SpriteCache.h"
#include "screens/TipPanel.h"
#include "services/Speaker.h"
#include "data/DataGameProgress.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 540.f;
constexpr float kPanelHeight = 420.f;
}  // namespace

void UITipTop::RegisterTemplate() {
    DialogTemplate::Register<UITipTop>([](UITipTop& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("New Mode"), kPanelWidth, kPanelHeight);
        ui::MakeImage(panel, "Star", engine::SpriteCache::Get("UI/star_on"), ui::Box::Center(0, 90, 96, 96))
            ->raycastTarget = false;
        auto* desc = TipPanel::Label(panel, "Desc", "", ui::Box::Center(0, -10, kPanelWidth - 80, 90));
        desc->bold = true;
        auto* go = TipPanel::Button(panel, "GoTo", "green", tr("Play"), ui::Box::Bottom(0, 55, 240, 90));
        go->onClick.AddListener([ref = dialog.RefAs<UITipTop>()] {
            if (UITipTop* d = ref.get()) d->GoToBtn();
        });
        dialog.mDesc = desc->RefAs<engine::Text>();
        dialog.mBtnTxt = go->gameObject()->Find("Text")->GetComponent<engine::Text>()->RefAs<engine::Text>();
    });
}

// Turns the mode's internal name into the shown one; it changes nothing until the builder has set
// mDesc.
void UITipTop::SetDesc(const std::string& modename) {
    if (engine::Text* desc = mDesc.get()) desc->text = engine::Format(tr("%s! Open Up!"), {DataGameProgress::ShownName(modename)});
}

void UITipTop::BeforeShow() {
    if (engine::Text* label = mBtnTxt.get()) label->text = tr("Play");
}

// Started after the showing, so the two seconds do not include the opening. The id is kept for
// GoToBtn.
void UITipTop::AfterShow() { autoClose_ = StartCoroutine(AutoClose()); }

engine::Routine UITipTop::AutoClose() {
    co_await engine::Seconds(kAutoCloseSeconds);
    Close(true, false, nullptr);
}

void UITipTop::GoToBtn() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
    // A timer left running could call Close again with no callback while the chain below is under
    // way.
    if (autoClose_) StopCoroutine(autoClose_);
    // None of these callbacks captures the dialog; each looks the navigator up again, because
    // screens may have changed by the time it runs.
    Close(true, false, [] {
        Navigator* control = Navigator::Current();
        if (!control) return;
        auto openMenu = [] {
            if (Navigator* c = Navigator::Current())
                c->Show(Navigator::Screen::Menu, true, c->Find(Navigator::Screen::Home), nullptr);
        };
        auto closeBoard = [openMenu] {
            Navigator* c = Navigator::Current();
            UIDialog* game = c ? c->Find(Navigator::Screen::Game) : nullptr;
            // The menu waits for the board to close. If the board is not shown there is no close
            // to wait for, so the menu opens at once.
            if (game && game->IsShow())
                game->Close(true, false, openMenu);
            else
                openMenu();
        };
        // The result goes before the board it lies on; when it is not shown, the chain starts at
        // the board.
        if (UIDialog* score = control->Find(Navigator::Screen::TipScore); score && score->IsShow())
            score->Close(true, false, closeBoard);
        else
            closeBoard();
    });
}
