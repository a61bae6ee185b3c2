/*
 * Keeps a frame on one tile chosen from the current candidates. Move and Refresh both gather
 * candidates through Places, store the chosen tile with its screen place, and let Place position
 * the frame object. The stored place outlives the tile, so Refresh can still measure from it once
 * the tile is gone.
 */
#include "board/FocusFrame.h"

#include <algorithm>

#include "board/KeyboardFocus.h"
#include "board/UIMahjong.h"
#include "engine/core/GameObject.h"

void FocusFrame::Places(TileViews::MjList& free, std::vector<engine::Vec2>& places) const {
    // The two lists stay parallel: an index picked from places selects the same tile in free.
    free.clear();
    places.clear();
    for (int tile : board_.Tiles()) {
        UIMahjong* mj = tiles_.View(tile);
        if (!mj || mj->isMoving || !board_.IsFree(tile)) continue;
        const TilePos& p = board_.Place(tile);
        free.push_back(mj);
        places.push_back(KeyboardFocus::ScreenPlace(p.layer, p.row, p.column));
    }
}

UIMahjong* FocusFrame::Focused() const {
    engine::GameObject* frame = frame_.get();
    if (!focus_ || !frame || !frame->activeSelf()) return nullptr;
    const TileViews::MjList& onBoard = tiles_.OnBoard();
    // Only the pointer is compared, so a focus_ whose tile has left the board yields null without
    // being dereferenced.
    return std::find(onBoard.begin(), onBoard.end(), focus_) != onBoard.end() ? focus_ : nullptr;
}

void FocusFrame::Move(int dx, int dy) {
    TileViews::MjList free;
    std::vector<engine::Vec2> places;
    Places(free, places);
    const int pick = Focused() ? KeyboardFocus::Nearest(places, place_, dx, dy) : KeyboardFocus::First(places);
    if (pick >= 0) {
        focus_ = free[pick];
        place_ = places[pick];
    }
    // With a frame shown and no pick, the tile stays framed and is merely placed again.
    if (!Focused() && pick < 0) return;
    Place();
}

void FocusFrame::Refresh() {
    // After Hide focus_ is null, so a refresh never brings back a dismissed frame.
    if (Focused() || !focus_) return;
    TileViews::MjList free;
    std::vector<engine::Vec2> places;
    Places(free, places);
    const int pick = KeyboardFocus::Closest(places, place_);
    if (pick < 0) {
        Hide();
        return;
    }
    focus_ = free[pick];
    place_ = places[pick];
    Place();
}

void FocusFrame::Place() {
    engine::GameObject* frame = frame_.get();
    if (!frame) return;
    if (!focus_) {
        frame->SetActive(false);
        return;
    }
    engine::Vec3 layer{};
    if (engine::GameObject* slide = layers_[std::clamp(focus_->mLayer(), 0, static_cast<int>(layers_.size()) - 1)].get())
        layer = slide->transform.anchoredPosition;
    // Rows count downward while y grows upward, hence the minus: row 2 lies at -2 * kRowStep.
    const engine::Vec3 tile = {UIMahjong::kColumnStep * focus_->mColumnindex(), -UIMahjong::kRowStep * focus_->mRowindex(), 0};
    frame->transform.anchoredPosition = {layer.x + tile.x + UIMahjong::kFaceLeft - kMargin,
                                         layer.y + tile.y + kMargin, 0};
    frame->SetActive(true);
}

void FocusFrame::Hide() {
    focus_ = nullptr;
    if (engine::GameObject* frame = frame_.get(); frame && frame->activeSelf()) frame->SetActive(false);
}
