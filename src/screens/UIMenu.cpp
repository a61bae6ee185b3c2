/*
 * Builds the mode menu and leads from it to the neighbouring screens. Layout creates the pager,
 * its two pages and the buttons and stores references to them, so it has to run before
 * CreatMenuItem can hang rows on the pages. On each showing the star total is redrawn at once and
 * the rows by a coroutine, a few at a time. Choosing a mode or the layouts list closes the menu
 * first and opens the next screen from the close callback, while the options open with the menu
 * left in place.
 */
#include "screens/UIMenu.h"

#include "board/Navigator.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/core/Log.h"
#include "engine/layout/VerticalLayout.h"
#include "engine/ui/Button.h"
#include "platform/Device.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UIMenuItem.h"
#include "screens/UIScrollRectController.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the menu.
constexpr float kPagerTop = S::kTopBarHeight + 10.f;   // below the top bar
constexpr float kPagerBottom = 160.f;                  // above the indicators and the options button
constexpr float kRowSpacing = 22.f;
constexpr float kListPadding = 24.f;
constexpr float kIndicatorY = 112.f;
constexpr float kPageTitleY = 62.f;
}  // namespace

void UIMenu::Layout(UIMenu& menu) {
    engine::GameObject* content = ui::MakeObject(menu.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    UIScrollRectController* pager =
        UIScrollRectController::Build(content, "Pager", S::PagerBox(kPagerTop, kPagerBottom),
                                      kPages, true);
    // The pager and each page's list get the same row height and spacing, so that both reckon with
    // the same rows. Change them together.
    pager->itemHeight = UIMenuItem::kHeight;
    pager->itemSpacing = kRowSpacing;
    for (int i = 0; i < kPages; ++i) {
        auto* list = pager->Page(i)->AddComponent<engine::VerticalLayout>();
        list->spacing = kRowSpacing;
        list->childHeight = UIMenuItem::kHeight;
        list->controlWidth = false;
        // With this padding ten rows take 10 * 150 + 9 * 22 + 2 * 24 = 1746 units of height.
        list->padding = {0, 0, kListPadding, kListPadding};
        list->fitHeight = true;
    }
    pager->AddIndicators(content, ui::Box::Bottom(0, kIndicatorY, 200, 30));
    // One title for each page: the list has to grow with kPages, and the numbers in the texts
    // follow kRowsPerPage.
    pager->AddTitles(content, ui::Box::Bottom(0, kPageTitleY, 360, 44), {tr("Modes 1 - 10"), tr("Modes 11 - 20")}, S::kSmallSize);

    engine::Text* stars = nullptr;
    S::TopBar(content, tr("Select Mode"), &stars);
    auto self = menu.RefAs<UIMenu>();
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UIMenu* m = self.get()) m->DoClose();
        });
    S::RoundButton(content, "Options", "blue", "icon_settings",
                   {{1, 0}, {1, 0}, {-S::kMargin - S::kIconButton * 0.5f, kIndicatorY - 20}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UIMenu* m = self.get()) m->Option();
        });

    menu.mStarNum = stars->RefAs<engine::Text>();
    menu.mScrollController = pager->RefAs<UIScrollRectController>();
    // The two pages are taken by fixed index, so kPages must not fall below 2.
    menu.mMenuItemParentPageOne = engine::Ref<engine::GameObject>::FromRaw(pager->Page(0));
    menu.mMenuItemParentPageTwo = engine::Ref<engine::GameObject>::FromRaw(pager->Page(1));
    menu.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

// Makes one row for each mode in the store's order: indexes 0 to 9 go on the first page, 10 to 19
// on the second. Without a progress store no row is made at all. The rows stay undrawn until
// UpdateItemState runs.
void UIMenu::CreatMenuItem() {
    DataGameProgress* progress = DataGameProgress::Instance();
    if (!progress) return;
    auto modes = progress->GetAllDataGameModeList();
    auto self = RefAs<UIMenu>();
    for (size_t i = 0; i < modes.size(); ++i) {
        engine::GameObject* parent = nullptr;
        if (i < static_cast<size_t>(kRowsPerPage))
            parent = mMenuItemParentPageOne.get();
        else if (i < static_cast<size_t>(kRowsPerPage * kPages))
            parent = mMenuItemParentPageTwo.get();
        else
            break;   // modes beyond the two pages get no row
        UIMenuItem* item = UIMenuItem::Creat(parent, modes[i], [self](DataGameModeSave* mode) {
            if (UIMenu* m = self.get()) m->SelectGameMode(mode);
        });
        if (item) uiMenuItemList.push_back(item->RefAs<UIMenuItem>());
    }
    // Added after the loop so that it comes below the modes' rows. It does not join
    // uiMenuItemList, so the redraw passes it by.
    if (!platform::Device::Current().IsPhone()) CreatMyLayoutsRow(mMenuItemParentPageTwo.get());
}

void UIMenu::CreatMyLayoutsRow(engine::GameObject* page) {
    if (!page) return;
    // Shaped as a mode's row, without stars or a count of levels.
    engine::GameObject* row = ui::MakeObject(page, "MyLayouts", ui::Box::Center(0, 0, UIMenuItem::kWidth, UIMenuItem::kHeight));
    engine::GameObject* visual = ui::MakeObject(row, "Visual", ui::Box::Fill());
    engine::Image* card = ui::MakePanel(visual, "Normal", S::Sprite("card_menu"), ui::Box::Fill());
    // The texts may use 620 - 88 = 532 units, leaving 44 free at each side, because no star and
    // count stand at the right here.
    S::Label(card->gameObject(), "Title", tr("My layouts"), {{0, 0.5f}, {0, 0.5f}, {44, 22}, {UIMenuItem::kWidth - 88, 56}, {0, 0.5f}},
             S::kHeadingSize, S::kInk, true, engine::HorizontalAlign::Left)
        ->wrap = false;
    S::Label(card->gameObject(), "Detail", tr("Layouts from other mahjong games"),
             {{0, 0.5f}, {0, 0.5f}, {44, -30}, {UIMenuItem::kWidth - 88, 40}, {0, 0.5f}}, S::kSmallSize, S::kInkSoft, false,
             engine::HorizontalAlign::Left)
        ->wrap = false;
    auto* button = row->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    auto self = RefAs<UIMenu>();
    button->onClick.AddListener([self] {
        if (UIMenu* m = self.get()) m->OpenMyLayouts();
    });
    mMyLayoutsRow = engine::Ref<engine::GameObject>::FromRaw(row);
}

void UIMenu::OpenMyLayouts() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    auto self = RefAs<UIMenu>();
    Close(true, false, [self] {
        if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::MyLayouts, true, self.get(), nullptr);
    });
}

void UIMenu::BeforeShow() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayMusicPlay();
    // Redrawn before each showing, since a game played in the meantime may have finished levels or
    // unlocked a mode.
    UpdateItemState();
    if (UIScrollRectController* pager = mScrollController.get()) {
        pager->SetPageNum(kPages);
        pager->MoveToPageIndex(0);
    }
}

void UIMenu::AfterShow() {
    UIDialog::AfterShow();
    ScreenRules::SwitchMenuVideo();
}

void UIMenu::UpdateItemState() {
    UpdateStarNum();
    // A redraw still under way from an earlier showing is stopped first, so that two do not work
    // through the rows side by side. An id of 0 means that none has been started yet.
    if (refresh_) StopCoroutine(refresh_);
    refresh_ = StartCoroutine(AsyncUpdateItemState());
}

engine::Routine UIMenu::AsyncUpdateItemState() {
    // The routine lives on over several frames, so it walks its own copy of the list. Each
    // reference is still checked when its turn comes, as the row may have gone by then.
    const auto rows = uiMenuItemList;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (UIMenuItem* row = rows[i].get()) row->ShowState();
        // Waits after rows 3, 6, 9 and so on. Twenty rows take seven steps, the last one with two
        // rows.
        if ((i + 1) % kRowsPerFrame == 0) co_await engine::NextFrame{};
    }
}

// The total comes from the Navigator, not from adding up the rows. Without a Navigator the label
// keeps its old text.
void UIMenu::UpdateStarNum() {
    if (Navigator* control = ScreenRules::Control()) S::SetText(mStarNum, engine::Language::Number(control->Stars()));
}

// Plays no click sound, as the row has already done so. The mode is held as a bare pointer until
// the menu has closed, so the record must live at least that long.
void UIMenu::SelectGameMode(DataGameModeSave* gameMode) {
    auto self = RefAs<UIMenu>();
    Close(true, false, [self, gameMode] {
        Navigator* control = ScreenRules::Control();
        if (!control || !gameMode) return;
        // The mode is chosen before the level select is shown, because the level buttons find
        // their records through the chosen mode.
        control->ChooseMode(gameMode);
        control->Show(Navigator::Screen::Level, true, self.get(), nullptr);
        engine::Log::Info("UIControl.gUIControl.mPresentMode.gameModeName: " + gameMode->gameModeName);
    });
}

void UIMenu::Option() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::Option, true, nullptr, nullptr);
}

// The check comes before the sound, so that a refused close is silent and leaves the menu as it
// was.
void UIMenu::DoClose() {
    if (!ScreenRules::OnlyOneDialogActive()) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    Close(true, true, nullptr);
}
