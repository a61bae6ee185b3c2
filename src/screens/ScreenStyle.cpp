/*
 * Builds the widgets that screens and pop-ups have in common, with sizes in design units and
 * pictures from the sprite cache. The functions are static and keep no state: the builders add
 * objects under the parent they are given and return pointers for the caller to wire up. Small
 * builders carry the larger ones: TopBar and PopupTitle write through Label, and MakePopup puts
 * together PopupPanel, PopupTitle and a message. MakePopup adds neither buttons nor an opening
 * tween; the dialog puts those on the returned panel afterwards.
 */
#include "screens/ScreenStyle.h"

#include "engine/render/Canvas.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenScale.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kRibbonWidth = 420.f;   // between the back button and the star counter
constexpr float kRibbonHeight = 112.f;
constexpr float kRibbonY = -72.f;   // the ribbon's centre, in the middle of the bar
constexpr float kStarPanelWidth = 136.f;
constexpr float kStarPanelRight = 20.f;
constexpr float kStarPanelHeight = 72.f;
constexpr float kStarIcon = 48.f;
constexpr float kBarTitleSize = 38.f;
constexpr float kPopupRibbonWidth = 440.f;
// Measured to the ribbon's centre: with a height of 112 it reaches from 102 above the panel's edge
// to 10 below it, so a tall panel needs that much room over it.
constexpr float kPopupRibbonRise = 46.f;       // the ribbon sits over the panel's top edge
constexpr float kPopupMessageShift = 34.f;     // the message's centre, above the panel's, clear of the buttons
constexpr float kPopupMessageTrim = 300.f;     // the title above and the buttons below
constexpr float kPopupButtonWidth = 230.f;
constexpr float kPopupIcon = 96.f;
constexpr float kPopupIconY = 96.f;
constexpr float kPopupIconShift = 60.f;        // the message moves down under the icon
constexpr float kPopupButtonGap = 30.f;
}  // namespace

std::shared_ptr<engine::Sprite> ScreenStyle::Sprite(const std::string& uiName) {
    return engine::SpriteCache::Get("UI/" + uiName);
}

engine::Text* ScreenStyle::Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                                 const ui::Box& box, float size, engine::Color color, bool bold,
                                 engine::HorizontalAlign align) {
    engine::Text* label = ui::MakeText(parent, name, text, box, size, color, align);
    label->bold = bold;
    // The shadow depends on the exact colour: bold text in kLight gets it, bold text in kInk or
    // kGold does not.
    label->shadow = bold && color == kLight;
    return label;
}

void ScreenStyle::SetText(engine::Text* label, const std::string& text) {
    // An unchanged text is not written again, so callers may refresh a label without first
    // checking what it shows.
    if (!label || label->text == text) return;
    label->text = text;
}

void ScreenStyle::SetText(const engine::Ref<engine::Text>& label, const std::string& text) { SetText(label.get(), text); }

engine::Button* ScreenStyle::WideButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                        const ui::Box& box, const std::string& label) {
    return ui::MakeButton(parent, name, Sprite("btn_" + colour), box, label, kButtonSize);
}

engine::Button* ScreenStyle::RoundButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                         const std::string& icon, const ui::Box& box) {
    engine::Button* button = ui::MakeButton(parent, name, Sprite("btn_round_" + colour), box);
    // The inset is a fifth of the button's width, 19.2 for a button 96 wide. It is read from
    // box.size, so the box must have a fixed size; with stretched anchors that field holds a
    // difference, not a width.
    engine::Image* glyph = ui::MakeImage(button->gameObject(), "Icon", Sprite(icon), ui::Box::Fill(box.size.x * 0.2f));
    glyph->raycastTarget = false;
    glyph->preserveAspect = true;
    return button;
}

engine::Image* ScreenStyle::Background(engine::GameObject* root) {
    engine::Image* background = ui::MakeImage(root, "Background", engine::SpriteCache::Get("Background/bg_1"), ui::Box::Fill());
    background->cover = true;   // a landscape canvas shows the picture's middle, not a stretched one
    return background;
}

// Stretches over the parent's height less both reserves and shifts the centre by half their
// difference. With top 150 and bottom 50 the box is 200 shorter than its parent and its centre
// sits 50 below the parent's, which leaves exactly those two strips free.
ui::Box ScreenStyle::PagerBox(float top, float bottom) {
    return {{0.5f, 0}, {0.5f, 1}, {0, (bottom - top) * 0.5f}, {engine::Canvas::kWidth, -top - bottom}};
}

// Passing null for starLabel leaves the counter out. Otherwise the label is written through the
// pointer and reads "0" until the caller sets the real number.
engine::Text* ScreenStyle::TopBar(engine::GameObject* root, const std::string& title, engine::Text** starLabel) {
    engine::Image* bar = ui::MakePanel(root, "TopBar", Sprite("bar_top"),
                                       {{0, 1}, {1, 1}, {0, 0}, {0, kTopBarHeight}, {0.5f, 1}});
    engine::GameObject* b = bar->gameObject();
    engine::Image* ribbon = ui::MakePanel(b, "Ribbon", Sprite("ribbon_title"), ui::Box::Top(0, kRibbonY, kRibbonWidth, kRibbonHeight));
    ribbon->raycastTarget = false;
    // The title may reach onto the ribbon's folded ends, not past them; a longer one is drawn smaller.
    engine::Text* label = Label(ribbon->gameObject(), "Title", title, {{0, 0}, {1, 1}, {0, 10}, {-50, -30}}, kBarTitleSize, kLight, true);
    label->wrap = false;
    // The counter is 136 wide. The star covers 10 to 58 from its left edge and the number's box 66
    // to 130, so a change to kStarIcon or kStarPanelWidth narrows or widens the room for digits.
    if (starLabel) {
        engine::Image* panel = ui::MakePanel(b, "Stars", Sprite("panel_dark"),
                                             {{1, 1}, {1, 1}, {-kStarPanelRight - kStarPanelWidth * 0.5f, -kTopBarHeight * 0.5f + 6},
                                              {kStarPanelWidth, kStarPanelHeight}});
        panel->raycastTarget = false;
        engine::Image* star = ui::MakeImage(panel->gameObject(), "Star", Sprite("star_on"),
                                            {{0, 0.5f}, {0, 0.5f}, {kStarIcon * 0.5f + 10, 0}, {kStarIcon, kStarIcon}});
        star->raycastTarget = false;
        *starLabel = Label(panel->gameObject(), "StarNum", "0", {{0, 0}, {1, 1}, {kStarIcon * 0.5f + 6, 0}, {-kStarIcon - 24, 0}},
                           kBodySize, kLight, true);
    }
    return label;
}

engine::GameObject* ScreenStyle::PopupPanel(engine::GameObject* root, float width, float height) {
    // With no sprite this is a plain fill in kBackdrop. It is a sibling of the panel, not its
    // parent, so the panel's opening tween does not scale it.
    ui::MakeImage(root, "Backdrop", nullptr, ui::Box::Fill(), kBackdrop);   // swallows presses meant for below
    engine::Image* frame = ui::MakePanel(root, "Panel", Sprite("dialog_frame"), ui::Box::Center(0, 0, width, height));
    return frame->gameObject();
}

engine::Text* ScreenStyle::PopupTitle(engine::GameObject* panel, const std::string& title) {
    engine::Image* ribbon = ui::MakePanel(panel, "Ribbon", Sprite("ribbon_title"),
                                          ui::Box::Top(0, kPopupRibbonRise, kPopupRibbonWidth, kRibbonHeight));
    ribbon->raycastTarget = false;
    // Leaves 380 of the ribbon's 440 for the text, which stays on one line.
    engine::Text* text = Label(ribbon->gameObject(), "Title", title, {{0, 0}, {1, 1}, {0, 10}, {-60, -30}}, kHeadingSize, kLight, true);
    text->wrap = false;
    return text;
}

// The message box follows the panel's size: at the default 600 by 520 it is 472 wide (44 of rim
// and 20 of air on each side) and 220 high. A panel not much higher than kPopupMessageTrim leaves
// the message almost no height.
ScreenStyle::Popup ScreenStyle::MakePopup(engine::GameObject* root, const std::string& title, const std::string& message,
                                          float width, float height, const std::string& icon) {
    Popup popup;
    popup.panel = PopupPanel(root, width, height);
    popup.title = PopupTitle(popup.panel, title);
    popup.message = Label(popup.panel, "Message", message,
                          {{0, 0}, {1, 1}, {0, kPopupMessageShift}, {-2 * (kPanelInset + 20), -kPopupMessageTrim}},
                          kBodySize, kInk);
    if (!icon.empty()) {
        ui::MakeImage(popup.panel, "Icon", Sprite(icon), ui::Box::Center(0, kPopupIconY, kPopupIcon, kPopupIcon))->raycastTarget = false;
        // Only the position changes, from 34 above the panel's centre to 26 below it; the box
        // keeps its height, so a message shown with an icon should be short.
        popup.message->transform().anchoredPosition.y = kPopupMessageShift - kPopupIconShift;
    }
    return popup;
}

// With an empty `right` the second pointer is null and rightColour is ignored, so callers must
// test it before adding a listener.
std::pair<engine::Button*, engine::Button*> ScreenStyle::PopupButtons(engine::GameObject* panel, const std::string& leftColour,
                                                                      const std::string& left, const std::string& rightColour,
                                                                      const std::string& right) {
    // Named by the English text, which scripts and the key focus find them by in any language.
    if (right.empty())
        return {WideButton(panel, left, leftColour, ui::Box::Bottom(0, kPopupButtonY, kPopupButtonWidth, kButtonHeight), tr(left.c_str())),
                nullptr};
    // Half a button plus half the gap, 115 + 15 = 130: the buttons cover -245 to -15 and 15 to
    // 245. The pair is 490 wide and the panel must be wider than that.
    const float x = kPopupButtonWidth * 0.5f + kPopupButtonGap * 0.5f;
    return {WideButton(panel, left, leftColour, ui::Box::Bottom(-x, kPopupButtonY, kPopupButtonWidth, kButtonHeight), tr(left.c_str())),
            WideButton(panel, right, rightColour, ui::Box::Bottom(x, kPopupButtonY, kPopupButtonWidth, kButtonHeight), tr(right.c_str()))};
}

// Adds a new tween component at each call, so call it once for a panel.
engine::Ref<engine::Tweener> ScreenStyle::PopupTween(engine::GameObject* panel) {
    auto* tween = panel->AddComponent<engine::TweenScale>();
    tween->from = {kPopupStartScale, kPopupStartScale, 1};
    tween->to = {1, 1, 1};
    tween->duration = kPopupOpenSeconds;
    // Left disabled so that it does not run by itself as soon as the panel exists; the dialog
    // starts it through aniDialog.
    tween->SetEnabled(false);
    return tween->RefAs<engine::Tweener>();
}

engine::Ref<engine::Tweener> ScreenStyle::ScreenTween(engine::GameObject* content) {
    auto* tween = content->AddComponent<engine::TweenScale>();
    // A whole screen grows by only 4 percent, where a pop-up starts at kPopupStartScale; a smaller
    // start would bare more of the canvas's edges.
    tween->from = {0.96f, 0.96f, 1};
    tween->to = {1, 1, 1};
    tween->duration = kScreenOpenSeconds;
    tween->SetEnabled(false);
    return tween->RefAs<engine::Tweener>();
}
