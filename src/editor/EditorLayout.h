#pragma once
// The layout editor's state, with no view: tiles on a grid of half-tile cells with layers, the cursor
// and the layer in work, symmetry, the selection, the target count and the history of edits.
//
// Places are PeerTile's: x across and y down in half tiles, z the layer; a tile covers 2 x 2 cells from
// its top-left cell. A tile goes in where it lies inside the grid, overlaps no tile of its layer and, above
// the bottom layer, rests on tiles under all four of its cells (one tile or several, half a tile over or
// not), the rule KMahjongg's and GNOME Mahjongg's layouts follow. A tile something rests on is not
// taken away. Every edit (place, remove, move, target) is one step of the history, undone and redone
// whole; moving the cursor, changing the layer, the symmetry and the selection are no edits.
#include <string>
#include <vector>

#include "layoutfiles/PeerLayout.h"

class EditorLayout {
public:
    static constexpr int kDefaultWidth = 36;    // cells: 18 tiles across, room for the classic shapes
    static constexpr int kDefaultHeight = 18;   // cells: 9 rows of tiles
    static constexpr int kDefaultLayers = 8;
    static constexpr int kDefaultTarget = 144;
    static constexpr int kMinTarget = 2;
    static constexpr int kMaxTarget = PeerLayout::kMaxTiles;   // the readers' limit
    static constexpr int kMaxHistory = 1000;   // edits kept for undo

    enum class Symmetry { None, LeftRight, TopBottom, Both };
    // Why an edit was refused; None when it was done.
    enum class Refusal { None, Outside, Overlaps, Unsupported, NoTile, HoldsTiles, TooMany, NothingSelected, BadTarget };

    explicit EditorLayout(int width = kDefaultWidth, int height = kDefaultHeight, int layers = kDefaultLayers);
    // A layout read from a file, in the middle of a grid at least the default size and large enough for
    // it (the same number of free cells on either side, so that a symmetric layout stays so). No history.
    static EditorLayout FromLayout(const PeerLayout& layout);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Layers() const { return layers_; }

    // Tiles in PeerLayout's order (layer, row, column).
    const std::vector<PeerTile>& Tiles() const { return tiles_; }
    int Count() const { return static_cast<int>(tiles_.size()); }
    int CountOnLayer(int z) const;
    int Target() const { return target_; }
    // Tiles still to place to reach the target (negative: over it).
    int ToTarget() const { return target_ - Count(); }
    // The index of the tile of layer z that covers the cell, or -1.
    int TileAt(int x, int y, int z) const;
    // The highest tile covering the cell on any layer, or -1.
    int TopTileAt(int x, int y) const;

    // Whether a tile fits at (x, y) of layer z, and if not why.
    Refusal CanPlace(int x, int y, int z) const;
    // Places a tile with its top-left cell at (x, y) of layer z, with its mirror images as the symmetry
    // asks where they fit (an image that does not fit is left out). One edit.
    Refusal Place(int x, int y, int z);
    // Removes the tile of layer z covering the cell, with the tiles at its mirror places that can go.
    Refusal Remove(int x, int y, int z);
    Refusal SetTarget(int target);

    Symmetry GetSymmetry() const { return symmetry_; }
    void SetSymmetry(Symmetry symmetry) { symmetry_ = symmetry; }
    // The mirror places of a tile's top-left cell under the symmetry, the place itself first, no repeats.
    std::vector<PeerTile> Images(const PeerTile& tile) const;

    // The selection: indexes into Tiles() change with every edit, so it holds places.
    const std::vector<PeerTile>& Selection() const { return selection_; }
    bool IsSelected(const PeerTile& tile) const;
    // Selects every tile, on any layer, whose top-left cell lies in the rectangle of cells (corners
    // included, in any order); `add` keeps what was selected.
    int SelectRect(int x0, int y0, int x1, int y1, bool add = false);
    // Adds the tile of layer z at the cell to the selection, or takes it out.
    bool ToggleSelected(int x, int y, int z);
    void ClearSelection() { selection_.clear(); }
    // Moves the selected tiles by (dx, dy) cells and dz layers, all or none: inside the grid, no overlap
    // with the tiles that stay, every tile that was resting on something resting still. One edit.
    Refusal MoveSelection(int dx, int dy, int dz);

    bool CanUndo() const { return !history_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();

    // The cursor, a cell of the layer in work.
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    int Layer() const { return layer_; }
    // Moves the cursor by cells, kept so that a tile at it lies inside the grid.
    void MoveCursor(int dx, int dy);
    void SetCursor(int x, int y);
    // Changes the layer in work, kept within the grid's layers.
    void ChangeLayer(int delta);
    void SetLayer(int z);

    // Counts every change of the tiles or the target (undo and redo too): the check and the unsaved mark
    // compare it.
    long Revision() const { return revision_; }
    // Whether there are edits since the last MarkSaved (or since the start).
    bool Unsaved() const { return state_ != saved_; }
    void MarkSaved() { saved_ = state_; }

    // The tiles as a layout to save or play: moved to touch 0, sized, named.
    PeerLayout ToLayout(std::string name) const;
    static std::string RefusalText(Refusal refusal);
    static std::string SymmetryName(Symmetry symmetry);

private:
    struct Snapshot {
        std::vector<PeerTile> tiles;
        int target = kDefaultTarget;
        std::vector<PeerTile> selection;
        long state = 0;
    };
    bool Inside(int x, int y, int z) const;
    bool Overlaps(const std::vector<PeerTile>& tiles, int x, int y, int z, const std::vector<PeerTile>* except) const;
    static bool RestsOnAll(const std::vector<PeerTile>& tiles, const PeerTile& tile);
    static bool Holds(const std::vector<PeerTile>& tiles, const PeerTile& tile);
    Snapshot Take() const;
    void Restore(const Snapshot& snapshot);
    // Records the state before an edit as one step of the history, dropping what was undone.
    void Commit(Snapshot before);
    void Sort();

    int width_, height_, layers_;
    std::vector<PeerTile> tiles_;
    int target_ = kDefaultTarget;
    Symmetry symmetry_ = Symmetry::None;
    std::vector<PeerTile> selection_;
    int cursorX_ = 0, cursorY_ = 0, layer_ = 0;
    // The states before each edit, the last edit last; the states undone, the last undone last.
    std::vector<Snapshot> history_;
    std::vector<Snapshot> redo_;
    long revision_ = 0;
    long state_ = 0;       // names the present tiles and target: each edit makes a new one, undo brings back the old
    long nextState_ = 1;
    long saved_ = 0;
};
