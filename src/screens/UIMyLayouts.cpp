#include "screens/UIMyLayouts.h"

#include "board/Navigator.h"
#include "data/DataBestTimes.h"
#include "data/DataMyLayouts.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/layout/VerticalLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UIScrollRectController.h"
#include "screens/UITipScore.h"
#include "services/Speaker.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the screen.
constexpr float kPagerTop = S::kTopBarHeight + 10.f;
constexpr float kPagerBottom = 130.f;
constexpr float kListPadding = 20.f;
constexpr float kCountY = 62.f;
constexpr float kTextLeft = 40.f;
constexpr float kTextWidth = UIMyLayouts::kRowWidth - 2 * kTextLeft;
constexpr float kNoticeWidth = 600.f;
constexpr float kNoticeHeight = 440.f;
}  // namespace

void UIMyLayouts::Layout(UIMyLayouts& screen) {
    engine::GameObject* content = ui::MakeObject(screen.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    UIScrollRectController* pager = UIScrollRectController::Build(content, "Pager", S::PagerBox(kPagerTop, kPagerBottom), 1, true);
    pager->itemHeight = kRowHeight;
    pager->itemSpacing = kRowSpacing;
    auto* list = pager->Page(0)->AddComponent<engine::VerticalLayout>();
    list->spacing = kRowSpacing;
    list->childHeight = kRowHeight;
    list->controlWidth = false;
    list->padding = {0, 0, kListPadding, kListPadding};
    list->fitHeight = true;
    screen.mScrollController = pager->RefAs<UIScrollRectController>();
    screen.mList = engine::Ref<engine::GameObject>::FromRaw(pager->Page(0));

    screen.mEmpty = S::Label(content, "Empty", "", ui::Box::Center(0, 40, 640, 560), S::kBodySize, S::kLight, true)
                        ->RefAs<engine::Text>();
    screen.mCount = S::Label(content, "Count", "", ui::Box::Bottom(0, kCountY, 400, 44), S::kSmallSize, S::kLight, true)
                        ->RefAs<engine::Text>();
    S::TopBar(content, "My layouts", nullptr);
    auto self = screen.RefAs<UIMyLayouts>();
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UIMyLayouts* s = self.get()) s->DoClose();
        });

    // The notice over the list: its own backdrop takes the taps meant for the rows below.
    engine::GameObject* notice = ui::MakeObject(content, "Notice", ui::Box::Fill());
    const S::Popup popup = S::MakePopup(notice, kNoticeTitle, "", kNoticeWidth, kNoticeHeight);
    auto [ok, unused] = S::PopupButtons(popup.panel, "green", "OK");
    (void)unused;
    ok->onClick.AddListener([self] {
        if (UIMyLayouts* s = self.get()) s->CloseNotice();
    });
    notice->SetActive(false);
    screen.mNotice = engine::Ref<engine::GameObject>::FromRaw(notice);
    screen.mNoticeTitle = popup.title->RefAs<engine::Text>();
    screen.mNoticeText = popup.message->RefAs<engine::Text>();
    screen.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

std::string UIMyLayouts::DetailText(const LayoutLibrary::Listing& entry, int best) {
    const int tiles = entry.TileCount();
    std::string text = std::to_string(tiles) + (tiles == 1 ? " tile" : " tiles");
    return text + "  -  " + (best > 0 ? "best " + DataBestTimes::FormatTime(best) : std::string("not won yet"));
}

std::string UIMyLayouts::EmptyText(const std::string& folder) {
    return "No layouts yet.\n\nPut KMahjongg .layout files or GNOME Mahjongg .map files in\n" + folder +
           "\n\nor install the packages kmahjongg and gnome-mahjongg\n(sudo apt install kmahjongg gnome-mahjongg).";
}

void UIMyLayouts::BeforeShow() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayMusicPlay();
    // Back here, no layout file is in play any more.
    if (Navigator* control = ScreenRules::Control()) control->ForgetLayout();
    Rebuild();
    if (engine::GameObject* notice = mNotice.get()) notice->SetActive(false);
    if (!pendingTitle_.empty()) {
        OpenNotice(pendingTitle_, pendingText_);
        pendingTitle_.clear();
        pendingText_.clear();
    }
}

void UIMyLayouts::Rebuild() {
    const std::filesystem::path dataDir = engine::Application::persistentDataPath();
    library_.Scan(dataDir, LayoutLibrary::InstalledPeerFolders(), LayoutLibrary::Opened());
    engine::GameObject* list = mList.get();
    if (!list) return;
    for (const auto& child : list->children()) engine::GameObject::Destroy(child.get());
    const DataMyLayouts* times = DataMyLayouts::Instance();
    auto self = RefAs<UIMyLayouts>();
    const auto& entries = library_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const LayoutLibrary::Listing& entry = entries[i];
        engine::GameObject* row = ui::MakeObject(list, "Row" + std::to_string(i + 1), ui::Box::Center(0, 0, kRowWidth, kRowHeight));
        // Everything a row shows under its first child, which the list hides out of sight.
        engine::GameObject* visual = ui::MakeObject(row, "Visual", ui::Box::Fill());
        engine::Image* card = ui::MakePanel(visual, "Card", S::Sprite("card_menu"), ui::Box::Fill());
        engine::Text* name = S::Label(card->gameObject(), "Name", entry.Name(), {{0, 0.5f}, {0, 0.5f}, {kTextLeft, 20}, {kTextWidth, 50}, {0, 0.5f}},
                                      S::kBodySize, S::kInk, true, engine::HorizontalAlign::Left);
        name->wrap = false;
        const int best = times ? times->Best(entry.key).value_or(0) : 0;
        S::Label(card->gameObject(), "Detail", DetailText(entry, best), {{0, 0.5f}, {0, 0.5f}, {kTextLeft, -26}, {kTextWidth, 40}, {0, 0.5f}},
                 S::kSmallSize, S::kInkSoft, false, engine::HorizontalAlign::Left)
            ->wrap = false;
        auto* button = row->AddComponent<engine::Button>();
        button->SetTargetGraphic(card);
        button->onClick.AddListener([self, i] {
            if (UIMyLayouts* s = self.get()) s->Choose(static_cast<int>(i));
        });
    }
    if (UIScrollRectController* pager = mScrollController.get()) {
        list->transform.anchoredPosition.y = 0;
        pager->SetPageNum(1);
    }
    const std::string folder = (dataDir / "layouts").string();
    S::SetText(mEmpty, entries.empty() ? EmptyText(folder) : std::string());
    if (engine::Text* empty = mEmpty.get()) empty->gameObject()->SetActive(entries.empty());
    const size_t n = entries.size();
    S::SetText(mCount, n == 0 ? std::string() : std::to_string(n) + (n == 1 ? " layout" : " layouts"));
}

bool UIMyLayouts::Choose(int index) {
    if (NoticeShown()) return false;
    const auto& entries = library_.Entries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    const LayoutLibrary::Listing& listed = entries[index];
    // Read again: the file may have changed or gone since the list was made.
    std::optional<LayoutLibrary::Entry> found = LayoutLibrary::Load(listed);
    if (!found) {
        OpenNotice("Cannot open", "\"" + listed.Name() + "\" could not be read from\n" +
                                      listed.source.filename().string() + ".");
        return false;
    }
    ScreenRules::PlayClick();
    Navigator* control = ScreenRules::Control();
    if (!control || !control->Find(Navigator::Screen::Game)) return false;
    LevelRequest request;
    request.file = std::move(*found);
    auto self = RefAs<UIMyLayouts>();
    Close(true, false, [self, request = std::move(request)] {
        if (Navigator* c = ScreenRules::Control()) c->Play(request, self.get());
    });
    return true;
}

void UIMyLayouts::ShowResult(const std::string& layoutName, const LevelPlay::Result& result) {
    const std::string timeLine = UITipScore::BestTimeText(result);
    const std::string title = "Cleared!";
    const std::string text = layoutName + "\n\n" + (timeLine.empty() ? "Well done." : timeLine);
    if (IsShow()) {
        OpenNotice(title, text);
        return;
    }
    pendingTitle_ = title;
    pendingText_ = text;
}

void UIMyLayouts::OpenNotice(const std::string& title, const std::string& text) {
    S::SetText(mNoticeTitle, title);
    S::SetText(mNoticeText, text);
    if (engine::GameObject* notice = mNotice.get()) notice->SetActive(true);
}

void UIMyLayouts::CloseNotice() {
    ScreenRules::PlayClick();
    if (engine::GameObject* notice = mNotice.get()) notice->SetActive(false);
}

bool UIMyLayouts::NoticeShown() const {
    const engine::GameObject* notice = mNotice.get();
    return notice && notice->activeSelf();
}

void UIMyLayouts::DoClose() {
    if (NoticeShown()) {
        CloseNotice();
        return;
    }
    if (!ScreenRules::OnlyOneDialogActive()) return;
    ScreenRules::PlayClick();
    Close(true, true, nullptr);
}
