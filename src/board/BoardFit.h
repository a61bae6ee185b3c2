#pragma once
// The board's fit on the screen, as numbers only: from the tiles' extent (in board units) and the
// canvas, the area the board is fitted in, its scale and where the board's object goes. A portrait
// canvas fits the whole layout's box (a full layer shift per layer, the whole picture of a tile) in
// 720 x 1000 about the middle; a landscape one (a desktop window) fits the tiles on the board, as large
// as their pictures allow, in the whole canvas less the pinned bars (or the slim bar and the tool
// column of a wide window) and a margin. Either
// way the middle of the tiles' bodies at rest goes to the middle of the area.
#include <vector>

#include "board/BoardRules.h"
#include "engine/core/Math.h"

struct BoardFit {
    // Each layer stands this far right and up of the one below, in board units.
    static constexpr float kLayerShift = 9.f;
    // The screen's layout, in design units.
    static constexpr float kFitWidth = 720.f;      // the portrait area
    static constexpr float kFitHeight = 1000.f;
    static constexpr float kCentreHeight = 1100.f;  // the board's rectangle, whose top-left is the tiles' origin
    static constexpr float kBoardCentreY = 10.f;    // the portrait area's middle above the canvas's middle
    static constexpr float kTopBarHeight = 96.f;
    static constexpr float kBottomBarHeight = 128.f;
    static constexpr float kBottomBarHidden = 160.f;   // the hint badge rides above the bar
    static constexpr float kAreaMargin = 16.f;         // between a landscape area and the bars or the sides
    // A window wider than this (width over height) has a slim top bar and the tools in a column at
    // its right side, so the board takes nearly the whole height; a narrower one keeps both bars (a
    // column's width kept free on either side would cost it more than the bars do).
    static constexpr float kSideToolsAspect = 1.3f;
    static constexpr float kSlimTopBarHeight = 56.f;
    static constexpr float kSlimAreaMargin = 10.f;     // above and below the area of a wide window
    static constexpr float kToolColumnWidth = 140.f;
    static constexpr float kToolColumnHeight = 580.f;

    // Whether a landscape canvas of this size has the slim top bar and the tool column.
    static bool SideTools(float canvasWidth, float canvasHeight) { return canvasWidth >= kSideToolsAspect * canvasHeight; }

    // Where the board's object goes: its scale and its anchored position.
    struct Place {
        float scale = 1.f;
        engine::Vec2 position;
    };

    // The fit box (the whole picture of a tile and a full layer shift per layer), the tiles' bodies and
    // their pictures, in board units (y grows upward, row 0 at 0).
    float width = 0, height = 0;
    float left = 0, right = 0, top = 0, bottom = 0;
    engine::Rect pictures;

    // The layout spans rows and columns [beginRow, endRow] x [beginColumn, endColumn] on `layers` layers;
    // `onBoard` are the tiles the board shows (none: the fit box stands for them).
    static BoardFit Measure(int beginRow, int endRow, int beginColumn, int endColumn, int layers,
                            const std::vector<TilePos>& onBoard);
    // Where the board is fitted, in canvas units (lower-left corner, y upward).
    static engine::Rect Area(float canvasWidth, float canvasHeight, bool landscape);
    // The scale and place of the board for this canvas.
    Place On(float canvasWidth, float canvasHeight, bool landscape) const;
};
