/*
 * Moves the content by writing its anchoredPosition, from drags, the wheel, normalized positions
 * and the motion in LateUpdate. Each of these measures view and content with ComputeBounds in
 * viewport space, works out a correction there and converts it to the content's parent space
 * before applying it. A drag stores its start in Rebase and places the content relative to that;
 * LateUpdate measures the speed meanwhile, and after release uses it to coast or settle.
 * LateUpdate also compares position and bounds with the last ones recorded to decide whether to
 * report a change.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/layout/Placement.h"
#include "engine/ui/RectMask.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kRubberFactor = 0.55f;          // how hard the edge pulls against an over-drag
constexpr float kVelocityFollow = 10.f;         // how fast the measured drag speed follows the pointer
constexpr float kStopSpeed = 1.f;               // design units per second below which motion stops
// Moves up to this size are skipped, and a hidden range up to this size counts as nothing to
// scroll.
constexpr float kPositionEpsilon = 0.01f;

// Turns an over-drag into the smaller distance shown, which grows ever more slowly towards
// viewSize and keeps its sign. With a view of 100, dragging 100 too far shows 100 * (1 - 1 /
// 1.55), about 35.5.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * kRubberFactor / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring step: `decay` approximates exp(-x), so long frames stay stable.
// `velocity` is carried from call to call by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target; it then lands exactly there with no speed
    // left, so the spring does not swing back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.w : r.h; }

// anchoredPosition is measured in the parent's space, so pointer positions and corrections are
// brought into this placement first.
Placement ParentPlacement(const GameObject* o) {
    return o->parent() ? Placement::Of(o->parent()) : Placement::CanvasRoot();
}
}  // namespace

// Run even with no viewport set, so that the object itself, as the fallback viewport, gets its
// mask.
void ScrollRect::Awake() { SetViewport(viewport_.get()); }

void ScrollRect::SetViewport(GameObject* viewport) {
    viewport_ = viewport ? Ref<GameObject>(viewport->SharedFromThis()) : Ref<GameObject>();
    GameObject* v = this->viewport();
    if (v && !v->GetComponent<RectMask>()) v->AddComponent<RectMask>();
}

GameObject* ScrollRect::viewport() const {
    if (GameObject* v = viewport_.get()) return v;
    return gameObject();
}

void ScrollRect::SetContent(GameObject* content) {
    // Setting the present content again must not stop its motion or restart a drag.
    if (content == content_.get()) return;
    content_ = content ? Ref<GameObject>(content->SharedFromThis()) : Ref<GameObject>();
    // Drags move a sideways content in the viewport's own left-to-right space, so a right-to-left
    // language does not mirror it (or its pages).
    if (content && horizontal) content->transform.keepsDirection = true;
    velocity_ = {};
    // The next LateUpdate then only records the new content, so the jump between two contents is
    // neither measured as speed nor reported as a change.
    hasPrevious_ = false;
    if (dragging_) Rebase();
}

// A drag under way continues from the pointer's latest position with the present content.
void ScrollRect::Rebase() {
    GameObject* c = content_.get();
    if (!c) return;
    contentStart_ = c->transform.anchoredPosition.xy();
    PointerInContentParent(lastPointer_, pointerStart_);
}

bool ScrollRect::PointerInContentParent(Vec2 canvasPoint, Vec2& out) const {
    GameObject* c = content_.get();
    if (!c) return false;
    return ParentPlacement(c).CanvasToLocal(canvasPoint, out);
}

// Measures both rectangles in viewport space. All four corners are mapped because a rotated
// content needs its axis-aligned bounds. Fails without content, or when the viewport's transform
// has no inverse.
bool ScrollRect::ComputeBounds(Bounds& out) const {
    GameObject* c = content_.get();
    GameObject* v = viewport();
    if (!c || !v) return false;
    Placement view = Placement::Of(v);
    Placement content = Placement::Of(c);
    Affine2 toView;
    if (!view.toCanvas.Inverse(toView)) return false;
    out.view = view.LocalRect();
    Affine2 contentToView = toView * content.toCanvas;
    Rect l = content.LocalRect();
    Vec2 corners[4] = {contentToView.Apply({l.x, l.y}), contentToView.Apply({l.x + l.w, l.y}),
                       contentToView.Apply({l.x, l.y + l.h}), contentToView.Apply({l.x + l.w, l.y + l.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view is treated as the view's size, kept in place by its pivot.
    const Vec2 pivot = c->transform.pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Size(out.view, axis) - Size(r, axis);
        if (excess <= 0) continue;
        // With a view from 0 to 100 and content from 60 to 100 at pivot 1, excess is 60 and the
        // centre is 80 - 30 = 50: the bounds become 0 to 100 and the top edge stays put.
        float center = Min(r, axis) + Size(r, axis) * 0.5f - excess * (Axis(pivot, axis) - 0.5f);
        float size = Size(out.view, axis);
        if (axis == 0) { r.x = center - size * 0.5f; r.w = size; }
        else { r.y = center - size * 0.5f; r.h = size; }
    }
    out.content = r;
    return true;
}

// Looks at the content as if shifted by `delta`. A view from 0 to 100 and content from 20 to 320
// give -20. ComputeBounds makes the content at least as large as the view, so a gap opens at one
// end of an axis at a time. An axis that is switched off gets no correction.
Vec2 ScrollRect::Offset(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    if (horizontal) {
        float min = b.content.x + delta.x, max = b.content.x + b.content.w + delta.x;
        if (min > b.view.x) offset.x = b.view.x - min;
        else if (max < b.view.x + b.view.w) offset.x = b.view.x + b.view.w - max;
    }
    if (vertical) {
        float min = b.content.y + delta.y, max = b.content.y + b.content.h + delta.y;
        if (max < b.view.y + b.view.h) offset.y = b.view.y + b.view.h - max;
        else if (min > b.view.y) offset.y = b.view.y - min;
    }
    return offset;
}

// Goes from the view through canvas space to the content's parent. Where that is impossible the
// distance comes back unchanged.
Vec2 ScrollRect::ViewToContentParent(Vec2 viewDelta) const {
    GameObject* c = content_.get();
    GameObject* v = viewport();
    if (!c || !v) return viewDelta;
    Affine2 toParent;
    if (!ParentPlacement(c).toCanvas.Inverse(toParent)) return viewDelta;
    return (toParent * Placement::Of(v).toCanvas).ApplyVector(viewDelta);
}

// An axis that is switched off keeps its present coordinate, whatever the caller worked out for
// it.
void ScrollRect::SetContentPosition(Vec2 position) {
    GameObject* c = content_.get();
    if (!c) return;
    Vec3& at = c->transform.anchoredPosition;
    if (!horizontal) position.x = at.x;
    if (!vertical) position.y = at.y;
    if (position.x != at.x || position.y != at.y) {
        at.x = position.x;
        at.y = position.y;
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    // Must be set before Rebase, which takes the drag's start from it. Clearing the velocity lets
    // a press catch content that is still coasting.
    lastPointer_ = data.position;
    velocity_ = {};
    dragging_ = true;
    Rebase();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    // Recorded before the content is checked, so content set later in this drag can start from the
    // latest pointer.
    lastPointer_ = data.position;
    GameObject* c = content_.get();
    Vec2 pointer;
    if (!c || !PointerInContentParent(data.position, pointer)) return;
    // Counted from the drag's start rather than added to the last position, so rounding does not
    // build up.
    Vec2 position = contentStart_ + (pointer - pointerStart_);
    Bounds b;
    if (ComputeBounds(b)) {
        Vec2 current = c->transform.anchoredPosition.xy();
        Vec2 offset = ViewToContentParent(Offset(b, (position - current)));
        // This puts the content exactly at the edge; Elastic then lets it hang out by the damped
        // distance. Pulled 50 past the left edge of a view 100 wide, offset is -50 and RubberDelta
        // about -21.6, so it shows 21.6 past the edge.
        position = position + offset;
        if (movementType == MovementType::Elastic) {
            if (offset.x != 0) position.x -= RubberDelta(offset.x, b.view.w);
            if (offset.y != 0) position.y -= RubberDelta(offset.y, b.view.h);
        }
    }
    SetContentPosition(position);
}

// The velocity measured during the drag is left in place, and LateUpdate coasts on it.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (isActiveAndEnabled()) ScrollBy(data.scroll * kWheelStep);
}

bool ScrollRect::ScrollBy(float units) {
    Bounds b;
    if (!content_ || dragging_ || !ComputeBounds(b)) return false;
    const int axis = vertical ? 1 : 0;
    if (!vertical && !horizontal) return false;
    const float hidden = Size(b.content, axis) - Size(b.view, axis);
    // Also keeps the division by `hidden` below away from zero.
    if (hidden <= kPositionEpsilon) return false;
    // Up the list is towards 1 vertically; towards the start (0) sideways.
    const float now = NormalizedPosition(axis);
    const float wanted = std::clamp(now + (axis == 1 ? units : -units) / hidden, 0.f, 1.f);
    if (std::fabs(wanted - now) * hidden <= kPositionEpsilon) return false;
    SetNormalizedPosition(axis, wanted);
    velocity_ = {};
    return true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// Order matters: first the free motion, then the speed of a drag, then the report, which must see
// the final position of the frame.
void ScrollRect::LateUpdate() {
    GameObject* c = content_.get();
    if (!c) return;
    float dt = Time::deltaTime();
    Bounds b;
    if (!ComputeBounds(b)) return;
    Vec2 offset = ViewToContentParent(Offset(b, {}));
    if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 position = c->transform.anchoredPosition.xy();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            // Past an edge the spring replaces inertia on that axis, starting from the speed it
            // had. It works with inertia off too.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float at = Axis(position, axis);
                Axis(position, axis) = SmoothDamp(at, at + Axis(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed however many frames it took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vec2 current = c->transform.anchoredPosition.xy();
            position = position + ViewToContentParent(Offset(b, position - current));
        }
        SetContentPosition(position);
        // Measured again after the move, so the comparison and the recorded bounds below belong to
        // the new position.
        ComputeBounds(b);
    }
    Vec2 position = c->transform.anchoredPosition.xy();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        Vec2 measured = (position - previousPosition_) * (1.f / dt);
        // Blends towards the measured speed: a frame of 0.02 s takes a fifth of the difference. A
        // pointer held still thus lets the speed fade before release. The cap stops frames longer
        // than 0.1 s from overshooting.
        float k = std::min(1.f, dt * kVelocityFollow);
        velocity_ = velocity_ + (measured - velocity_) * k;
    }
    // A resized view or content changes the normalized position too, so it is reported even if the
    // content stayed where it was.
    if (!hasPrevious_ || position != previousPosition_ || !(b.view == previousView_) || !(b.content == previousContent_)) {
        bool first = !hasPrevious_;
        hasPrevious_ = true;
        previousPosition_ = position;
        previousView_ = b.view;
        previousContent_ = b.content;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

// A view from 0 to 100 over content from -150 to 250 hides 300 and gives 150 / 300 = 0.5. The
// result is not clamped, so an over-drag reads below 0 or above 1.
float ScrollRect::NormalizedPosition(int axis) const {
    Bounds b;
    if (!ComputeBounds(b)) return 0;
    float hidden = Size(b.content, axis) - Size(b.view, axis);
    if (hidden <= kPositionEpsilon) return Min(b.view, axis) > Min(b.content, axis) ? 1.f : 0.f;
    return (Min(b.view, axis) - Min(b.content, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(0, position.x);
    SetNormalizedPosition(1, position.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    GameObject* c = content_.get();
    Bounds b;
    if (!c || !ComputeBounds(b)) return;
    float hidden = Size(b.content, axis) - Size(b.view, axis);
    float wantedMin = Min(b.view, axis) - value * hidden;
    Vec2 move;
    Axis(move, axis) = wantedMin - Min(b.content, axis);
    Vec2 delta = ViewToContentParent(move);
    if (std::fabs(delta.x) <= kPositionEpsilon && std::fabs(delta.y) <= kPositionEpsilon) return;
    Vec3& at = c->transform.anchoredPosition;
    at.x += delta.x;
    at.y += delta.y;
    // Only this axis stops; the other one goes on coasting.
    Axis(velocity_, axis) = 0;
}

}  // namespace engine
