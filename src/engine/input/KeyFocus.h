#pragma once
// Keyboard focus over a group of widgets (a dialog's buttons and toggles): which of them a key may
// reach now, where an arrow or Tab takes the focus, and the mark that shows it. Only what a click at
// its middle would reach counts, so widgets scrolled out of a clipped list or covered by a pop-up are
// skipped. The mark is a two-tone frame (dark outside, amber inside) around the widget, a child of it,
// so it follows the widget's tweens; it never takes a click.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

class KeyFocus {
public:
    static constexpr const char* kMarkName = "KeyFocusMark";
    static constexpr float kMarkMargin = 7.f;       // outside the widget's rectangle
    static constexpr float kOuterThickness = 10.f;  // the dark band, under the amber one
    static constexpr float kInnerThickness = 6.f;

    // The interactable selectables under `root` that a click at their middle reaches, in reading order
    // (top to bottom, then left to right).
    static std::vector<Selectable*> Reachable(GameObject* root);
    static Vec2 Centre(const Selectable& widget);
    // The index of the nearest widget from `from` in the direction (dx, dy) (one of them 0, the other
    // 1 or -1; y up), -1 when none lies that way. Distance across the arrow counts double.
    static int Nearest(const std::vector<Vec2>& centres, Vec2 from, int dx, int dy);
    // The nearest object at or above the widget that takes the mouse wheel (the list it is in), or null.
    static GameObject* ScrollOwner(const Selectable& widget);
    // Puts the mark on `widget` and takes it off every other widget under `root`; null only takes it off.
    static void Mark(GameObject* root, Selectable* widget);
    // Clicks a button or toggle as the pointer would.
    static void Press(Selectable& widget);
};

}  // namespace engine
