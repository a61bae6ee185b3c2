/*
 * Flies a matched pair off the board and restores tiles to their layers after an undo. A tile
 * changes parent by way of canvas coordinates, so it keeps its place on screen. Fly enters the
 * pair in flights_ under a fresh id, and its delayed callbacks look that id up before acting;
 * removing the entry, as Recall and Clear do, is therefore what silences them.
 */
#include "board/PairFlights.h"

#include <algorithm>

#include "board/UIMahjong.h"
#include "engine/layout/Placement.h"
#include "services/Speaker.h"

namespace {
constexpr float kMatchSoundDelay = 0.7f;
constexpr float kEndOfMatchDelay = 0.3f;
// Geometry, in board units.
constexpr float kRise = 84.f;
constexpr float kMeetAbove = 110.f;
constexpr float kStoredAbove = 4000.f;   // a continued board's matched tiles, above their places
constexpr const char* kMatchSound = "match";

// Where a child's pivot lands on the canvas for a given anchored position under `parent`.
engine::Vec2 PivotOnCanvas(const engine::Transform& child, engine::GameObject* parent, engine::Vec3 anchored) {
    const engine::Placement p = engine::Placement::Of(parent);
    engine::Transform t = child;
    t.anchoredPosition = anchored;
    const engine::Rect r = t.LocalRect(p.size, p.pivot);
    return p.toCanvas.Apply({r.x + t.pivot.x * r.w, r.y + t.pivot.y * r.h});
}

// The anchored position under `parent` that puts the child's pivot at a canvas point.
engine::Vec3 AnchoredFor(const engine::Transform& child, engine::GameObject* parent, engine::Vec2 canvasPoint, float z) {
    const engine::Placement p = engine::Placement::Of(parent);
    engine::Vec2 local;
    // When the canvas point has no local counterpart, the child's present anchored position is
    // returned, its own z included.
    if (!p.CanvasToLocal(canvasPoint, local)) return child.anchoredPosition;
    engine::Transform t = child;
    // With the anchor at zero the pivot lies at a fixed offset, and the anchored position is the
    // target less that offset: a pivot at x 40 and a target at x 100 give 60.
    t.anchoredPosition = {};
    const engine::Rect r = t.LocalRect(p.size, p.pivot);
    const engine::Vec2 atZero = {r.x + t.pivot.x * r.w, r.y + t.pivot.y * r.h};
    return {local.x - atZero.x, local.y - atZero.y, z};
}
}  // namespace

void PairFlights::Reparent(UIMahjong* mj, engine::GameObject* parent) {
    engine::GameObject* object = mj->gameObject();
    engine::GameObject* old = object->parent();
    if (!parent || !old || old == parent) return;
    const engine::Transform t = object->transform;
    auto map = [&](engine::Vec3 v) { return AnchoredFor(t, parent, PivotOnCanvas(t, old, v), v.z); };
    const engine::Vec3 now = map(t.anchoredPosition);
    // The tween's points are coordinates under the parent too. Left unmapped, a running flight
    // would continue from numbers meant for the old parent and the tile would jump.
    if (engine::TweenPath* path = mj->mAni.get()) {
        path->from = map(path->from);
        path->through = map(path->through);
        path->to = map(path->to);
    }
    if (engine::TweenPosition* pos = mj->mAniPos.get()) {
        pos->from = map(pos->from);
        pos->to = map(pos->to);
    }
    object->SetParent(parent);
    object->transform.anchoredPosition = now;
}

void PairFlights::BackOnLayer(UIMahjong* mj, engine::GameObject* layer) {
    if (!layer) return;
    Reparent(mj, layer);
    int index = 0;
    for (const auto& child : layer->children()) {
        if (child.get() == mj->gameObject()) continue;
        UIMahjong* other = child->GetComponent<UIMahjong>();
        if (!other) continue;
        const bool before = other->mRowindex() < mj->mRowindex() ||
                            (other->mRowindex() == mj->mRowindex() && other->mColumnindex() > mj->mColumnindex());
        if (before) ++index;
    }
    mj->gameObject()->SetSiblingIndex(index);
    // The mapped start is replaced by the grid place itself: row 3, column 4 gives (144, -162).
    if (engine::TweenPath* path = mj->mAni.get())
        path->from = {UIMahjong::kColumnStep * mj->mColumnindex(), -UIMahjong::kRowStep * mj->mRowindex(), 0};
}

void PairFlights::AsFlown(UIMahjong* mj) {
    const engine::Vec3 rest{UIMahjong::kColumnStep * mj->mColumnindex(), -UIMahjong::kRowStep * mj->mRowindex(), 0};
    if (engine::TweenPath* path = mj->mAni.get()) {
        path->from = rest;
        // The middle point lies halfway up the same vertical line. For row 1, column 2 the path
        // runs from y -54 through 1946 to 3946, with x staying at 72.
        path->through = rest + engine::Vec3{0, kStoredAbove * 0.5f, 0};
        path->to = rest + engine::Vec3{0, kStoredAbove, 0};
        path->SetFactor(1);
        path->SetEnabled(false);
    }
    mj->gameObject()->transform.anchoredPosition = rest + engine::Vec3{0, kStoredAbove, 0};
    // UIGame::MjOnclick ignores a tile with this flag set; UIGame::BackStep clears it when the
    // pair is undone.
    mj->isMoving = true;
}

bool PairFlights::Flying(int id) const {
    return std::any_of(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
}

void PairFlights::Fly(UIMahjong* mj0, UIMahjong* mj1, const std::array<engine::Ref<engine::GameObject>, 2>& frame,
                      std::function<void()> landed) {
    mj0->ResetColorMask();
    mj1->ResetColorMask();

    // The two tiles may lie under different layers, so their sides are compared on the canvas and
    // not by anchored position. At equal x, mj0 counts as the left one.
    const float x0 = engine::Placement::Of(mj0->gameObject()).toCanvas.Apply({0, 0}).x;
    const float x1 = engine::Placement::Of(mj1->gameObject()).toCanvas.Apply({0, 0}).x;
    UIMahjong* left = x1 < x0 ? mj1 : mj0;
    UIMahjong* right = left == mj0 ? mj1 : mj0;
    Reparent(left, frame[0].get());
    Reparent(right, frame[1].get());

    // Read after Reparent, because the flight's points must be in the coordinates of the new
    // parents. With l.x 100 and r.x 300 the tiles swing out to 16 and 384 and meet at 200.
    const engine::Vec3 l = left->gameObject()->transform.anchoredPosition;
    const engine::Vec3 r = right->gameObject()->transform.anchoredPosition;
    const float y = (l.y + r.y) * 0.5f + kMeetAbove;
    const float mid = (l.x + r.x) * 0.5f;
    // A pair undone and matched again gets a new id, so waits left over from its first flight find
    // nothing although the tiles are the same.
    const int id = ++nextId_;
    // Stored in the caller's order, not as left and right, since Recall compares a and b in that
    // order.
    flights_.push_back({mj0, mj1, id});
    host_.DoWaitFor(kMatchSoundDelay, [this, id] {
        if (!Flying(id)) return;
        if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(kMatchSound);
    });
    left->MoveToTop(true, {l.x - kRise, y, l.z}, {mid, y, l.z}, {}, nullptr);
    // Only the right tile carries the callback, so a pair lands once. Its entry stays in flights_
    // through the closing pause, and until that ends Recall can still take the pair back.
    right->MoveToTop(false, {r.x + kRise, y, r.z}, {mid, y, r.z}, {}, [this, id, landed = std::move(landed)] {
        host_.DoWaitFor(kEndOfMatchDelay, [this, id, landed] {
            auto it = std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
            if (it == flights_.end()) return;   // taken back, or the board is gone
            // Erased before the call, because landed may lead to code that changes flights_ and
            // the iterator would not survive that.
            flights_.erase(it);
            if (landed) landed();
        });
    });
}

bool PairFlights::Recall(UIMahjong* a, UIMahjong* b) {
    auto flight = std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.a == a && f.b == b; });
    if (flight == flights_.end()) return false;
    flights_.erase(flight);
    a->StopFlight();
    b->StopFlight();
    return true;
}
