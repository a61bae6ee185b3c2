#include "board/BoardFit.h"

#include <algorithm>
#include <limits>

#include "board/TileGeometry.h"

BoardFit BoardFit::Measure(int beginRow, int endRow, int beginColumn, int endColumn, int layers,
                           const std::vector<TilePos>& onBoard) {
    BoardFit fit;
    const float depth = static_cast<float>(layers - 1) * kLayerShift;
    fit.width = static_cast<float>(endColumn - beginColumn) * TileGeometry::kColumnStep + TileGeometry::kWidth + depth;
    fit.height = static_cast<float>(endRow - beginRow) * TileGeometry::kRowStep + TileGeometry::kHeight + depth;
    // The fit counts a full layer shift for every layer and the whole picture of a tile, so centring
    // that box would leave the board off centre (its shadow margin on the left, upper layers that do
    // not reach the right edge). The middle of the tiles' bodies at rest goes to the middle of the area.
    fit.left = static_cast<float>(beginColumn) * TileGeometry::kColumnStep;
    fit.right = fit.left + fit.width;
    fit.top = -static_cast<float>(beginRow) * TileGeometry::kRowStep;
    fit.bottom = fit.top - fit.height;
    fit.pictures = {fit.left, fit.bottom, fit.width, fit.height};
    if (onBoard.empty()) return fit;
    fit.left = fit.bottom = std::numeric_limits<float>::max();
    fit.right = fit.top = std::numeric_limits<float>::lowest();
    float pictureLeft = fit.left, pictureBottom = fit.bottom, pictureRight = fit.right, pictureTop = fit.top;
    for (const TilePos& p : onBoard) {
        const float x = TileGeometry::kColumnStep * p.column + kLayerShift * p.layer;
        const float y = -TileGeometry::kRowStep * p.row + kLayerShift * p.layer;
        fit.left = std::min(fit.left, x + TileGeometry::kBodyLeft);
        fit.right = std::max(fit.right, x + TileGeometry::kBodyRight);
        fit.top = std::max(fit.top, y - TileGeometry::kBodyTop);
        fit.bottom = std::min(fit.bottom, y - TileGeometry::kBodyBottom);
        pictureLeft = std::min(pictureLeft, x);
        pictureRight = std::max(pictureRight, x + TileGeometry::kWidth);
        pictureTop = std::max(pictureTop, y);
        pictureBottom = std::min(pictureBottom, y - TileGeometry::kHeight);
    }
    fit.pictures = {pictureLeft, pictureBottom, pictureRight - pictureLeft, pictureTop - pictureBottom};
    return fit;
}

engine::Rect BoardFit::Area(float canvasWidth, float canvasHeight, bool landscape) {
    if (!landscape)
        return {(canvasWidth - kFitWidth) * 0.5f, (canvasHeight - kFitHeight) * 0.5f + kBoardCentreY, kFitWidth, kFitHeight};
    if (SideTools(canvasWidth, canvasHeight)) {
        // As wide on the left as the column takes on the right, so the board stands in the window's middle.
        const float side = kToolColumnWidth + 2 * kAreaMargin;
        return {side, kSlimAreaMargin, canvasWidth - 2 * side, canvasHeight - kSlimTopBarHeight - 2 * kSlimAreaMargin};
    }
    const float bottom = kBottomBarHidden + kAreaMargin, top = kTopBarHeight + kAreaMargin;
    return {kAreaMargin, bottom, canvasWidth - 2 * kAreaMargin, canvasHeight - bottom - top};
}

BoardFit::Place BoardFit::On(float canvasWidth, float canvasHeight, bool landscape) const {
    const engine::Rect area = Area(canvasWidth, canvasHeight, landscape);
    float scale = std::min(area.w / width, area.h / height);
    if (landscape) {
        // The whole area: as large as the tiles' pictures fit with the bodies' middle in its middle.
        const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
        const float halfW = std::max(cx - pictures.x, pictures.x + pictures.w - cx);
        const float halfH = std::max(pictures.y + pictures.h - cy, cy - pictures.y);
        if (halfW > 0 && halfH > 0) scale = std::min(area.w * 0.5f / halfW, area.h * 0.5f / halfH);
    }
    // The board scales about the middle of its 720 x 1100 rectangle, whose top-left corner is the
    // tiles' origin; the rectangle stands on the screen's middle, moved to the middle of the area.
    const float areaX = area.x + area.w * 0.5f - canvasWidth * 0.5f;
    const float areaY = area.y + area.h * 0.5f - canvasHeight * 0.5f;
    return {scale, {areaX - scale * ((left + right) * 0.5f - kFitWidth * 0.5f),
                    areaY - scale * ((top + bottom) * 0.5f + kCentreHeight * 0.5f)}};
}
