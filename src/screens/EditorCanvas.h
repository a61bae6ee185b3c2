#pragma once
// The layout editor's board: the grid of half-tile cells with the tiles of every layer on it (the layers
// below the one in work dimmed, those above it faint), the selection tinted, the cursor's tile, and what
// the mouse does there. It draws an EditorLayout it is given and tells its owner what was clicked or
// dragged, in cells; it changes nothing itself.
#include <functional>
#include <vector>

#include "editor/EditorLayout.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

class EditorCanvas : public engine::Component,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // Board units of a cell and of a layer's shift up and to the right (the game screen's measures).
    static constexpr float kCellWidth = 36.f;
    static constexpr float kCellHeight = 54.f;

    // A click on a cell (x, y), as a fractional cell place of the point: the owner picks the tile.
    std::function<void(float x, float y)> onClick;
    // A drag from one cell place to another, while it goes (`done` false) and when it ends.
    std::function<void(float x0, float y0, float x1, float y1, bool done)> onDrag;

    // Builds the grid and the pieces for a layout of this size (again when the size changes).
    void Build(int width, int height, int layers);
    // Shows the layout: tiles, the layer in work, the selection, the cursor (green where a tile fits,
    // red where not) and, while dragging out a selection, its rectangle in cells (w = 0: none).
    void Show(const EditorLayout& layout, bool cursorFits, bool showCursor, engine::Rect selecting);
    // Scales the board to fit its parent's rectangle.
    void Fit();

    // The canvas point of a cell's top-left corner on a layer, and the cell place of a canvas point on one.
    engine::Vec2 CanvasPoint(float x, float y, int layer) const;
    bool CellAt(engine::Vec2 canvasPoint, int layer, float& x, float& y) const;
    // The window rectangle of each shown tile is not kept; the dump reads the tiles from the layout.

    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    engine::Vec2 BoardSize() const;
    engine::Image* TileImage(size_t index);
    int width_ = 0, height_ = 0, layers_ = 0, layer_ = 0;
    engine::Ref<engine::GameObject> board_;   // the scaled board under this object
    engine::Ref<engine::GameObject> tiles_;
    std::vector<engine::Ref<engine::Image>> pool_;
    engine::Ref<engine::Image> cursor_;
    engine::Ref<engine::Image> band_;        // the rectangle being dragged out
    bool dragging_ = false;
    float dragX_ = 0, dragY_ = 0;
};
