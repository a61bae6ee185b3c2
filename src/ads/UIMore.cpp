/*
 * Builds the more-games page, matches its rows to the reward board's records and fills them a few
 * per frame. Opening goes through BeforeShow, which hides the other dialogs and remembers them in
 * uiDialogs; CloseWindow wakes them again from that list. moreItemList holds the rows in display
 * order: record i is drawn in row i, and a collected row takes itself out through RemoveItem.
 */
#include "ads/UIMore.h"

#include <algorithm>

#include "ads/AdRewardBoard.h"
#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/layout/VerticalLayout.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Widgets.h"
#include "screens/UIScrollRectController.h"
#include "engine/text/Catalogue.h"

namespace {
constexpr float kTopBarHeight = 150.f;
constexpr float kTitleSize = 50.f;
constexpr float kBackSize = 96.f;
constexpr float kMargin = 30.f;
constexpr float kRowSpacing = 16.f;
constexpr float kOpenSeconds = 0.2f;
constexpr float kOpenStartScale = 0.96f;
constexpr engine::Color kLight = engine::Color::Rgb255(255, 252, 240);
}  // namespace

void UIMore::RegisterTemplate() {
    // The row template has to be registered before a dialog is built, since Layout already creates
    // rows from it.
    UIMoreListItem::RegisterTemplate();
    DialogTemplate::Register<UIMore>(Layout);
}

void UIMore::Layout(UIMore& dialog) {
    namespace ui = engine::ui;
    engine::GameObject* root = dialog.gameObject();
    ui::MakeImage(root, "Background", engine::SpriteCache::Get("Background/bg_1"), ui::Box::Fill())->cover = true;
    engine::GameObject* content = ui::MakeObject(root, "Content");
    ui::MakePanel(content, "TopBar", engine::SpriteCache::Get("UI/bar_top"), {{0, 1}, {1, 1}, {0, 0}, {0, kTopBarHeight}, {0.5f, 1}});
    auto* title = ui::MakeText(content, "Title", tr("More Games"), ui::Box::Top(0, -kTopBarHeight / 2, 480, kTopBarHeight), kTitleSize, kLight);
    title->bold = true;
    title->shadow = true;
    engine::Button* back = ui::MakeButton(content, "Close", engine::SpriteCache::Get("UI/btn_round_blue"),
                                          {{0, 1}, {0, 1}, {kMargin + kBackSize / 2, -kTopBarHeight / 2}, {kBackSize, kBackSize}});
    ui::MakeImage(back->gameObject(), "Icon", engine::SpriteCache::Get("UI/icon_back"), ui::Box::Fill(12))->raycastTarget = false;
    // One page holding the vertical list.
    UIScrollRectController* pager = UIScrollRectController::Build(
        content, "Pager", {{0, 0}, {1, 1}, {0, -(kTopBarHeight + kMargin) / 2}, {0, -kTopBarHeight - kMargin}}, 1, false);
    // The pager and the layout below get the same row height and spacing; change them together, or
    // scrolling and placement disagree.
    pager->itemHeight = UIMoreListItem::kHeight;
    pager->itemSpacing = kRowSpacing;
    auto* layout = pager->Page(0)->AddComponent<engine::VerticalLayout>();
    layout->spacing = kRowSpacing;
    layout->childHeight = UIMoreListItem::kHeight;
    layout->controlWidth = false;
    layout->fitHeight = true;
    layout->padding = {0, 0, kRowSpacing, kRowSpacing};
    dialog.mScrollController = pager->RefAs<UIScrollRectController>();
    dialog.mParent = engine::Ref<engine::GameObject>::FromRaw(pager->Page(0));
    dialog.rewardRate = 1;
    auto self = dialog.RefAs<UIMore>();
    back->onClick.AddListener([self] {
        if (UIMore* d = self.get()) d->CloseWindow();
    });
    auto* tween = content->AddComponent<engine::TweenScale>();
    tween->from = {kOpenStartScale, kOpenStartScale, 1};
    tween->duration = kOpenSeconds;
    // Left disabled while the page is built and handed over through aniDialog.
    tween->SetEnabled(false);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{tween->RefAs<engine::Tweener>()};
    // Comes after mParent is set, because AddRow puts the rows under it.
    dialog.CreateMoreItem();
}

UIMoreListItem* UIMore::AddRow() {
    UIMoreListItem* row = UIMoreListItem::Create(mParent.get());
    if (!row) return nullptr;
    // The row needs its owner to leave the list when its reward is collected.
    row->mOwner = RefAs<UIMore>();
    moreItemList.push_back(row->RefAs<UIMoreListItem>());
    return row;
}

void UIMore::CreateMoreItem() {
    // Rows made ahead of need; UpdateItemNum later trims or extends them to the real count. The
    // first failure ends the loop, as the next row would come from the same template.
    for (int i = 0; i < kCreatedRows; ++i)
        if (!AddRow()) break;
    NameRows();
}

// Rows are named by position, so scripts can reach "UIMore/Content/Pager/Strip/Page1/Item0/Button".
void UIMore::NameRows() {
    for (std::size_t i = 0; i < moreItemList.size(); ++i)
        if (UIMoreListItem* row = moreItemList[i].get()) row->gameObject()->name = "Item" + std::to_string(i);
}

void UIMore::BeforeShow() {
    if (AdSdk* ads = AdSdk::Instance()) ads->HideBanner();
    // Built anew at each opening. Only dialogs that are active themselves are recorded, so closing
    // the list does not open one that was already closed.
    uiDialogs.clear();
    Navigator* control = Navigator::Current();
    const UIDialog* game = control ? control->Find(Navigator::Screen::Game) : nullptr;
    if (engine::GameObject* canvas = engine::SceneManager::FindPath("Canvas")) {
        for (UIDialog* dialog : canvas->GetComponentsInChildren<UIDialog>(false)) {
            if (dialog == this || (game && dialog->gameObject() == game->gameObject())) continue;
            if (!dialog->gameObject()->activeSelf()) continue;
            uiDialogs.push_back(dialog->RefAs<UIDialog>());
        }
        // Hidden only once the collecting is done, so hiding one dialog cannot change which others
        // are recorded.
        for (auto& dialog : uiDialogs) dialog->gameObject()->SetActive(false);
    }
    // The row count comes before the states, because AsyncUpdateItemState skips a record that has
    // no row.
    UpdateItemNum();
    StartCoroutine(AsyncUpdateItemState());
    if (UIScrollRectController* pager = mScrollController.get()) {
        pager->SetPageNum(1);
        pager->StartCoroutine(pager->DoMoveToPageIndex(0));
    }
}

void UIMore::UpdateItemNum() {
    // Rows destroyed elsewhere leave empty references; they go first, so that the size below
    // counts live rows only.
    moreItemList.erase(std::remove_if(moreItemList.begin(), moreItemList.end(), [](const auto& row) { return !row; }),
                       moreItemList.end());
    std::size_t n = 0;
    if (AdRewardBoard* board = AdRewardBoard::Instance()) n = board->GetAdRewardList().size();
    // Surplus rows go from the end: 30 rows for 12 records lose the last 18, while 35 records add
    // 5. Without a board the count is 0 and the list empties.
    while (moreItemList.size() > n) {
        if (UIMoreListItem* row = moreItemList.back().get()) engine::GameObject::Destroy(row->gameObject());
        moreItemList.pop_back();
    }
    while (moreItemList.size() < n)
        if (!AddRow()) break;
    // Positions shift when a row has gone, so the names are given out again: once Item3 is
    // collected, the former Item4 becomes Item3.
    NameRows();
}

void UIMore::UpdateItemState() { StartCoroutine(AsyncUpdateItemState()); }

engine::Routine UIMore::AsyncUpdateItemState() {
    if (rewardRate <= 0) rewardRate = 1;
    AdRewardBoard* board = AdRewardBoard::Instance();
    if (!board) co_return;
    // A copy of its own, since the routine pauses between frames and the board's list may change
    // meanwhile.
    auto list = board->GetAdRewardList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i < moreItemList.size())
            if (UIMoreListItem* row = moreItemList[i].get()) {
                row->SetRate(rewardRate);
                row->ShowState(list[i]);
            }
        // Pauses after records 3, 6, 9 and so on, so 30 records are spread over 10 batches instead
        // of loading down one frame.
        if ((i + 1) % kRowsPerFrame == 0) co_await engine::NextFrame{};
    }
}

void UIMore::RemoveItem(UIMoreListItem* item) {
    // Takes out the list entry only; destroying the row is left to the caller. A row that is not
    // listed is ignored.
    auto it = std::find_if(moreItemList.begin(), moreItemList.end(), [item](const auto& row) { return row.get() == item; });
    if (it != moreItemList.end()) moreItemList.erase(it);
}

void UIMore::CloseWindow() {
    auto self = RefAs<UIMore>();
    // The restoring waits for the close callback, so the hidden dialogs stay hidden until then.
    Close(true, false, [self] {
        UIMore* more = self.get();
        if (!more) return;
        // The notice of a new mode stays closed; every other dialog the list hid comes back.
        Navigator* control = Navigator::Current();
        const UIDialog* top = control ? control->Find(Navigator::Screen::TipTop) : nullptr;
        for (auto& dialog : more->uiDialogs)
            if (UIDialog* d = dialog.get(); d && d != top) d->gameObject()->SetActive(true);
        more->uiDialogs.clear();
        // Closed before the banner is asked for, since a banner waits while the list is open.
        more->gameObject()->SetActive(false);
        if (AdSdk* ads = AdSdk::Instance()) ads->ShowBanner();
    });
}

void UIMore::OnApplicationPause(bool /*paused*/) {
    engine::Log::Info("UIMore OnResume");
    // The board goes first, so the rows are redrawn from records it has already refreshed. Rows
    // that have not been given a record yet are skipped.
    if (AdRewardBoard* board = AdRewardBoard::Instance()) board->RefreshAllState();
    for (auto& row : moreItemList)
        if (UIMoreListItem* item = row.get(); item && item->mRewardsave) item->ShowState(item->mRewardsave);
}
