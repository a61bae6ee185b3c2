#pragma once
// A scroll view: drags move a content rectangle inside a viewport (its own object unless set), with
// elastic edges, inertia after release and clipping (it puts a RectMask on its viewport).
// The content can be switched at any time, also in the middle of a drag: the new content then follows
// the pointer from where it is, and the old one stays where it was left. Without content, drags and
// positions do nothing.
// The drag handlers are public so that another component can forward drags into it; a disabled scroll
// view ignores them. Repeating a drag event with the same pointer position changes nothing.
// Normalized positions run from 0 (left, bottom) to 1 (right, top) of the range the content can move;
// onValueChanged reports the normalized position late in each frame in which the content moved.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;          // seconds to settle back inside the edges
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    Signal<Vec2> onValueChanged;

    void SetContent(GameObject* content);
    GameObject* content() const { return content_.get(); }
    void SetViewport(GameObject* viewport);
    GameObject* viewport() const;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    // The mouse wheel: kWheelStep units a notch along the view's one direction (vertical where both),
    // held inside the edges, no elastic overshoot.
    static constexpr float kWheelStep = 120.f;
    void OnScroll(const PointerEventData& data) override;
    // Moves the content by `units` (positive: towards its top, or its left), held inside the edges;
    // false when it could not move (already at that edge, or no content).
    bool ScrollBy(float units);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view;      // the viewport's rectangle, in viewport space
        Rect content;   // the content's bounds in viewport space, grown to at least the view's size
    };
    bool ComputeBounds(Bounds& out) const;
    Vec2 Offset(const Bounds& b, Vec2 delta) const;   // how far the content must move to be back inside
    Vec2 ViewToContentParent(Vec2 viewDelta) const;   // converts a viewport-space distance
    bool PointerInContentParent(Vec2 canvasPoint, Vec2& out) const;
    void SetContentPosition(Vec2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    void Rebase();

    Ref<GameObject> content_;
    Ref<GameObject> viewport_;
    bool dragging_ = false;
    Vec2 lastPointer_;          // canvas position of the latest drag event
    Vec2 pointerStart_;         // in the content's parent space
    Vec2 contentStart_;
    Vec2 velocity_;
    bool hasPrevious_ = false;
    Vec2 previousPosition_;
    Rect previousView_, previousContent_;
};

}  // namespace engine
