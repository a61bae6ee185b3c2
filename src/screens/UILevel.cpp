/*
 * Builds the paged level select, puts a button for each level on it and turns a choice, a long
 * press or the E key into playing or editing that level. Layout makes the pages and stores their
 * grids in mLevelItemPageParents, which CreatLevelItem needs before it can place buttons.
 * BeforeShow then brings the title, the stars and the buttons in line with the saved progress.
 * Leaving for the board or the editor goes through Close, and the next screen is started from its
 * callback.
 */
#include "screens/UILevel.h"

#include "board/Navigator.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/layout/GridLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UILayoutEditor.h"
#include "screens/UILevelItem.h"
#include "screens/UIScrollRectController.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the level select: four columns of five rows a page.
constexpr float kPagerTop = S::kTopBarHeight + 10.f;
// The page indicator (at 112) and the page title (at 62) share this strip under the pages, so
// moving either up needs a larger value here.
constexpr float kPagerBottom = 160.f;
// No row count is set: the twenty buttons of a page in four columns give the five rows.
constexpr int kColumns = 4;
constexpr float kCellSpacing = 28.f;
constexpr float kGridTop = 40.f;
constexpr float kIndicatorY = 112.f;
constexpr float kPageTitleY = 62.f;
}  // namespace

void UILevel::Layout(UILevel& level) {
    engine::GameObject* content = ui::MakeObject(level.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    // The pages fit their grid, so they only spring back when dragged up or down.
    UIScrollRectController* pager =
        UIScrollRectController::Build(content, "Pager", S::PagerBox(kPagerTop, kPagerBottom),
                                      kPages, false);
    for (int i = 0; i < kPages; ++i) {
        auto* grid = pager->Page(i)->AddComponent<engine::GridLayout>();
        grid->cellSize = {UILevelItem::kSize, UILevelItem::kSize};
        grid->spacing = {kCellSpacing, kCellSpacing};
        grid->columns = kColumns;
        grid->padding = {0, 0, kGridTop, kGridTop};
        grid->fitHeight = true;
        level.mLevelItemPageParents[i] = engine::Ref<engine::GameObject>::FromRaw(pager->Page(i));
    }
    pager->AddIndicators(content, ui::Box::Bottom(0, kIndicatorY, 200, 30));
    // These ranges are written out by hand and have to follow kPages and kLevelsPerPage: the
    // second page holds 20 + 1 to 40.
    pager->AddTitles(content, ui::Box::Bottom(0, kPageTitleY, 360, 44), {tr("Levels 1 - 20"), tr("Levels 21 - 40"), tr("Levels 41 - 60")},
                     S::kSmallSize);

    engine::Text* stars = nullptr;
    // The title starts empty because the mode is not known yet; UpdateItemState fills it in.
    engine::Text* title = S::TopBar(content, "", &stars);
    // The listeners hold a Ref and test it when clicked, so a click does nothing once the screen
    // is gone.
    auto self = level.RefAs<UILevel>();
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UILevel* l = self.get()) l->DoClose();
        });
    S::RoundButton(content, "Options", "blue", "icon_settings",
                   {{1, 0}, {1, 0}, {-S::kMargin - S::kIconButton * 0.5f, kIndicatorY - 20}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UILevel* l = self.get()) l->Option();
        });

    level.uiLevelTitle = title->RefAs<engine::Text>();
    level.mStarNum = stars->RefAs<engine::Text>();
    level.mScrollController = pager->RefAs<UIScrollRectController>();
    level.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

void UILevel::CreatLevelItem() {
    auto self = RefAs<UILevel>();
    for (int id = 1; id <= kLevels; ++id) {
        // Ids start at 1, hence the subtraction: 20 gives 19 / 20 = page 0, 21 gives page 1, 60
        // gives page 2. More levels than kPages * kLevelsPerPage would index past the array.
        engine::GameObject* parent = mLevelItemPageParents[(id - 1) / kLevelsPerPage].get();
        UILevelItem* item = UILevelItem::Creat(
            parent, id,
            [self](int levelid) {
                if (UILevel* l = self.get()) l->SelectGameLevel(levelid);
            },
            [self](int levelid) {
                if (UILevel* l = self.get()) l->EditGameLevel(levelid);
            });
        // A button that could not be made is left out, so a position in the list need not equal id
        // - 1; use the item's gameLevelId.
        if (item) uiLevelItemList.push_back(item->RefAs<UILevelItem>());
    }
}

void UILevel::BeforeShow() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayMusicPlay();
    UpdateItemState();
    if (UIScrollRectController* pager = mScrollController.get()) {
        pager->SetPageNum(kPages);
        pager->MoveToPageIndex(0);
    }
}

void UILevel::AfterShow() {
    UIDialog::AfterShow();
    ScreenRules::SwitchMenuVideo();
}

void UILevel::UpdateItemState() {
    Navigator* control = ScreenRules::Control();
    if (control && control->ChosenMode()) S::SetText(uiLevelTitle, DataGameProgress::ShownName(control->ChosenMode()->gameModeName));
    UpdateStarNum();
    // Stops a refresh still spread over frames, so that two never redraw the buttons side by side.
    if (refresh_) StopCoroutine(refresh_);
    refresh_ = StartCoroutine(AsyncUpdateItemState());
}

engine::Routine UILevel::AsyncUpdateItemState() {
    // A copy, since the loop is suspended between frames and the member list could change
    // meanwhile; each Ref is tested again before use.
    const auto buttons = uiLevelItemList;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (UILevelItem* button = buttons[i].get()) button->ShowState();
        // Waits after the buttons at index 9, 19 and so on, which spreads sixty buttons over six
        // frames.
        if ((i + 1) % kLevelsPerFrame == 0) co_await engine::NextFrame{};
    }
}

// Takes the first match in stored order, so the answer relies on the order of mode.levels.
int UILevel::NextLevelId(const DataGameModeSave& mode) {
    for (const DataGameLevelSave& level : mode.levels)
        if (level.levelState == Define::LevelState::unLock) return level.id;
    return 0;
}

void UILevel::UpdateStarNum() {
    if (Navigator* control = ScreenRules::Control()) S::SetText(mStarNum, engine::Language::Number(control->Stars()));
}

void UILevel::SelectGameLevel(int gamelevelid) {
    Navigator* control = ScreenRules::Control();
    DataGameProgress* progress = DataGameProgress::Instance();
    if (!control || !control->ChosenMode() || !progress) return;
    const DataGameLevelSave* record = progress->GetGameLevelData(control->ChosenMode()->gameModeName, gamelevelid);
    if (!record || (record->levelState != Define::LevelState::unLock && record->levelState != Define::LevelState::isFinish))
        return;
    auto self = RefAs<UILevel>();
    // The Navigator is fetched again in the callback, which runs later. ChooseLevel must come
    // before PlayChosen, which is given no level of its own.
    Close(true, false, [self, gamelevelid] {
        Navigator* c = ScreenRules::Control();
        if (!c) return;
        c->ChooseLevel(gamelevelid);
        c->PlayChosen(self.get());
        engine::Log::Info("UIControl.gUIControl.mPresentLevel.id: " + std::to_string(gamelevelid));
    });
}

void UILevel::EditGameLevel(int gamelevelid) {
    Navigator* control = ScreenRules::Control();
    if (!control || !control->ChosenMode() || platform::Device::Current().IsPhone()) return;
    // Only the mode's id is carried into the callback, where the record is looked up afresh;
    // without progress data the list is empty and nothing opens.
    const int mode = control->ChosenMode()->id;
    auto self = RefAs<UILevel>();
    Close(true, false, [self, mode, gamelevelid] {
        DataGameProgress* progress = DataGameProgress::Instance();
        for (DataGameModeSave* m : progress ? progress->GetAllDataGameModeList() : std::vector<DataGameModeSave*>{})
            if (m->id == mode)
                if (std::string error = UILayoutEditor::EditChapterLevel(*m, gamelevelid, self.get()); !error.empty())
                    engine::Log::Warning("UILevel: cannot edit level " + std::to_string(gamelevelid) + ": " + error);
    });
}

void UILevel::Update() {
    UIDialog::Update();
    // E counts only while this dialog is on top and no modifier is held, so a dialog above keeps
    // its own keys.
    if (TopDialog() != this || !engine::Input::GetKeyDown(engine::KeyCode::E, engine::KeyMod::kNone)) return;
    engine::Selectable* focused = Focused();
    // Focus may rest on a button without a UILevelItem, such as Back. EditGameLevel does not check
    // the level's state, so Open() has to be asked here.
    UILevelItem* item = focused ? focused->gameObject()->GetComponent<UILevelItem>() : nullptr;
    if (item && item->Open()) EditGameLevel(item->gameLevelId);
}

void UILevel::Option() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::Option, true, nullptr, nullptr);
}

void UILevel::DoClose() {
    // Does nothing while another dialog is active as well, so the click sound and the close are
    // both skipped.
    if (!ScreenRules::OnlyOneDialogActive()) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    Close(true, true, nullptr);
}
