/*
 * Draws an EditorLayout as scaled images and turns pointer positions back into cell places. Show
 * rebuilds the board when the layout's size has changed, then places pooled tile images, the
 * cursor and the selection band, all in board units with one shift per layer. CanvasPoint and
 * CellAt convert between cells and the canvas with the same offsets as Show, so a change to one of
 * the three must be made in the others too. The pointer handlers work on the layer stored by the
 * last Show and report through the two callbacks.
 */
#include "screens/EditorCanvas.h"

#include <algorithm>
#include <cmath>

#include "board/TileGeometry.h"
#include "engine/layout/Placement.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"

namespace {
namespace ui = engine::ui;
constexpr float kLayerShift = 9.f;   // as the game screen shifts its layers
constexpr float kFaceLeft = TileGeometry::kFaceLeft;
constexpr float kFaceTop = TileGeometry::kFaceTop;
constexpr const char* kTileSprite = "mj01/g_bg_medium";

constexpr engine::Color kGround = engine::Color::Rgb255(0, 40, 28, 90);
constexpr engine::Color kLine = engine::Color::Rgb255(255, 255, 255, 34);
constexpr engine::Color kBelow = engine::Color::Rgb255(165, 165, 165);
constexpr float kDeeper = 0.1f;    // darker for each layer further down
constexpr float kDeepest = 0.4f;
constexpr engine::Color kAbove = engine::Color::Rgb255(255, 255, 255, 70);
constexpr engine::Color kSelected = engine::Color::Rgb255(150, 200, 255);
constexpr engine::Color kFits = engine::Color::Rgb255(120, 255, 140, 120);
constexpr engine::Color kNoFit = engine::Color::Rgb255(255, 110, 90, 120);
constexpr engine::Color kBand = engine::Color::Rgb255(120, 180, 255, 60);

// A box hung from its parent's top-left corner. Positions grow upward, so places further down have
// a negative y.
ui::Box TopLeft(float x, float y, float w, float h) { return {{0, 1}, {0, 1}, {x, y}, {w, h}, {0, 1}}; }
}  // namespace

// A tile covers two by two cells, but its picture is larger than that. The size is therefore the
// cells, the parts of a tile's picture outside its face, and one shift for each layer above the
// first: 3 layers add 18 units both ways.
engine::Vec2 EditorCanvas::BoardSize() const {
    const float depth = kLayerShift * static_cast<float>(std::max(layers_ - 1, 0));
    return {kFaceLeft + kCellWidth * width_ + (TileGeometry::kWidth - kFaceLeft - 2 * kCellWidth) + depth,
            kFaceTop + kCellHeight * height_ + (TileGeometry::kHeight - kFaceTop - 2 * kCellHeight) + depth};
}

void EditorCanvas::Build(int width, int height, int layers) {
    // Show calls this on every update, so an unchanged size must cost nothing; the board is also
    // built again if its object is gone.
    if (width == width_ && height == height_ && layers == layers_ && board_.get()) return;
    width_ = width, height_ = height, layers_ = layers;
    if (engine::GameObject* old = board_.get()) engine::GameObject::Destroy(old);
    // The pooled images hang under the old board and go with it, so their references must not be
    // handed out again.
    pool_.clear();
    const engine::Vec2 size = BoardSize();
    engine::GameObject* board = ui::MakeObject(gameObject(), "Board", ui::Box::Center(0, 0, size.x, size.y));
    board_ = engine::Ref<engine::GameObject>::FromRaw(board);
    // The ground of the bottom layer's cells takes the clicks; a line at every tile's edge.
    const float top = -kLayerShift * (layers_ - 1) - kFaceTop;
    engine::Image* ground = ui::MakeImage(board, "Ground", nullptr, TopLeft(kFaceLeft, top, kCellWidth * width_, kCellHeight * height_), kGround);
    (void)ground;
    // Steps of two cells, the width of a tile. The line is 2 units thick and starts 1 unit early,
    // which centres it on the edge. Like the other pieces over the ground it takes no pointer
    // hits, so that clicks reach the ground.
    for (int x = 0; x <= width_; x += 2)
        ui::MakeImage(board, "Column" + std::to_string(x), nullptr, TopLeft(kFaceLeft + kCellWidth * x - 1, top, 2, kCellHeight * height_), kLine)
            ->raycastTarget = false;
    for (int y = 0; y <= height_; y += 2)
        ui::MakeImage(board, "Row" + std::to_string(y), nullptr, TopLeft(kFaceLeft, top - kCellHeight * y + 1, kCellWidth * width_, 2), kLine)
            ->raycastTarget = false;
    tiles_ = engine::Ref<engine::GameObject>::FromRaw(ui::MakeObject(board, "Tiles", ui::Box::Fill()));
    engine::Image* cursor = ui::MakeImage(board, "Cursor", nullptr, TopLeft(0, 0, 2 * kCellWidth, 2 * kCellHeight), kFits);
    cursor->raycastTarget = false;
    cursor_ = cursor->RefAs<engine::Image>();
    engine::Image* band = ui::MakeImage(board, "Band", nullptr, TopLeft(0, 0, 0, 0), kBand);
    band->raycastTarget = false;
    band->gameObject()->SetActive(false);
    band_ = band->RefAs<engine::Image>();
    // A new board has not been scaled yet, so it is fitted at once.
    Fit();
}

// Takes the smaller of the two ratios so that the whole board stays in view: a board of 1250 by
// 1200 in an area of 1000 by 600 gives min(0.8, 0.5) = 0.5. Empty sizes are skipped, which also
// avoids a division by zero.
void EditorCanvas::Fit() {
    engine::GameObject* board = board_.get();
    if (!board) return;
    const engine::Placement area = engine::Placement::Of(gameObject());
    const engine::Vec2 size = BoardSize();
    if (size.x <= 0 || size.y <= 0 || area.size.x <= 0 || area.size.y <= 0) return;
    const float scale = std::min(area.size.x / size.x, area.size.y / size.y);
    board->transform.localScale = {scale, scale, 1};
}

// Grows the pool up to `index` and never shrinks it. The result is null if the pooled image has
// been destroyed, which Show checks for.
engine::Image* EditorCanvas::TileImage(size_t index) {
    while (pool_.size() <= index) {
        engine::Image* image = ui::MakeImage(tiles_.get(), "Tile" + std::to_string(pool_.size() + 1),
                                             engine::SpriteCache::Get(kTileSprite), TopLeft(0, 0, TileGeometry::kWidth, TileGeometry::kHeight));
        image->raycastTarget = false;
        pool_.push_back(image->RefAs<engine::Image>());
    }
    return pool_[index].get();
}

void EditorCanvas::Show(const EditorLayout& layout, bool cursorFits, bool showCursor, engine::Rect selecting) {
    // Must come first: the positions below depend on layers_, and the pool and the pieces may be
    // replaced here.
    Build(layout.Width(), layout.Height(), layout.Layers());
    layer_ = layout.Layer();
    // Drawn as the game draws its layers: bottom layer first, each row from the top, right to left, so
    // that each tile's edge lies over the one to its left and above it.
    std::vector<PeerTile> order = layout.Tiles();
    std::sort(order.begin(), order.end(), [](const PeerTile& a, const PeerTile& b) {
        if (a.z != b.z) return a.z < b.z;
        if (a.y != b.y) return a.y < b.y;
        return a.x > b.x;
    });
    const float base = -kLayerShift * (layers_ - 1);
    // Pooled images keep their order of creation under "Tiles", so giving image i to the i-th
    // sorted tile is what makes later tiles cover earlier ones.
    size_t i = 0;
    for (const PeerTile& t : order) {
        engine::Image* image = TileImage(i++);
        if (!image) continue;
        image->gameObject()->SetActive(true);
        // With 3 layers the base is -18, so a tile at x = 2, y = 2, z = 1 lands at 72 + 9 = 81 and
        // -18 - 108 + 9 = -117.
        image->transform().anchoredPosition = {kCellWidth * t.x + kLayerShift * t.z, base - kCellHeight * t.y + kLayerShift * t.z, 0};
        engine::Color color = t.z > layer_ ? kAbove : engine::Color::White();
        // The layer just below the one in work gets about 0.65, the next 0.55, then 0.45, and from
        // the fourth down the floor of 0.4 holds.
        if (t.z < layer_) {
            // Each layer further down a little darker, so that the layers below read apart.
            const float shade = std::max(kDeepest, kBelow.r - kDeeper * static_cast<float>(layer_ - 1 - t.z));
            color = {shade, shade * 1.04f, shade, 1.f};
        }
        // The tint is multiplied in, so a selected tile keeps the shade and the transparency of
        // its layer.
        if (layout.IsSelected(t)) color = {color.r * kSelected.r, color.g * kSelected.g, color.b * kSelected.b, color.a};
        image->color = color;
    }
    // Images left over from a layout with more tiles are hidden, not destroyed, and serve again
    // later.
    for (; i < pool_.size(); ++i)
        if (engine::Image* image = pool_[i].get()) image->gameObject()->SetActive(false);
    if (engine::Image* cursor = cursor_.get()) {
        cursor->gameObject()->SetActive(showCursor);
        // The cursor marks a tile's face, not its whole picture, hence the face margins that the
        // tile positions above do without.
        cursor->transform().anchoredPosition = {kFaceLeft + kCellWidth * layout.CursorX() + kLayerShift * layer_,
                                                base - kFaceTop - kCellHeight * layout.CursorY() + kLayerShift * layer_, 0};
        cursor->color = cursorFits ? kFits : kNoFit;
        cursor->gameObject()->SetAsLastSibling();
    }
    if (engine::Image* band = band_.get()) {
        band->gameObject()->SetActive(selecting.w > 0);
        band->transform().anchoredPosition = {kFaceLeft + kCellWidth * selecting.x + kLayerShift * layer_,
                                              base - kFaceTop - kCellHeight * selecting.y + kLayerShift * layer_, 0};
        band->transform().sizeDelta = {kCellWidth * selecting.w, kCellHeight * selecting.h};
        // Moved last after the cursor, so the band lies over both the cursor and the tiles.
        band->gameObject()->SetAsLastSibling();
    }
}

engine::Vec2 EditorCanvas::CanvasPoint(float x, float y, int layer) const {
    const engine::GameObject* board = board_.get();
    if (!board) return {};
    const engine::Placement placement = engine::Placement::Of(board);
    const engine::Vec2 size = BoardSize();
    // The board's own space has its origin at its middle.
    const engine::Vec2 local{-size.x * 0.5f + kFaceLeft + kCellWidth * x + kLayerShift * layer,
                             size.y * 0.5f - kLayerShift * (layers_ - 1) - kFaceTop - kCellHeight * y + kLayerShift * layer};
    return placement.toCanvas.Apply(local);
}

// The inverse of CanvasPoint: on layer 0, a point 54 units right of the grid's left edge gives x =
// 54 / 36 = 1.5. The result is not limited to the grid, so it can be negative or beyond the width,
// and the caller has to check it. On false, x and y are left as they were.
bool EditorCanvas::CellAt(engine::Vec2 canvasPoint, int layer, float& x, float& y) const {
    const engine::GameObject* board = board_.get();
    if (!board) return false;
    engine::Vec2 local;
    if (!engine::Placement::Of(board).CanvasToLocal(canvasPoint, local)) return false;
    const engine::Vec2 size = BoardSize();
    x = (local.x + size.x * 0.5f - kFaceLeft - kLayerShift * layer) / kCellWidth;
    y = (size.y * 0.5f - kLayerShift * (layers_ - 1) - kFaceTop + kLayerShift * layer - local.y) / kCellHeight;
    return true;
}

void EditorCanvas::OnPointerClick(const engine::PointerEventData& data) {
    // While a drag is on, a click is dropped, so one gesture is not reported as both.
    if (dragging_) return;
    float x = 0, y = 0;
    if (onClick && CellAt(data.position, layer_, x, y)) onClick(x, y);
}

void EditorCanvas::OnBeginDrag(const engine::PointerEventData& data) {
    // Starts from the place where the button went down, not from where the pointer has moved to
    // since. If that place has no cell, the drag stays off and the later drag events are ignored.
    dragging_ = CellAt(data.pressPosition, layer_, dragX_, dragY_);
}

void EditorCanvas::OnDrag(const engine::PointerEventData& data) {
    float x = 0, y = 0;
    if (dragging_ && onDrag && CellAt(data.position, layer_, x, y)) onDrag(dragX_, dragY_, x, y, false);
}

void EditorCanvas::OnEndDrag(const engine::PointerEventData& data) {
    float x = 0, y = 0;
    if (dragging_ && onDrag && CellAt(data.position, layer_, x, y)) onDrag(dragX_, dragY_, x, y, true);
    dragging_ = false;
}
