/*
 * Lays out a two-page help dialog, redraws its sample tiles at each showing, and decides when it
 * may open by itself. Layout builds both pages once and stores references to the pages, tiles and
 * ticks; BeforeShow then fills the tiles through DrawPicture and returns to the first page.
 * ShowOnFirstLevelIfDue opens it only when IsDue agrees, while Open skips that rule, and both
 * leave an already open guide alone. DoClose records the closing, which IsDue later reads as
 * closedOnce.
 */
#include "screens/UIGuide.h"

#include <algorithm>

#include "board/BoardKeys.h"
#include "board/GlobalKeys.h"
#include "board/BoardRules.h"
#include "board/BoardFit.h"
#include "board/Navigator.h"
#include "board/TileGeometry.h"
#include "data/DataGameUser.h"
#include "data/DataGuide.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the panel (design units, from the panel's top edge unless noted).
constexpr float kPanelWidth = 660.f;
constexpr float kPanelHeight = 1060.f;
constexpr float kTextInset = 60.f;
// The panel less an inset on both sides: 660 - 2 * 60 = 540.
constexpr float kTextWidth = kPanelWidth - 2 * kTextInset;
constexpr float kIntroY = -96.f;
constexpr float kPictureY = -220.f;   // the picture's top
constexpr float kPictureScale = 1.1f;
constexpr float kMarkSize = 44.f;
constexpr float kRuleY = -440.f;
constexpr float kToolFirstY = -640.f;
constexpr float kToolStep = 92.f;
constexpr float kToolIcon = 72.f;
constexpr float kKeysHeadingY = -110.f;
constexpr float kKeysFirstY = -190.f;
constexpr float kKeyStep = 60.f;
constexpr float kKeysRoom = 12 * kKeyStep;   // above the buttons: more rows than 12 stand closer
constexpr float kKeyWidth = 190.f;
// The picture: three tiles in a row, whose middle one is held by its neighbours, and beside them a tile
// with one on top of it, half a tile over.
const std::array<TilePos, UIGuide::kPictureTiles> kPicture{{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 9}, {1, 0, 10}}};
// Positions in the theme's list of faces, in the order of kPicture. The second and the last entry
// are equal on purpose: the picture then holds one matching pair, of which only the top tile is
// free.
const std::array<int, UIGuide::kPictureTiles> kPictureFaces{{3, 7, 11, 20, 7}};

engine::Text* Paragraph(engine::GameObject* page, const std::string& name, const std::string& text, float y, float height) {
    return S::Label(page, name, text, {{0.5f, 1}, {0.5f, 1}, {0, y}, {kTextWidth, height}, {0.5f, 1}}, S::kSmallSize, S::kInk, false,
                    engine::HorizontalAlign::Left);
}

void ToolRow(engine::GameObject* page, const std::string& name, const std::string& colour, const std::string& icon,
             const std::string& text, float y) {
    // The badge is centred on y by its pivot, as the text beside it is, so icon and text stay
    // level whatever their heights.
    engine::Image* badge = ui::MakeImage(page, name + "Icon", S::Sprite("btn_round_" + colour),
                                         {{0, 1}, {0, 1}, {kTextInset, y}, {kToolIcon, kToolIcon}, {0, 0.5f}});
    badge->raycastTarget = false;
    ui::MakeImage(badge->gameObject(), "Glyph", S::Sprite(icon), ui::Box::Fill(14))->raycastTarget = false;
    S::Label(page, name, text, {{0, 1}, {0, 1}, {kTextInset + kToolIcon + 20, y}, {kTextWidth - kToolIcon - 20, kToolStep}, {0, 0.5f}},
             S::kSmallSize, S::kInk, false, engine::HorizontalAlign::Left);
}
}  // namespace

// Built on the first call and kept for the run. The rows hold plain pointers, so the strings
// behind the GlobalKeys and BoardKeys rows must live as long. They are still untranslated here;
// Layout looks them up when it makes the labels.
const std::vector<UIGuide::KeyRow>& UIGuide::Keys() {
    static const std::vector<KeyRow> keys = [] {
        std::vector<KeyRow> rows{{trcNoop("keys", "Click"), trNoop("take a tile or a button")}};
        for (const GlobalKeys::Row& row : GlobalKeys::Rows())
            if (row.beforeBoard) rows.push_back({row.keys, row.action});
        // The board's keys as the game screen dispatches them.
        for (const BoardKeys::Row& row : BoardKeys::Rows()) rows.push_back({row.keys, row.action});
        for (const GlobalKeys::Row& row : GlobalKeys::Rows())
            if (!row.beforeBoard) rows.push_back({row.keys, row.action});
        return rows;
    }();
    return keys;
}

void UIGuide::Layout(UIGuide& guide) {
    engine::GameObject* panel = S::PopupPanel(guide.gameObject(), kPanelWidth, kPanelHeight);
    S::PopupTitle(panel, tr("How to play"));
    auto self = guide.RefAs<UIGuide>();
    // Wraps an action for a button so that the guide is looked up again at the click, and nothing
    // happens if it is gone by then.
    auto on = [self](auto action) {
        return [self, action] {
            if (UIGuide* g = self.get()) action(*g);
        };
    };

    // Page one: the rule, the picture, the tools.
    engine::GameObject* rules = ui::MakeObject(panel, "Rules", ui::Box::Fill());
    Paragraph(rules, "Intro", tr("Clear the board: take two free tiles with the same face and they leave together."), kIntroY, 80);
    // Reaches to the right edge of the rightmost tile, which starts at column 10 and is shifted
    // once for its layer. This width centres the whole group on the page; the height can be 0
    // because the tiles are placed from the top edge.
    const float pictureWidth = (TileGeometry::kColumnStep * 10 + BoardFit::kLayerShift + TileGeometry::kWidth) * kPictureScale;
    engine::GameObject* picture = ui::MakeObject(rules, "Picture", {{0.5f, 1}, {0.5f, 1}, {0, kPictureY}, {pictureWidth, 0}, {0.5f, 1}});
    picture->transform.keepsDirection = true;   // tiles as on a board
    // Drawn from the bottom layer up and, within a layer, from the right, as the board draws its tiles.
    for (int i : {3, 2, 1, 0, 4}) {
        const TilePos& at = kPicture[i];
        const float x = (TileGeometry::kColumnStep * at.column + BoardFit::kLayerShift * at.layer) * kPictureScale;
        // Rows grow downwards while y grows upwards, hence the minus; a higher layer moves up and
        // to the right by kLayerShift. The last tile (layer 1, column 10) is therefore raised by
        // one shift above the row.
        const float y = (-TileGeometry::kRowStep * at.row + BoardFit::kLayerShift * at.layer) * kPictureScale;
        engine::Image* tile = ui::MakeImage(picture, "Tile" + std::to_string(i + 1), nullptr,
                                            {{0, 1}, {0, 1}, {x, y}, {TileGeometry::kWidth * kPictureScale, TileGeometry::kHeight * kPictureScale}, {0, 1}});
        tile->raycastTarget = false;
        tile->preserveAspect = true;
        // Stored under the index in kPicture, not in drawing order, because DrawPicture uses one
        // index for the tile, its face and its tick.
        guide.mTiles[i] = tile->RefAs<engine::Image>();
    }
    for (int i = 0; i < kPictureTiles; ++i) {
        // A tick under each free tile; the top tile's sits under its overhang.
        const TilePos& at = kPicture[i];
        const float left = (TileGeometry::kColumnStep * at.column + BoardFit::kLayerShift * at.layer) * kPictureScale;
        // A tile spans two columns. The top tile covers columns 10 to 12 and the one below it 9 to
        // 11, so the middle of the top tile would lie over both; three quarters across is column
        // 11.5, past the lower tile's edge.
        const float cx = at.layer == 0 ? left + TileGeometry::kWidth * 0.5f * kPictureScale : left + TileGeometry::kWidth * 0.75f * kPictureScale;
        const float cy = -(TileGeometry::kHeight * kPictureScale + kMarkSize * 0.5f + 8);
        engine::Image* mark = ui::MakeImage(picture, "Free" + std::to_string(i + 1), S::Sprite("btn_round_green"),
                                            {{0, 1}, {0, 1}, {cx, cy}, {kMarkSize, kMarkSize}});
        mark->raycastTarget = false;
        ui::MakeImage(mark->gameObject(), "Glyph", S::Sprite("icon_check"), ui::Box::Fill(8))->raycastTarget = false;
        // A tick is made for every tile, free or not, and DrawPicture switches them by the rule.
        guide.mFreeMarks[i] = engine::Ref<engine::GameObject>::FromRaw(mark->gameObject());
    }
    Paragraph(rules, "Rule",
              tr("A tile is free when no tile lies on it and its left or right side is open. The ticked tiles are free; "
                 "the grey ones are held."),
              kRuleY, 150);
    ToolRow(rules, "Hint", "orange", "icon_hint", tr("Hint marks a pair you can take."), kToolFirstY);
    ToolRow(rules, "Shuffle", "blue", "icon_shuffle", tr("Shuffle deals the faces again, once a level."), kToolFirstY - kToolStep);
    ToolRow(rules, "Undo", "green", "icon_undo", tr("Undo puts the last pair back, as often as you like."), kToolFirstY - 2 * kToolStep);
    // The captions go in marked but untranslated, unlike the paragraphs above, which are passed
    // through tr here.
    auto [skip, next] = S::PopupButtons(rules, "grey", trNoop("Skip"), "green", trNoop("Keys"));
    skip->onClick.AddListener(on([](UIGuide& g) { g.DoClose(); }));
    next->onClick.AddListener(on([](UIGuide& g) {
        ScreenRules::PlayClick();
        g.ShowPage(1);
    }));

    // Page two: the keys.
    engine::GameObject* keys = ui::MakeObject(panel, "Keys", ui::Box::Fill());
    S::Label(keys, "Heading", tr("Keys"), ui::Box::Top(0, kKeysHeadingY, kTextWidth, 56), S::kHeadingSize, S::kInk, true);
    float y = kKeysFirstY;
    int n = 0;
    // Up to 12 rows keep the full step of 60; beyond that the rows share the 720 units of room, so
    // 15 rows stand 48 apart. The list always has its first row, so the division is never by zero.
    const float step = std::min(kKeyStep, kKeysRoom / static_cast<float>(Keys().size()));
    for (const KeyRow& row : Keys()) {
        const std::string name = "Key" + std::to_string(++n);
        // The key names are looked up in the "keys" context, the one the first row is marked with,
        // while the actions use the general catalogue.
        S::Label(keys, name, trc("keys", row.key), {{0, 1}, {0, 1}, {kTextInset, y}, {kKeyWidth, step}, {0, 0.5f}}, S::kSmallSize, S::kInk, true,
                 engine::HorizontalAlign::Left);
        S::Label(keys, name + "Action", tr(row.action),
                 {{0, 1}, {0, 1}, {kTextInset + kKeyWidth + 10, y}, {kTextWidth - kKeyWidth, step}, {0, 0.5f}}, S::kSmallSize, S::kInk,
                 false, engine::HorizontalAlign::Left);
        y -= step;
    }
    auto [back, done] = S::PopupButtons(keys, "blue", trNoop("Back"), "green", trNoop("Got it"));
    back->onClick.AddListener(on([](UIGuide& g) {
        ScreenRules::PlayClick();
        g.ShowPage(0);
    }));
    done->onClick.AddListener(on([](UIGuide& g) { g.DoClose(); }));

    // The order sets the page numbers: 0 is the rules, 1 the keys, as the ShowPage calls of the
    // buttons expect.
    guide.mPages = {engine::Ref<engine::GameObject>::FromRaw(rules), engine::Ref<engine::GameObject>::FromRaw(keys)};
    guide.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(panel)};
}

// The picture is drawn at each showing rather than in Layout, so a theme changed since the last
// one is picked up.
void UIGuide::BeforeShow() {
    DrawPicture();
    ShowPage(0);
}

void UIGuide::DrawPicture() {
    DataGameUser* user = DataGameUser::Instance();
    // Without user data the first theme is drawn.
    const int theme = user ? user->GetDataGameUser().Theme : 1;
    std::vector<std::shared_ptr<engine::Sprite>> faces;
    for (auto& sprite : engine::SpriteCache::GetSet("mj0" + std::to_string(theme)))
        if (sprite && sprite->name() != TileGeometry::kBlankFace) faces.push_back(sprite);
    // The ticks come from the same rule class as the board, not from a fixed list. By that rule
    // the tiles at 0, 2 and 4 are free, the one at 1 is held from both sides, and the one at 3
    // lies under another.
    const BoardRules rules(std::vector<TilePos>(kPicture.begin(), kPicture.end()));
    for (int i = 0; i < kPictureTiles; ++i) {
        const bool free = rules.IsFree(i);
        if (engine::Image* tile = mTiles[i].get()) {
            // The remainder keeps the index inside a theme with few faces: with 10 faces, 20
            // becomes 0 and 11 becomes 1. Equal entries stay equal, so the pair survives. An empty
            // set gives no sprite, which also avoids a remainder by zero.
            tile->sprite = faces.empty() ? nullptr : faces[kPictureFaces[i] % faces.size()];
            const float grey = free ? 1.f : 135.f / 255.f;   // the board's look of a blocked tile
            tile->color = {grey, grey, grey, 1};
        }
        if (mFreeMarks[i]) mFreeMarks[i]->SetActive(free);
    }
}

void UIGuide::ShowPage(int page) {
    // A page outside 0 to kPages - 1 falls back to the first, so mPage is always a valid index.
    mPage = page < 0 || page >= kPages ? 0 : page;
    for (int i = 0; i < kPages; ++i)
        if (mPages[i]) mPages[i]->SetActive(i == mPage);
}

// Each way of closing that comes through here marks the guide as closed, including a guide opened
// by hand; the automatic opening then stops.
void UIGuide::DoClose() {
    if (DataGuide* record = DataGuide::Instance()) record->SetClosed();
    UIDialog::DoClose();
}

// Takes all its conditions as arguments and reads no state. A phone or an earlier closing wins
// over askedFor, which only lifts the headless bar: a headless desktop run with askedFor set and
// no earlier closing gives true, the same on a phone gives false.
bool UIGuide::IsDue(bool phone, bool headless, bool askedFor, bool closedOnce) {
    if (phone || closedOnce) return false;
    return !headless || askedFor;
}

bool UIGuide::ShowOnFirstLevelIfDue() {
    DataGuide* record = DataGuide::Instance();
    // With no record to ask, the guide counts as never closed.
    const bool closed = record && record->ClosedOnce();
    if (!IsDue(platform::Device::Current().IsPhone(), engine::Application::isHeadless(), askedFor_, closed)) return false;
    Navigator* control = ScreenRules::Control();
    // The cast is unchecked, so the Guide slot of the Navigator must hold a UIGuide.
    auto* guide = static_cast<UIGuide*>(control ? control->Find(Navigator::Screen::Guide) : nullptr);
    if (!guide || guide->IsShow()) return false;
    guide->Show(true, nullptr, nullptr);
    return true;
}

void UIGuide::Open() {
    Navigator* control = ScreenRules::Control();
    auto* guide = static_cast<UIGuide*>(control ? control->Find(Navigator::Screen::Guide) : nullptr);
    if (!guide || guide->IsShow()) return;
    // The click sounds only once it is certain that the guide opens; a repeated key press while it
    // is up stays silent.
    ScreenRules::PlayClick();
    guide->Show(true, nullptr, nullptr);
}
