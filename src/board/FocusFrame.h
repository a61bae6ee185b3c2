#pragma once
// The keyboard's focus on the board, as the frame around one free tile's face (KeyboardFocus decides
// where an arrow leads). It frames only a free tile on the board and at rest; when the framed tile
// leaves the board the frame moves to the free tile nearest where it stood.
#include <vector>

#include "board/Board.h"
#include "board/TileViews.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class FocusFrame {
public:
    static constexpr float kMargin = 3.f;   // the frame around a tile's face, in board units
    // The frame object, the layers' slides and the tile objects are the host's.
    FocusFrame(const Board& board, const TileViews& tiles, const engine::Ref<engine::GameObject>& frame,
               const std::vector<engine::Ref<engine::GameObject>>& layers)
        : board_(board), tiles_(tiles), frame_(frame), layers_(layers) {}

    // The tiles the frame can take now (free, on the board, at rest) and their places on screen.
    void Places(TileViews::MjList& free, std::vector<engine::Vec2>& places) const;
    // The framed tile, or null while none is shown.
    UIMahjong* Focused() const;
    // An arrow key: (dx, dy) is one of (1, 0), (-1, 0), (0, 1) up, (0, -1) down. The first press
    // frames the top-left free tile.
    void Move(int dx, int dy);
    // After the framed tile left the board: the free tile nearest to where it stood.
    void Refresh();
    void Hide();

private:
    void Place();

    const Board& board_;
    const TileViews& tiles_;
    const engine::Ref<engine::GameObject>& frame_;
    const std::vector<engine::Ref<engine::GameObject>>& layers_;
    UIMahjong* focus_ = nullptr;   // valid only while it is on the board
    engine::Vec2 place_{};
};
