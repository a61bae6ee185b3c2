#pragma once
// Routes the pointer (mouse or first finger), in canvas design units, to the widgets.
// A press goes to the topmost raycast target under it: the nearest object at or above that target with
// a down handler gets OnPointerDown, and OnPointerUp on release. A release before the pointer has
// travelled kDragThreshold units is a click, delivered to the nearest click handler at or above the
// target. A press that travels further is no click: it becomes a drag, delivered as begin, drag (for
// every move) and end to the nearest object at or above the target that handles drags.
// "Nearest object" means the first, walking up from the target, with an enabled component for that
// event; every enabled component of that object that handles the event gets it, in component order.
// Hits respect rotation and scale, the clipping of RectMasks and CanvasGroups that let presses through;
// colour and alpha do not matter. Handlers that are destroyed or disabled meanwhile are skipped.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class EventSystem {
public:
    static constexpr float kDragThreshold = 10.f;

    // The topmost raycast target's object at a canvas point, or null.
    static GameObject* Raycast(Vec2 canvasPoint);
    // Every raycast target's object under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vec2 canvasPoint);

    static void PointerDown(Vec2 canvasPoint);
    static void PointerMove(Vec2 canvasPoint);
    static void PointerUp(Vec2 canvasPoint);
    // A turn of the mouse wheel at the point (notches, positive up): to the nearest scroll handler at or
    // above the topmost target there. False when none takes it.
    static bool Scroll(Vec2 canvasPoint, float notches);
    // Ends a press without a click (the window lost focus): up and end-drag are still delivered.
    static void CancelPointer();

    static bool isPressed();
    static bool isDragging();
    // A press is held that has not moved past kDragThreshold: letting go now would click.
    static bool isClickPending();
    static GameObject* pressTarget();
    static void Reset();
    // Whether a click at the point would reach a click handler.
    static bool ClicksAt(Vec2 canvasPoint);
};

}  // namespace engine
