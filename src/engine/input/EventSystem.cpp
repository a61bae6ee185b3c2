/*
 * Finds which objects lie under a canvas point by walking the scene's object trees, and turns
 * presses, moves and releases into handler calls. One press record is shared by the pointer
 * functions: PointerDown settles there who gets the down, click and drag events, and later moves
 * and releases go to those objects wherever the pointer has gone. PointerMove and PointerUp do
 * nothing until a press has filled the record. Scroll and ClicksAt search afresh from the point
 * and leave the record alone.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/render/Canvas.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/layout/Placement.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Both clickable and dragging can be false while pressed is true: the pointer has travelled past
// the threshold, but nothing at or above the target takes drags.
struct Press {
    bool pressed = false;
    bool dragging = false;
    bool clickable = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Ref<GameObject> target, downObject, clickObject, dragObject;
};
Press g_press;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Adds an object before its children and earlier children before later ones, so the list runs from
// back to front until RaycastAll reverses it. The clip is passed by value, so a mask narrows it
// for its own subtree and not for its siblings.
void CollectHits(GameObject* o, const Placement& parent, Rect clip, Vec2 p, std::vector<GameObject*>& hits) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    Placement placement = Placement::Child(parent, o->transform);
    if (auto* group = o->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled() && !group->blocksRaycasts)
        return;
    if (clip.Contains(p) && placement.Contains(p)) {
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->raycastTarget && g->isActiveAndEnabled()) {
                hits.push_back(o);
                break;
            }
        }
    }
    if (auto* mask = o->GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        clip = Intersect(clip, placement.CanvasBounds());
        if (!clip.Contains(p)) return;
    }
    for (auto& child : o->children()) CollectHits(child.get(), placement, clip, p, hits);
}

template <class Handler>
bool Handles(const GameObject* o) {
    for (auto& c : o->components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// One matching type is enough, so an object with only IDragHandler is still chosen for drags,
// ahead of fuller handlers further up.
template <class... Handlers>
Ref<GameObject> NearestHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if ((Handles<Handlers>(o) || ...)) return Ref<GameObject>(o->SharedFromThis());
    return {};
}

// Calls `call` on every enabled component of the object that implements Handler.
template <class Handler, class Call>
void Deliver(const Ref<GameObject>& target, Call call) {
    GameObject* o = target.get();
    if (!o) return;
    auto components = o->components();   // a handler may add or remove components
    for (auto& c : components) {
        auto* h = dynamic_cast<Handler*>(c.get());
        if (h && c->isActiveAndEnabled()) call(*h);
    }
}

// Reads the press record, so callers must build the event before they move lastPosition or clear
// the record; otherwise the delta or the press position would be lost.
PointerEventData EventAt(Vec2 p) {
    PointerEventData data;
    data.position = p;
    data.pressPosition = g_press.pressPosition;
    data.delta = p - g_press.lastPosition;
    return data;
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 canvasPoint) {
    std::vector<GameObject*> hits;
    for (GameObject* root : SceneManager::AllRoots())
        CollectHits(root, Placement::CanvasRoot(), Canvas::DesignRect(), canvasPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 canvasPoint) {
    auto hits = RaycastAll(canvasPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::PointerDown(Vec2 p) {
    if (g_press.pressed) CancelPointer();
    g_press = {};
    g_press.pressed = true;
    g_press.clickable = true;
    g_press.pressPosition = g_press.lastPosition = p;
    GameObject* target = Raycast(p);
    if (!target) return;
    g_press.target = Ref<GameObject>(target->SharedFromThis());
    g_press.downObject = NearestHandler<IPointerDownHandler>(target);
    g_press.clickObject = NearestHandler<IPointerClickHandler>(target);
    g_press.dragObject = NearestHandler<IBeginDragHandler, IDragHandler, IEndDragHandler>(target);
    PointerEventData data = EventAt(p);
    Deliver<IPointerDownHandler>(g_press.downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vec2 p) {
    if (!g_press.pressed) return;
    PointerEventData data = EventAt(p);
    g_press.lastPosition = p;
    if (!g_press.dragging) {
        // Straight-line distance from the press, not path length: from (0, 0) a move to (6, 7) is
        // about 9.2 and stays a click, while (6, 8) is exactly 10 and does not.
        if ((p - g_press.pressPosition).Length() < kDragThreshold) return;
        g_press.clickable = false;
        if (!g_press.dragObject) return;
        g_press.dragging = true;
        Deliver<IBeginDragHandler>(g_press.dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    Deliver<IDragHandler>(g_press.dragObject, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vec2 p) {
    if (!g_press.pressed) return;
    // A release at a new point is first handled as a move, so a long jump with no moves in between
    // ends as a drag or as nothing, not as a click.
    if (p != g_press.lastPosition) PointerMove(p);
    PointerEventData data = EventAt(p);
    // The record is cleared before the handlers run, so they see no press held and may start a new
    // one without this function wiping it.
    Press press = g_press;
    g_press = {};
    Deliver<IPointerUpHandler>(press.downObject, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (press.clickable)
        Deliver<IPointerClickHandler>(press.clickObject, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (press.dragging)
        Deliver<IEndDragHandler>(press.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

bool EventSystem::Scroll(Vec2 p, float notches) {
    GameObject* target = Raycast(p);
    if (!target || notches == 0) return false;
    Ref<GameObject> handler = NearestHandler<IScrollHandler>(target);
    if (!handler) return false;
    PointerEventData data;
    data.position = data.pressPosition = p;
    data.scroll = notches;
    Deliver<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(data); });
    return true;
}

void EventSystem::CancelPointer() {
    if (!g_press.pressed) return;
    PointerEventData data = EventAt(g_press.lastPosition);
    Press press = g_press;
    g_press = {};
    Deliver<IPointerUpHandler>(press.downObject, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (press.dragging)
        Deliver<IEndDragHandler>(press.dragObject, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

bool EventSystem::isPressed() { return g_press.pressed; }
bool EventSystem::isDragging() { return g_press.dragging; }
bool EventSystem::isClickPending() { return g_press.pressed && g_press.clickable; }
GameObject* EventSystem::pressTarget() { return g_press.target.get(); }
// Forgets the press without telling its handlers, unlike CancelPointer.
void EventSystem::Reset() { g_press = {}; }

// Only the topmost target counts: one with no click handler at or above it hides a button behind
// it.
bool EventSystem::ClicksAt(Vec2 canvasPoint) {
    GameObject* target = Raycast(canvasPoint);
    return target && NearestHandler<IPointerClickHandler>(target);
}

}  // namespace engine
