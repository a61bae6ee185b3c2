#pragma once
// The pop-up look of the screens (ScreenStyle) in the shape the win-flow dialogs build with: a dimmed
// backdrop that takes every press, a framed panel in the middle with a title ribbon, and the panel's pop
// as the dialog's opening animation. Layout numbers of each dialog stay in its own file.
#include <string>

#include "base/UIDialog.h"
#include "screens/ScreenStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

class TipPanel {
public:
    static constexpr engine::Color kInk = ScreenStyle::kInk;   // text on the cream panel
    static constexpr float kBodySize = ScreenStyle::kBodySize;

    // Builds backdrop, panel and title on the dialog's object and sets its opening animation; returns the
    // panel, whose centre is the dialog's centre.
    static engine::GameObject* Build(UIDialog& dialog, const std::string& title, float width, float height);
    // A label on the panel in the panel's ink.
    static engine::Text* Label(engine::GameObject* panel, const std::string& name, const std::string& text,
                               const engine::ui::Box& box, float size = kBodySize);
    // A coloured button ("green", "blue", "orange", "grey", "red") with a label.
    static engine::Button* Button(engine::GameObject* panel, const std::string& name, const std::string& colour,
                                  const std::string& label, const engine::ui::Box& box);
};
