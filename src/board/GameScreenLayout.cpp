#include "board/GameScreenLayout.h"

#include <array>
#include <string>

#include "board/BoardFit.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;

constexpr float kBarSeconds = 0.25f;
// Screen layout, in design units (the board's area and the bars' heights are BoardFit's).
constexpr float kRoundButton = 92.f;
constexpr float kIconSize = 52.f;
constexpr float kBadgeSize = 40.f;
constexpr float kCaptionSize = 30.f;
constexpr float kButtonCaptionSize = 20.f;
constexpr float kToggleX = 300.f;
constexpr float kToggleY = 64.f;
constexpr std::array<float, 3> kBarButtonX = {-250.f, -110.f, 30.f};   // hint, shuffle, undo
constexpr float kBarButtonY = 76.f;
constexpr float kRestartX = 165.f;   // the desktop's restart, between undo and the bars' switch
constexpr float kNameY = GameScreenLayout::kNameY;
constexpr float kStatusY = -30.f;
constexpr float kStatusSize = 22.f;
constexpr engine::Color kMaskColor{0.25f, 0.25f, 0.28f, 0.85f};
// The keyboard focus: a frame around the tile's face, in board units.
constexpr float kFaceWidth = UIMahjong::kFaceWidth;
constexpr float kFaceHeight = UIMahjong::kFaceHeight;
constexpr float kFocusMargin = FocusFrame::kMargin;
constexpr float kFocusThickness = 7.f;
constexpr engine::Color kFocusColor{1.f, 0.78f, 0.1f, 1.f};
// The top bar's buttons and texts across the phone's (and a tall window's) bar.
constexpr float kTopButton = 76.f;
constexpr float kTopButtonX = 60.f;   // from either side
constexpr float kPauseX = 150.f;
constexpr float kTopButtonY = -4.f;
constexpr float kPauseLabelSize = 34.f;
constexpr float kNameWidth = 440.f;
// A wide window's slim top bar and its tool column (BoardFit::SideTools).
constexpr float kSlimButton = 48.f;
constexpr float kSlimIcon = 32.f;
constexpr float kSlimButtonX = 40.f;
constexpr float kSlimPauseX = 100.f;
constexpr float kSlimPauseLabelSize = 22.f;
constexpr float kSlimTextGap = 14.f;    // between the name (ending left of the middle) and the status line
constexpr float kSlimTextWidth = 700.f;
constexpr float kToolStep = 140.f;      // one tool and its caption in the column
constexpr float kToolCaptionBelow = 58.f;
constexpr engine::Color kToolColumnColor{0.12f, 0.16f, 0.2f, 0.9f};

// A round button with an icon, as the bars have them.
engine::Button* RoundButton(engine::GameObject* parent, const char* name, const char* colour, const char* icon, ui::Box box) {
    using engine::SpriteCache;
    auto* button = ui::MakeButton(parent, name, SpriteCache::Get(std::string("UI/btn_round_") + colour), box);
    auto* image = ui::MakeImage(button->gameObject(), "Icon", SpriteCache::Get(std::string("UI/") + icon),
                                ui::Box::Center(0, 0, kIconSize, kIconSize));
    image->raycastTarget = false;
    return button;
}

// The background, the board with its layers and keyboard focus, and the frame matched pairs fly to.
void MakeBoardArea(UIGame& game, engine::GameObject* root) {
    using engine::SpriteCache;
    for (int theme = 1; theme <= 3; ++theme)
        game.mBgImgs[theme - 1] = SpriteCache::Get("Background/bg_" + std::to_string(theme));
    game.mBg = ui::MakeImage(root, "Background", game.mBgImgs[0], ui::Box::Fill())->RefAs<engine::Image>();
    game.mBg->cover = true;

    // The board and the frame that carries matched tiles: 720 x 1100, scaled about their centre.
    ui::Box area = ui::Box::Center(0, BoardFit::kBoardCentreY, BoardFit::kFitWidth, BoardFit::kCentreHeight);
    engine::GameObject* board = ui::MakeObject(root, "Board", area);
    board->transform.keepsDirection = true;   // the tiles stand as the layout has them in any language
    game.mBoard = engine::Ref<engine::GameObject>::FromRaw(board);
    game.EnsureLayers(UIGame::kLayers);
    // Above every layer, so a free tile's frame is never covered.
    engine::GameObject* focus = ui::MakeObject(board, "FocusFrame", ui::Box{{0, 1}, {0, 1}, {0, 0},
                                               {kFaceWidth + 2 * kFocusMargin, kFaceHeight + 2 * kFocusMargin}, {0, 1}});
    const float w = kFaceWidth + 2 * kFocusMargin, h = kFaceHeight + 2 * kFocusMargin, t = kFocusThickness;
    const ui::Box sides[] = {{{0, 1}, {0, 1}, {0, 0}, {w, t}, {0, 1}},
                             {{0, 1}, {0, 1}, {0, -(h - t)}, {w, t}, {0, 1}},
                             {{0, 1}, {0, 1}, {0, 0}, {t, h}, {0, 1}},
                             {{0, 1}, {0, 1}, {w - t, 0}, {t, h}, {0, 1}}};
    const char* sideNames[] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i) ui::MakeImage(focus, sideNames[i], nullptr, sides[i], kFocusColor)->raycastTarget = false;
    focus->SetActive(false);
    game.mFocusFrame = engine::Ref<engine::GameObject>::FromRaw(focus);
    game.keyFocus = false;   // Enter and the arrows play the board
    engine::GameObject* box = ui::MakeObject(root, "Box", area);
    game.mBox = engine::Ref<engine::GameObject>::FromRaw(box);
    // Both at one place, so the pair meets; the left tile, which carries the spark, is drawn last.
    for (int i = 1; i >= 0; --i) {
        ui::Box corner{{0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 1}};
        engine::GameObject* location = ui::MakeObject(box, i == 0 ? "PairLeft" : "PairRight", corner);
        game.mPairLocation[i] = engine::Ref<engine::GameObject>::FromRaw(location);
    }
}

// The top bar: back, the level's name (and the desktop's status line), options.
void MakeTopBar(UIGame& game, engine::GameObject* root) {
    using engine::SpriteCache;
    // Top bar: back, the level, options.
    ui::Box topBox{{0, 1}, {1, 1}, {0, BoardFit::kTopBarHeight}, {0, BoardFit::kTopBarHeight}, {0.5f, 1}};
    auto* top = ui::MakePanel(root, "TopBar", SpriteCache::Get("UI/bar_top"), topBox);
    auto* topTween = top->gameObject()->AddComponent<engine::TweenPosition>();
    topTween->duration = kBarSeconds;
    topTween->from = {0, BoardFit::kTopBarHeight, 0};
    topTween->to = {0, 0, 0};
    topTween->SetEnabled(false);
    game.mTopAnim = topTween->RefAs<engine::TweenPosition>();
    auto* back = RoundButton(top->gameObject(), "Back", "blue", "icon_back",
                             ui::Box{{0, 0.5f}, {0, 0.5f}, {kTopButtonX, kTopButtonY}, {kTopButton, kTopButton}});
    back->onClick.AddListener(game.Calls(&UIGame::DoClose));
    auto* option = RoundButton(top->gameObject(), "Option", "blue", "icon_settings",
                               ui::Box{{1, 0.5f}, {1, 0.5f}, {-kTopButtonX, kTopButtonY}, {kTopButton, kTopButton}});
    option->onClick.AddListener(game.Calls(&UIGame::Option));
    // The pause, beside the options; in a landscape window only (GameBars::Pin shows it).
    auto* pause = ui::MakeButton(top->gameObject(), "Pause", SpriteCache::Get("UI/btn_round_blue"),
                                 ui::Box{{1, 0.5f}, {1, 0.5f}, {-kPauseX, kTopButtonY}, {kTopButton, kTopButton}}, "II",
                                 kPauseLabelSize);
    pause->onClick.AddListener(game.Calls(&UIGame::TogglePause));
    pause->gameObject()->SetActive(false);
    game.mPauseBtn = engine::Ref<engine::GameObject>::FromRaw(pause->gameObject());
    auto* name = ui::MakeText(top->gameObject(), "LevelName", "", ui::Box::Center(0, kNameY, kNameWidth, 60), kCaptionSize);
    name->bold = true;
    name->shadow = true;
    game.uiLevelName = name->RefAs<engine::Text>();
    auto* status = ui::MakeText(top->gameObject(), "Status", "", ui::Box::Center(0, kStatusY, kNameWidth, 30), kStatusSize);
    status->shadow = true;
    status->gameObject()->SetActive(false);
    game.mStatus = status->RefAs<engine::Text>();
}

// The bottom bar: hint with its count, shuffle with its cover, undo and the desktop's restart.
void MakeBottomBar(UIGame& game, engine::GameObject* root) {
    using engine::SpriteCache;
    // Bottom bar: hint, shuffle, undo.
    ui::Box bottomBox{{0, 0}, {1, 0}, {0, -BoardFit::kBottomBarHidden}, {0, BoardFit::kBottomBarHeight}, {0.5f, 0}};
    auto* bottom = ui::MakePanel(root, "BottomBar", SpriteCache::Get("UI/bar_bottom"), bottomBox);
    auto* bottomTween = bottom->gameObject()->AddComponent<engine::TweenPosition>();
    bottomTween->duration = kBarSeconds;
    bottomTween->from = {0, -BoardFit::kBottomBarHidden, 0};
    bottomTween->to = {0, 0, 0};
    bottomTween->SetEnabled(false);
    game.mBottomAnim = bottomTween->RefAs<engine::TweenPosition>();
    auto barButton = [&](const char* objectName, const char* colour, const char* icon, const std::string& caption, int slot) {
        auto* button = RoundButton(bottom->gameObject(), objectName, colour, icon,
                                   ui::Box::Bottom(kBarButtonX[slot], kBarButtonY, kRoundButton, kRoundButton));
        auto* label = ui::MakeText(bottom->gameObject(), std::string(objectName) + "Caption", caption,
                                   ui::Box::Bottom(kBarButtonX[slot], 18, 130, 26), kButtonCaptionSize);
        label->shadow = true;
        return button;
    };
    auto* hint = barButton("Hint", "orange", "icon_hint", tr("Hint"), 0);
    hint->onClick.AddListener(game.Calls(&UIGame::HitTip));
    ui::Box badgeBox{{1, 1}, {1, 1}, {-6, -6}, {kBadgeSize, kBadgeSize}};
    auto* number = ui::MakeImage(hint->gameObject(), "TipNumber", SpriteCache::Get("UI/badge"), badgeBox);
    number->raycastTarget = false;
    game.mTipNumber = engine::Ref<engine::GameObject>::FromRaw(number->gameObject());
    auto* count = ui::MakeText(number->gameObject(), "Count", "0", ui::Box::Fill(), 22);
    count->bold = true;
    game.uiLevelTipNum = count->RefAs<engine::Text>();
    auto* add = ui::MakeImage(hint->gameObject(), "TipAdd", SpriteCache::Get("UI/badge"), badgeBox);
    add->raycastTarget = false;
    auto* plus = ui::MakeText(add->gameObject(), "Plus", "+", ui::Box::Fill(), GameBars::kPlusSize);
    plus->bold = true;
    game.mTipAddText = plus->RefAs<engine::Text>();
    game.mTipAdd = engine::Ref<engine::GameObject>::FromRaw(add->gameObject());
    add->gameObject()->SetActive(false);

    auto* shuffle = barButton("Shuffle", "blue", "icon_shuffle", tr("Shuffle"), 1);
    shuffle->onClick.AddListener(game.Calls(&UIGame::Shuffle));
    // The cover takes the taps of a used shuffle button.
    auto* mask = ui::MakeImage(shuffle->gameObject(), "Mask", SpriteCache::Get("UI/btn_round_grey"), ui::Box::Fill(),
                               kMaskColor);
    ui::MakeImage(mask->gameObject(), "Lock", SpriteCache::Get("UI/icon_lock"),
                  ui::Box::Center(0, 0, kIconSize, kIconSize))->raycastTarget = false;
    game.mShuffleBtnMask = engine::Ref<engine::GameObject>::FromRaw(mask->gameObject());
    mask->gameObject()->SetActive(false);

    auto* undo = barButton("Undo", "green", "icon_undo", tr("Undo"), 2);
    undo->onClick.AddListener(game.Calls(&UIGame::BackStep));
    // The restart, with its caption, under one object that a phone never shows.
    engine::GameObject* restartGroup = ui::MakeObject(bottom->gameObject(), "RestartGroup", ui::Box::Fill());
    auto* restart = RoundButton(restartGroup, "Restart", "blue", "icon_undo",
                                ui::Box::Bottom(kRestartX, kBarButtonY, kRoundButton, kRoundButton));
    ui::MakeText(restartGroup, "RestartCaption", tr("Restart"), ui::Box::Bottom(kRestartX, 18, 130, 26), kButtonCaptionSize)
        ->shadow = true;
    restart->onClick.AddListener(game.Calls(&UIGame::RestartLevel));
    restartGroup->SetActive(false);
    game.mRestartBtn = engine::Ref<engine::GameObject>::FromRaw(restartGroup);
}

// The switch that raises and lowers the bars.
void MakeBarToggle(UIGame& game, engine::GameObject* root) {
    using engine::SpriteCache;
    // The bars' switch stays in the corner whether they are up or down.
    auto* toggle = ui::MakeToggle(root, "BarToggle", ui::Box::Bottom(kToggleX, kToggleY, 88, 88),
                                  SpriteCache::Get("UI/btn_round_blue"), SpriteCache::Get("UI/btn_round_orange"));
    auto* up = ui::MakeImage(toggle->gameObject(), "Up", SpriteCache::Get("UI/icon_play"),
                             ui::Box::Center(0, 0, kIconSize, kIconSize));
    up->raycastTarget = false;
    up->gameObject()->transform.localEulerAngles = {0, 0, 90};
    up->gameObject()->SetAsFirstSibling();   // under the "on" picture
    auto* down = ui::MakeImage(toggle->graphic(), "Down", SpriteCache::Get("UI/icon_close"),
                               ui::Box::Center(0, 0, kIconSize, kIconSize));
    down->raycastTarget = false;
    game.mBottomToggle = toggle->RefAs<engine::Toggle>();
}
}  // namespace

void GameScreenLayout::Build(UIGame& game) {
    engine::GameObject* root = game.gameObject();
    MakeBoardArea(game, root);
    MakeTopBar(game, root);
    MakeBottomBar(game, root);
    MakeBarToggle(game, root);
}

namespace {
void Place(engine::GameObject* object, const ui::Box& box) {
    if (object) box.ApplyTo(object->transform);
}

void SizeButton(engine::GameObject* button, float size, float icon) {
    if (!button) return;
    button->transform.sizeDelta = {size, size};
    if (engine::GameObject* image = button->Find("Icon")) image->transform.sizeDelta = {icon, icon};
}
}  // namespace

void GameScreenLayout::Arrange(UIGame& game, bool landscape) {
    const bool side = landscape && BoardFit::SideTools(engine::Canvas::Width(), engine::Canvas::kHeight);
    engine::TweenPosition* topTween = game.mTopAnim.get();
    engine::TweenPosition* bottomTween = game.mBottomAnim.get();
    if (!topTween || !bottomTween) return;
    engine::GameObject* top = topTween->gameObject();
    engine::GameObject* bottom = bottomTween->gameObject();

    const float barHeight = side ? BoardFit::kSlimTopBarHeight : BoardFit::kTopBarHeight;
    Place(top, {{0, 1}, {1, 1}, {0, barHeight}, {0, barHeight}, {0.5f, 1}});
    const float button = side ? kSlimButton : kTopButton, icon = side ? kSlimIcon : kIconSize;
    const float x = side ? kSlimButtonX : kTopButtonX, y = side ? 0.f : kTopButtonY;
    Place(top->Find("Back"), {{0, 0.5f}, {0, 0.5f}, {x, y}, {button, button}});
    Place(top->Find("Option"), {{1, 0.5f}, {1, 0.5f}, {-x, y}, {button, button}});
    Place(top->Find("Pause"), {{1, 0.5f}, {1, 0.5f}, {-(side ? kSlimPauseX : kPauseX), y}, {button, button}});
    SizeButton(top->Find("Back"), button, icon);
    SizeButton(top->Find("Option"), button, icon);
    if (engine::GameObject* label = top->Find("Pause/Text"))
        if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = side ? kSlimPauseLabelSize : kPauseLabelSize;
    // The slim bar has no room for two lines: the name ends left of the middle, the status line
    // begins right of it.
    if (engine::Text* name = game.uiLevelName.get()) {
        if (side)
            Place(name->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {-kSlimTextGap, 0}, {kSlimTextWidth, 50}, {1, 0.5f}});
        else
            Place(name->gameObject(), ui::Box::Center(0, UIGame::DesktopAdditions() ? kNameDesktopY : kNameY, kNameWidth, 60));
        name->alignment = side ? engine::HorizontalAlign::Right : engine::HorizontalAlign::Center;
    }
    if (engine::Text* status = game.mStatus.get()) {
        if (side)
            Place(status->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {kSlimTextGap, -1}, {kSlimTextWidth, 30}, {0, 0.5f}});
        else
            Place(status->gameObject(), ui::Box::Center(0, kStatusY, kNameWidth, 30));
        status->alignment = side ? engine::HorizontalAlign::Left : engine::HorizontalAlign::Center;
    }

    // The bottom bar, or the column at the right, centred in the height below the slim bar.
    const engine::Vec3 column{-BoardFit::kAreaMargin, -BoardFit::kSlimTopBarHeight * 0.5f, 0};
    bottomTween->to = side ? column : engine::Vec3{0, 0, 0};
    if (side)
        Place(bottom, {{1, 0.5f}, {1, 0.5f}, {column.x, column.y}, {BoardFit::kToolColumnWidth, BoardFit::kToolColumnHeight}, {1, 0.5f}});
    else
        Place(bottom, {{0, 0}, {1, 0}, {0, -BoardFit::kBottomBarHidden}, {0, BoardFit::kBottomBarHeight}, {0.5f, 0}});
    if (auto* panel = bottom->GetComponent<engine::Image>()) {
        panel->sprite = engine::SpriteCache::Get(side ? "UI/panel_dark" : "UI/bar_bottom");
        panel->color = side ? kToolColumnColor : engine::Color::White();
    }
    struct Tool {
        const char* button;
        const char* caption;
        float x;   // along the bottom bar
    };
    const Tool tools[] = {{"Hint", "HintCaption", kBarButtonX[0]},
                          {"Shuffle", "ShuffleCaption", kBarButtonX[1]},
                          {"Undo", "UndoCaption", kBarButtonX[2]},
                          {"RestartGroup/Restart", "RestartGroup/RestartCaption", kRestartX}};
    const int count = static_cast<int>(std::size(tools));
    for (int i = 0; i < count; ++i) {
        const Tool& t = tools[i];
        if (side) {
            const float slot = kToolStep * ((count - 1) * 0.5f - i) + (kToolCaptionBelow - kRoundButton * 0.5f) * 0.5f;
            Place(bottom->Find(t.button), ui::Box::Center(0, slot, kRoundButton, kRoundButton));
            Place(bottom->Find(t.caption), ui::Box::Center(0, slot - kToolCaptionBelow, 130, 26));
        } else {
            Place(bottom->Find(t.button), ui::Box::Bottom(t.x, kBarButtonY, kRoundButton, kRoundButton));
            Place(bottom->Find(t.caption), ui::Box::Bottom(t.x, 18, 130, 26));
        }
    }
}
