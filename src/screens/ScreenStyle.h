#pragma once
// The shared look of the screens and pop-ups: type sizes, colours, margins, and the builders of the
// pieces every screen repeats (the top bar with its title and star counter, the pop-up's dimmed backdrop
// and frame, round icon buttons). Each dialog keeps its own layout numbers next to its template.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

class ScreenStyle {
public:
    // Type, in design units.
    static constexpr float kTitleSize = 50.f;
    static constexpr float kHeadingSize = 40.f;
    static constexpr float kBodySize = 32.f;
    static constexpr float kSmallSize = 26.f;
    static constexpr float kButtonSize = 36.f;

    // Spacing.
    static constexpr float kMargin = 36.f;
    static constexpr float kTopBarHeight = 150.f;
    static constexpr float kIconButton = 96.f;
    static constexpr float kWideButtonWidth = 300.f;
    static constexpr float kButtonHeight = 100.f;
    static constexpr float kPanelInset = 44.f;   // the pop-up frame's wooden rim

    // Ink on cream panels, light text on dark or coloured ground.
    static constexpr engine::Color kInk = engine::Color::Rgb255(74, 46, 24);
    static constexpr engine::Color kInkSoft = engine::Color::Rgb255(128, 96, 66);
    static constexpr engine::Color kLight = engine::Color::Rgb255(255, 252, 240);
    static constexpr engine::Color kLockedInk = engine::Color::Rgb255(96, 102, 112);
    static constexpr engine::Color kGold = engine::Color::Rgb255(255, 214, 92);
    static constexpr engine::Color kBackdrop = engine::Color::Rgb255(0, 0, 0, 150);

    // Opening animations.
    static constexpr float kScreenOpenSeconds = 0.2f;
    static constexpr float kPopupOpenSeconds = 0.25f;
    static constexpr float kPopupStartScale = 0.8f;

    static std::shared_ptr<engine::Sprite> Sprite(const std::string& uiName);   // "btn_green" -> UI/btn_green

    // A label; bold labels get the soft shadow that keeps them readable on pictures.
    static engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                               const engine::ui::Box& box, float size, engine::Color color, bool bold = false,
                               engine::HorizontalAlign align = engine::HorizontalAlign::Center);
    // Sets a label's text (no-op for an empty reference) and tells the renderer something changed.
    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text);
    static void SetText(engine::Text* label, const std::string& text);

    // A wide labelled button in one of the button colours ("green", "blue", "orange", "grey", "red").
    static engine::Button* WideButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                      const engine::ui::Box& box, const std::string& label);
    // A round button ("blue", ...) with a white or coloured icon ("icon_back", ...) on it.
    static engine::Button* RoundButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                                       const std::string& icon, const engine::ui::Box& box);

    // The full-screen background picture of the present theme's first ground.
    static engine::Image* Background(engine::GameObject* root);
    // A paged list between a top and a bottom reserve: the whole height, the portrait canvas's width,
    // centred, so a landscape window shows one page in the middle rather than the next one beside it.
    static engine::ui::Box PagerBox(float top, float bottom);
    // A screen's top bar: a ribbon title (returned) and, when `withStars`, a star counter at the right
    // whose label is written to `starLabel`.
    static engine::Text* TopBar(engine::GameObject* root, const std::string& title, engine::Text** starLabel);
    // A pop-up: a dimmed backdrop that swallows presses, then the framed panel (returned).
    static engine::GameObject* PopupPanel(engine::GameObject* root, float width, float height);
    // A pop-up with a ribbon title over its top edge and a wrapped message; the dialog adds its buttons
    // along the panel's bottom (kPopupButtonY).
    static constexpr float kPopupButtonY = 96.f;
    struct Popup {
        engine::GameObject* panel = nullptr;
        engine::Text* title = nullptr;
        engine::Text* message = nullptr;
    };
    // The ribbon title over a pop-up panel's top edge.
    static engine::Text* PopupTitle(engine::GameObject* panel, const std::string& title);
    // A coloured `icon` ("icon_lock", ...) shows above the message.
    static Popup MakePopup(engine::GameObject* root, const std::string& title, const std::string& message,
                           float width = 600.f, float height = 520.f, const std::string& icon = {});
    // Two buttons side by side along the bottom of a pop-up panel, or one in the middle (`right` empty).
    // The labels are English (marked with trNoop), shown translated; the buttons are named by the English.
    static std::pair<engine::Button*, engine::Button*> PopupButtons(engine::GameObject* panel, const std::string& leftColour,
                                                                    const std::string& left, const std::string& rightColour = {},
                                                                    const std::string& right = {});
    // The opening animation of a pop-up panel or a screen's content, for UIDialog::aniDialog.
    static engine::Ref<engine::Tweener> PopupTween(engine::GameObject* panel);
    static engine::Ref<engine::Tweener> ScreenTween(engine::GameObject* content);
};
