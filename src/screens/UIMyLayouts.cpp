/*
 * Lists the classic layouts and the player's own and sends the chosen one to the game or the
 * layout editor. Each showing scans the folders again and rebuilds the rows. The rows' listeners
 * hold an index into classics_ or library_, so the rows and these two lists must be renewed
 * together. A choice loads the layout afresh and closes this screen before the next one opens.
 * Failed loads and finished games share one notice over the list; while it is up, choices are
 * refused and DoClose closes the notice instead of the screen.
 */
#include "screens/UIMyLayouts.h"

#include <functional>

#include "board/Navigator.h"
#include "data/DataBestTimes.h"
#include "data/DataMyLayouts.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteCache.h"
#include "engine/text/Catalogue.h"
#include "engine/layout/VerticalLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UILayoutEditor.h"
#include "screens/UIScrollRectController.h"
#include "screens/UITipScore.h"
#include "layoutfiles/ClassicLayouts.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the screen.
constexpr float kPagerTop = S::kTopBarHeight + 10.f;
constexpr float kPagerBottom = 130.f;
constexpr float kListPadding = 20.f;
constexpr float kCountY = 62.f;
constexpr float kCountX = -170.f;
constexpr float kRandomX = 190.f;
constexpr float kRandomWidth = 260.f;
constexpr float kRandomHeight = 90.f;
constexpr float kPreviewLeft = 24.f;
// The texts of a card with a preview start 24 units after the picture, the same gap as before it.
constexpr float kPreviewTextLeft = kPreviewLeft + UIMyLayouts::kPreviewWidth + 24.f;
constexpr float kTextLeft = 40.f;
constexpr float kTextWidth = UIMyLayouts::kRowWidth - 2 * kTextLeft;
constexpr float kEditWidth = 100.f;   // beside the name line, clear of the detail line below it
constexpr float kEditHeight = 52.f;
constexpr float kEditRight = 18.f;
// Measured from the row's middle, the button covers -4 to 48 and the detail line -46 to -6, so the
// two stay apart by 2 units. A taller button or a lower position would run into the detail line.
constexpr float kEditY = 22.f;
constexpr float kEditLabelSize = 26.f;
constexpr float kNewWidth = 200.f;
constexpr float kNewHeight = 84.f;
constexpr float kNoticeWidth = 600.f;
constexpr float kNoticeHeight = 440.f;
}  // namespace

void UIMyLayouts::Layout(UIMyLayouts& screen) {
    engine::GameObject* content = ui::MakeObject(screen.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    UIScrollRectController* pager = UIScrollRectController::Build(content, "Pager", S::PagerBox(kPagerTop, kPagerBottom), 1, true);
    // The same height and spacing go to the pager and to the list below; change them together.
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

    screen.mCount = S::Label(content, "Count", "", ui::Box::Bottom(kCountX, kCountY, 360, 44), S::kSmallSize, S::kLight, true)
                        ->RefAs<engine::Text>();
    S::TopBar(content, kTitle, nullptr);
    auto self = screen.RefAs<UIMyLayouts>();
    S::WideButton(content, "Random", "green", ui::Box::Bottom(kRandomX, kCountY, kRandomWidth, kRandomHeight), tr("Random"))
        ->onClick.AddListener([self] {
            if (UIMyLayouts* s = self.get()) s->ChooseRandom();
        });
    S::WideButton(content, "New", "green",
                  {{1, 1}, {1, 1}, {-S::kMargin - kNewWidth * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {kNewWidth, kNewHeight}}, tr("New"))
        ->onClick.AddListener([self] {
            if (UIMyLayouts* s = self.get()) s->NewLayout();
        });
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UIMyLayouts* s = self.get()) s->DoClose();
        });

    // The notice over the list: its own backdrop takes the taps meant for the rows below.
    engine::GameObject* notice = ui::MakeObject(content, "Notice", ui::Box::Fill());
    const S::Popup popup = S::MakePopup(notice, tr(kNoticeTitle), "", kNoticeWidth, kNoticeHeight);
    // Given a single caption, the call still returns a pair, of which the first is the button in
    // use.
    auto [ok, unused] = S::PopupButtons(popup.panel, "green", trNoop("OK"));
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

// A `best` of 0 stands for a layout without a recorded time. With 144 tiles and no time the line
// reads "144 tiles  -  not won yet". The tile count also picks the singular or plural form in the
// player's language.
std::string UIMyLayouts::DetailText(const LayoutLibrary::Listing& entry, int best) {
    const int tiles = entry.TileCount();
    const std::string text = engine::Format(trn("%s tile", "%s tiles", tiles), {engine::Language::Number(tiles)});
    return engine::Format(tr("%s  -  %s"), {text, best > 0 ? engine::Format(tr("best %s"), {DataBestTimes::FormatTime(best)})
                                                           : tr("not won yet")});
}

std::string UIMyLayouts::EmptyText(const std::string& folder) {
    return engine::Format(tr("None yet: put KMahjongg .layout or GNOME Mahjongg .map files in %s, or install kmahjongg and "
                             "gnome-mahjongg."),
                          {folder});
}

namespace {
// A row of the list: what it shows under its first child, which the list hides out of sight.
engine::GameObject* MakeRow(engine::GameObject* list, const std::string& name, engine::GameObject** visual) {
    engine::GameObject* row = ui::MakeObject(list, name, ui::Box::Center(0, 0, UIMyLayouts::kRowWidth, UIMyLayouts::kRowHeight));
    *visual = ui::MakeObject(row, "Visual", ui::Box::Fill());
    return row;
}

// A header takes up a full row, as the list gives its children one common height. Its title sits
// at the lower edge, close to the cards it introduces.
void SectionHeader(engine::GameObject* list, const std::string& name, const std::string& title) {
    engine::GameObject* visual = nullptr;
    MakeRow(list, name, &visual);
    S::Label(visual, "Title", title, {{0, 0}, {1, 0}, {kTextLeft, 8}, {-kTextLeft, 56}, {0, 0}}, S::kBodySize, S::kLight, true,
             engine::HorizontalAlign::Left);
}

// A layout's card: its preview (when it has one), name and detail line; the row takes the tap, its Edit
// button (when `edit` is given) opens the editor on it.
engine::Button* LayoutCard(engine::GameObject* list, const std::string& name, const std::string& title,
                           const std::string& detail, const std::string& preview, std::function<void()> edit = nullptr) {
    engine::GameObject* visual = nullptr;
    engine::GameObject* row = MakeRow(list, name, &visual);
    engine::Image* card = ui::MakePanel(visual, "Card", S::Sprite("card_menu"), ui::Box::Fill());
    float left = kTextLeft;
    if (!preview.empty()) {
        engine::Image* picture = ui::MakeImage(card->gameObject(), "Preview", engine::SpriteCache::Get(preview),
                                               {{0, 0.5f}, {0, 0.5f}, {kPreviewLeft, 0}, {UIMyLayouts::kPreviewWidth, UIMyLayouts::kPreviewHeight}, {0, 0.5f}});
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        left = kPreviewTextLeft;
    }
    const float width = UIMyLayouts::kRowWidth - left - kTextLeft;
    // With an Edit button the name stops 18 + 100 + 12 = 130 units before the card's right edge.
    // The detail line runs below the button and may go on to 40 units before it. This has to be
    // worked out before `edit` is moved into the button's listener, as it cannot be tested
    // reliably afterwards.
    const float nameWidth = edit ? UIMyLayouts::kRowWidth - left - kEditRight - kEditWidth - 12.f : width;
    if (edit)
        ui::MakeButton(card->gameObject(), "Edit", S::Sprite("btn_blue"),
                       {{1, 0.5f}, {1, 0.5f}, {-kEditRight - kEditWidth * 0.5f, kEditY}, {kEditWidth, kEditHeight}}, tr("Edit"),
                       kEditLabelSize)
            ->onClick.AddListener(std::move(edit));
    engine::Text* label = S::Label(card->gameObject(), "Name", title, {{0, 0.5f}, {0, 0.5f}, {left, 20}, {nameWidth, 50}, {0, 0.5f}},
                                   S::kBodySize, S::kInk, true, engine::HorizontalAlign::Left);
    // A long name stays on its one line, since a second would run into the detail line.
    label->wrap = false;
    S::Label(card->gameObject(), "Detail", detail, {{0, 0.5f}, {0, 0.5f}, {left, -26}, {width, 40}, {0, 0.5f}}, S::kSmallSize,
             S::kInkSoft, false, engine::HorizontalAlign::Left)
        ->wrap = false;
    auto* button = row->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    // The caller adds the listener for the tap, because classic and own layouts are played through
    // different methods.
    return button;
}
}  // namespace

// The order matters: the rows are renewed, a notice left from the last visit is hidden, and then a
// result that ShowResult put aside is shown. Clearing the pending texts keeps that result from
// coming up again on the next visit.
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
    // Scanned on each showing, so files added, edited or removed since the last one are taken into
    // account.
    library_.Scan(dataDir, LayoutLibrary::InstalledPeerFolders(), LayoutLibrary::Opened());
    classics_ = ClassicLayouts::List();
    engine::GameObject* list = mList.get();
    if (!list) return;
    for (const auto& child : list->children()) engine::GameObject::Destroy(child.get());
    const DataMyLayouts* times = DataMyLayouts::Instance();
    // Gives 0 when there is no store or no recorded time, which DetailText turns into "not won
    // yet".
    auto best = [times](const LayoutLibrary::Listing& entry) { return times ? times->Best(entry.key).value_or(0) : 0; };
    auto self = RefAs<UIMyLayouts>();
    SectionHeader(list, "ClassicHeader", tr("Classic layouts"));
    // The listeners copy the index, not the entry: the lists are replaced on the next rebuild, and
    // a reference into them would then dangle. The methods they call check the index against the
    // list as it is at that time.
    for (size_t i = 0; i < classics_.size(); ++i) {
        const LayoutLibrary::Listing& entry = classics_[i];
        LayoutCard(list, "Classic" + std::to_string(i + 1), ClassicLayouts::ShownName(entry.Name()), DetailText(entry, best(entry)),
                   ClassicLayouts::PreviewPath(entry),
                   [self, i] {
                       if (UIMyLayouts* s = self.get()) s->EditClassic(static_cast<int>(i));
                   })
            ->onClick.AddListener([self, i] {
                if (UIMyLayouts* s = self.get()) s->ChooseClassic(static_cast<int>(i));
            });
    }
    SectionHeader(list, "MyLayoutsHeader", tr("My layouts"));
    const auto& entries = library_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const LayoutLibrary::Listing& entry = entries[i];
        // Own layouts pass an empty preview path, so their texts start at the row's left margin.
        LayoutCard(list, "Row" + std::to_string(i + 1), entry.Name(), DetailText(entry, best(entry)), "",
                   [self, i] {
                       if (UIMyLayouts* s = self.get()) s->Edit(static_cast<int>(i));
                   })
            ->onClick.AddListener([self, i] {
                if (UIMyLayouts* s = self.get()) s->Choose(static_cast<int>(i));
            });
    }
    // The old label was a child of the list and went with the other rows, so the reference is
    // dropped here and set again just when a new label is made.
    mEmpty = nullptr;
    // This looks at the player's own layouts alone; the hint appears under its header even though
    // the classic ones are listed above.
    if (entries.empty()) {
        engine::GameObject* visual = nullptr;
        MakeRow(list, "Empty", &visual);
        const std::string folder = (dataDir / "layouts").string();
        mEmpty = S::Label(visual, "Text", EmptyText(folder), ui::Box::Fill(), S::kSmallSize, S::kLight, false, engine::HorizontalAlign::Left)
                     ->RefAs<engine::Text>();
    }
    if (UIScrollRectController* pager = mScrollController.get()) {
        // Puts the list back to its top, since the rows may now be fewer than when it was last
        // scrolled.
        list->transform.anchoredPosition.y = 0;
        pager->SetPageNum(1);
    }
    const size_t n = entries.size();
    S::SetText(mCount, engine::Format(tr("%s classic  -  %s of yours"),
                                      {engine::Language::Number(static_cast<long long>(classics_.size())),
                                       engine::Language::Number(static_cast<long long>(n))}));
}

// Returns true once the game is on its way. A shown notice, an index outside the list, an
// unreadable file or a missing game screen gives false, and the unreadable file also opens a
// notice.
bool UIMyLayouts::Choose(int index) {
    if (NoticeShown()) return false;
    const auto& entries = library_.Entries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    const LayoutLibrary::Listing& listed = entries[index];
    // Read again: the file may have changed or gone since the list was made.
    std::optional<LayoutLibrary::Entry> found = LayoutLibrary::Load(listed);
    if (!found) {
        OpenNotice(tr("Cannot open"), engine::Format(tr("\"%s\" could not be read from\n%s."),
                                                     {listed.Name(), listed.source.filename().string()}));
        return false;
    }
    Navigator* control = ScreenRules::Control();
    // Checked before Play starts to close this screen, because afterwards the player would be left
    // without either screen.
    if (!control || !control->Find(Navigator::Screen::Game)) return false;
    Play(std::move(*found));
    return true;
}

// Works as Choose does, but loads by the classic layout's id and names no file when that fails.
bool UIMyLayouts::ChooseClassic(int index) {
    if (NoticeShown() || index < 0 || index >= static_cast<int>(classics_.size())) return false;
    Navigator* control = ScreenRules::Control();
    if (!control || !control->Find(Navigator::Screen::Game)) return false;
    std::optional<LayoutLibrary::Entry> found = ClassicLayouts::Load(classics_[index].id);
    if (!found) {
        OpenNotice(tr("Cannot open"), engine::Format(tr("\"%s\" could not be read."), {ClassicLayouts::ShownName(classics_[index].Name())}));
        return false;
    }
    Play(std::move(*found));
    return true;
}

// Draws evenly from the classic layouts other than the last one played. Returns false when there
// are none at all or a notice is up.
bool UIMyLayouts::ChooseRandom() {
    if (NoticeShown() || classics_.empty()) return false;
    // Another than the last one played, so that the choice shows.
    const std::string last = ClassicLayouts::LastStem();
    std::vector<int> others;
    for (size_t i = 0; i < classics_.size(); ++i)
        if (classics_[i].id != last) others.push_back(static_cast<int>(i));
    // This happens when the single classic layout in the list is also the last one played; it is
    // then played again.
    if (others.empty()) others.push_back(0);
    // The number of candidates serves as an exclusive upper bound: with five of them the draw
    // gives 0 to 4.
    const int pick = others[engine::Random::Range(0, static_cast<int>(others.size()))];
    engine::Log::Info("UIMyLayouts: a random classic layout, \"" + classics_[pick].Name() + "\"");
    // Goes the same way as a tap on the row, so the checks, the loading and the failure notice are
    // the same.
    return ChooseClassic(pick);
}

bool UIMyLayouts::NewLayout() {
    if (NoticeShown()) return false;
    // The null entry asks OpenEditor for a blank layout.
    return OpenEditor(nullptr, false);
}

// Loads the layout again as Choose does, so that the editor starts from the file's present content
// and not from what the scan found.
bool UIMyLayouts::Edit(int index) {
    if (NoticeShown()) return false;
    const auto& entries = library_.Entries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return false;
    std::optional<LayoutLibrary::Entry> found = LayoutLibrary::Load(entries[index]);
    if (!found) {
        OpenNotice(tr("Cannot open"), engine::Format(tr("\"%s\" could not be read from\n%s."),
                                                     {entries[index].Name(), entries[index].source.filename().string()}));
        return false;
    }
    return OpenEditor(&*found, false);
}

bool UIMyLayouts::EditClassic(int index) {
    if (NoticeShown() || index < 0 || index >= static_cast<int>(classics_.size())) return false;
    std::optional<LayoutLibrary::Entry> found = ClassicLayouts::Load(classics_[index].id);
    if (!found) {
        OpenNotice(tr("Cannot open"), engine::Format(tr("\"%s\" could not be read."), {ClassicLayouts::ShownName(classics_[index].Name())}));
        return false;
    }
    // This flag is how the editor learns that the entry is a classic layout and not one of the
    // player's own.
    return OpenEditor(&*found, true);
}

// A null `entry` means a new layout. The entry belongs to the caller and ends with the caller's
// method, so the close callback must not hold it. Returns false, with this screen left open, when
// there is no editor to show.
bool UIMyLayouts::OpenEditor(const LayoutLibrary::Entry* entry, bool classic) {
    Navigator* control = ScreenRules::Control();
    auto* editor = control ? dynamic_cast<UILayoutEditor*>(control->Find(Navigator::Screen::LayoutEditor)) : nullptr;
    if (!editor) return false;
    ScreenRules::PlayClick();
    // The editor gets its layout before this screen begins to close, so the callback has nothing
    // left to do but show it.
    if (entry)
        editor->OpenEntry(*entry, classic);
    else
        editor->OpenNew();
    auto self = RefAs<UIMyLayouts>();
    Close(true, false, [self] {
        if (Navigator* c = ScreenRules::Control()) c->Show(Navigator::Screen::LayoutEditor, true, self.get(), nullptr);
    });
    return true;
}

// The common end of every way to play a layout. The callers have already made sure that the game
// screen exists, as nothing here reports a failure back.
void UIMyLayouts::Play(LayoutLibrary::Entry chosen) {
    ScreenRules::PlayClick();
    // The key is read before the entry is moved into the request two lines below; the other way
    // round it could be empty. ChooseRandom relies on this note to avoid a repeat.
    ClassicLayouts::Remember(chosen.key);
    LevelRequest request;
    request.file = std::move(chosen);
    auto self = RefAs<UIMyLayouts>();
    // The callback owns the request, because it runs after this method may have returned.
    Close(true, false, [self, request = std::move(request)] {
        if (Navigator* c = ScreenRules::Control()) c->Play(request, self.get());
    });
}

// Can be called whether or not the screen is showing: a visible screen opens the notice at once, a
// hidden one keeps the texts for BeforeShow. A second result before the next showing replaces the
// first. When there is no line about the time, a short praise takes its place.
void UIMyLayouts::ShowResult(const std::string& layoutName, const LevelPlay::Result& result) {
    const std::string timeLine = UITipScore::BestTimeText(result);
    const std::string title = tr("Cleared!");
    const std::string text = layoutName + "\n\n" + (timeLine.empty() ? tr("Well done.") : timeLine);
    if (IsShow()) {
        OpenNotice(title, text);
        return;
    }
    // BeforeShow takes a title that is not empty as the sign that a notice is waiting, so the two
    // texts are set together.
    pendingTitle_ = title;
    pendingText_ = text;
}

// The texts are set before the notice appears. If one is already open, its texts are replaced.
void UIMyLayouts::OpenNotice(const std::string& title, const std::string& text) {
    S::SetText(mNoticeTitle, title);
    S::SetText(mNoticeText, text);
    if (engine::GameObject* notice = mNotice.get()) notice->SetActive(true);
}

void UIMyLayouts::CloseNotice() {
    ScreenRules::PlayClick();
    if (engine::GameObject* notice = mNotice.get()) notice->SetActive(false);
}

// Asks for the notice's own switch, so the answer does not depend on whether the screen around it
// is active.
bool UIMyLayouts::NoticeShown() const {
    const engine::GameObject* notice = mNotice.get();
    return notice && notice->activeSelf();
}

// With a notice up, the first call closes the notice and a second one the screen. CloseNotice
// plays its own click, so returning there also keeps the sound from playing twice.
void UIMyLayouts::DoClose() {
    if (NoticeShown()) {
        CloseNotice();
        return;
    }
    if (!ScreenRules::OnlyOneDialogActive()) return;
    ScreenRules::PlayClick();
    Close(true, true, nullptr);
}
