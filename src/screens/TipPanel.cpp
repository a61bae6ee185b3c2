/*
 * Assembles the win-flow pop-ups from ScreenStyle's pieces: Build puts the panel, an optional
 * title ribbon and the opening tween on a dialog, and Label and Button then fill the panel it
 * returned.
 */
#include "screens/TipPanel.h"

#include "screens/ScreenStyle.h"

namespace {
// The win flow's notices pop a little quicker than the screens' pop-ups: they come one after another.
constexpr float kPopSeconds = 0.18f;
}  // namespace

engine::GameObject* TipPanel::Build(UIDialog& dialog, const std::string& title, float width, float height) {
    engine::GameObject* panel = ScreenStyle::PopupPanel(dialog.gameObject(), width, height);
    if (!title.empty()) ScreenStyle::PopupTitle(panel, title);
    engine::Ref<engine::Tweener> pop = ScreenStyle::PopupTween(panel);
    // PopupTween returns a tween with its timing already chosen, so the shorter duration is set
    // here, before the dialog receives it as its opening animation.
    pop->duration = kPopSeconds;
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{pop};
    return panel;
}

engine::Text* TipPanel::Label(engine::GameObject* panel, const std::string& name, const std::string& text,
                              const engine::ui::Box& box, float size) {
    return ScreenStyle::Label(panel, name, text, box, size, kInk);
}

engine::Button* TipPanel::Button(engine::GameObject* panel, const std::string& name, const std::string& colour,
                                 const std::string& label, const engine::ui::Box& box) {
    return ScreenStyle::WideButton(panel, name, colour, box, label);
}
