/*
 * Holds a board of tiles under edit and answers each request with a Refusal. An edit checks first,
 * takes a Snapshot, changes tiles_ or target_, then hands that earlier Snapshot to Commit, so a
 * refused edit leaves no trace in the history. Undo and Redo swap whole Snapshots between two
 * stacks. Cursor, layer and symmetry stay outside the history. FromLayout centres a layout on a
 * board with room to build, and ToLayout shifts the tiles back to the origin.
 */
#include "editor/EditorLayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/text/Catalogue.h"

namespace {
constexpr int kSide = PeerLayout::kTileSide;

// A tile is named by its top left cell, so two on one layer collide when both distances are under
// kSide. With a side of 2, x 4 and x 5 collide, while x 4 and x 6 only touch.
bool Overlap(const PeerTile& a, int x, int y, int z) {
    return a.z == z && std::abs(a.x - x) < kSide && std::abs(a.y - y) < kSide;
}
}  // namespace

EditorLayout::EditorLayout(int width, int height, int layers)
    : width_(std::clamp(width, kSide, PeerLayout::kMaxSide)),
      height_(std::clamp(height, kSide, PeerLayout::kMaxSide)),
      layers_(std::clamp(layers, 1, PeerLayout::kMaxLayers)) {
    // The cursor starts in the middle, where a layout usually grows from.
    cursorX_ = (width_ - kSide) / 2;
    // Both sizes are at least kSide after the clamp, so the cursor cannot start below 0.
    cursorY_ = (height_ - kSide) / 2;
}

EditorLayout EditorLayout::FromLayout(const PeerLayout& layout) {
    int width = std::max(kDefaultWidth, layout.width);
    int height = std::max(kDefaultHeight, layout.height);
    // As many free cells on the left as on the right, above as below.
    if ((width - layout.width) % 2 != 0) ++width;
    // Centring needs an even difference: a layout 5 wide on a board of 8 widens the board to 9,
    // with 2 free cells on each side.
    if ((height - layout.height) % 2 != 0) ++height;
    // One layer above the highest, to build on.
    const int layers = std::max(kDefaultLayers, std::min(layout.depth + 1, PeerLayout::kMaxLayers));
    EditorLayout editor(width, height, layers);
    const int dx = (editor.width_ - layout.width) / 2, dy = (editor.height_ - layout.height) / 2;
    // Tiles go in directly, without Commit, so Undo cannot take the loaded layout away.
    for (const PeerTile& t : layout.tiles) editor.tiles_.push_back({t.x + dx, t.y + dy, t.z});
    editor.Sort();
    return editor;
}

int EditorLayout::CountOnLayer(int z) const {
    return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [z](const PeerTile& t) { return t.z == z; }));
}

// Matches any cell the tile covers, not just its top left one. The index holds only until tiles_
// is next changed or sorted.
int EditorLayout::TileAt(int x, int y, int z) const {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const PeerTile& t = tiles_[i];
        if (t.z == z && x >= t.x && x < t.x + kSide && y >= t.y && y < t.y + kSide) return static_cast<int>(i);
    }
    return -1;
}

int EditorLayout::TopTileAt(int x, int y) const {
    int best = -1;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const PeerTile& t = tiles_[i];
        if (x >= t.x && x < t.x + kSide && y >= t.y && y < t.y + kSide && (best < 0 || t.z > tiles_[best].z))
            best = static_cast<int>(i);
    }
    return best;
}

bool EditorLayout::Inside(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x + kSide <= width_ && y + kSide <= height_ && z < layers_;
}

// Tiles equal to one in `except` are ignored; a null `except` ignores none.
bool EditorLayout::Overlaps(const std::vector<PeerTile>& tiles, int x, int y, int z,
                            const std::vector<PeerTile>* except) const {
    for (const PeerTile& t : tiles)
        if (Overlap(t, x, y, z) && !(except && std::find(except->begin(), except->end(), t) != except->end()))
            return true;
    return false;
}

// The cells may rest on different tiles: one at (1, 0) on layer 1 is carried by those at (0, 0)
// and (2, 0) together.
bool EditorLayout::RestsOnAll(const std::vector<PeerTile>& tiles, const PeerTile& tile) {
    if (tile.z == 0) return true;
    // Each of the four cells has a tile of the layer below under it.
    for (int cy = tile.y; cy < tile.y + kSide; ++cy)
        for (int cx = tile.x; cx < tile.x + kSide; ++cx) {
            const bool under = std::any_of(tiles.begin(), tiles.end(), [&](const PeerTile& t) {
                return t.z == tile.z - 1 && cx >= t.x && cx < t.x + kSide && cy >= t.y && cy < t.y + kSide;
            });
            if (!under) return false;
        }
    return true;
}

// Sharing a single cell with a tile one layer up is enough to count as holding it.
bool EditorLayout::Holds(const std::vector<PeerTile>& tiles, const PeerTile& tile) {
    return std::any_of(tiles.begin(), tiles.end(), [&](const PeerTile& t) { return Overlap(t, tile.x, tile.y, tile.z + 1); });
}

// The order decides which reason is given when several apply; the tile limit comes last.
EditorLayout::Refusal EditorLayout::CanPlace(int x, int y, int z) const {
    if (!Inside(x, y, z)) return Refusal::Outside;
    if (Overlaps(tiles_, x, y, z, nullptr)) return Refusal::Overlaps;
    if (!RestsOnAll(tiles_, {x, y, z})) return Refusal::Unsupported;
    if (Count() >= kMaxTarget) return Refusal::TooMany;
    return Refusal::None;
}

// The tile itself comes first, then its mirror images, without repeats. On a board 10 wide with a
// side of 2, x 1 mirrors to 7, while x 4 mirrors to itself and adds nothing.
std::vector<PeerTile> EditorLayout::Images(const PeerTile& tile) const {
    std::vector<PeerTile> images{tile};
    const int mx = width_ - kSide - tile.x, my = height_ - kSide - tile.y;
    auto add = [&images](PeerTile t) {
        if (std::find(images.begin(), images.end(), t) == images.end()) images.push_back(t);
    };
    if (symmetry_ == Symmetry::LeftRight || symmetry_ == Symmetry::Both) add({mx, tile.y, tile.z});
    if (symmetry_ == Symmetry::TopBottom || symmetry_ == Symmetry::Both) add({tile.x, my, tile.z});
    if (symmetry_ == Symmetry::Both) add({mx, my, tile.z});
    return images;
}

EditorLayout::Refusal EditorLayout::Place(int x, int y, int z) {
    if (Refusal why = CanPlace(x, y, z); why != Refusal::None) return why;
    Snapshot before = Take();
    // Only the tile asked for must fit; an image that does not is left out silently. CanPlace runs
    // again for each one because tiles_ grows meanwhile: on a board 9 wide, x 3 mirrors to 4,
    // which would overlap the tile just placed.
    for (const PeerTile& t : Images({x, y, z}))
        if (CanPlace(t.x, t.y, t.z) == Refusal::None) tiles_.push_back(t);
    Sort();
    Commit(std::move(before));
    return Refusal::None;
}

EditorLayout::Refusal EditorLayout::Remove(int x, int y, int z) {
    const int at = TileAt(x, y, z);
    if (at < 0) return Refusal::NoTile;
    // A copy, since erasing from tiles_ below would leave a reference pointing at another tile.
    const PeerTile tile = tiles_[at];
    if (Holds(tiles_, tile)) return Refusal::HoldsTiles;
    Snapshot before = Take();
    // An image goes only if a tile stands at exactly that place and holds nothing. Erasing keeps
    // the order, so no Sort is needed.
    for (const PeerTile& image : Images(tile)) {
        auto it = std::find(tiles_.begin(), tiles_.end(), image);
        if (it != tiles_.end() && !Holds(tiles_, image)) tiles_.erase(it);
    }
    // Selected tiles are stored by value, so those just removed have to be dropped here.
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                    [this](const PeerTile& s) { return std::find(tiles_.begin(), tiles_.end(), s) == tiles_.end(); }),
                     selection_.end());
    Commit(std::move(before));
    return Refusal::None;
}

EditorLayout::Refusal EditorLayout::SetTarget(int target) {
    if (target < kMinTarget || target > kMaxTarget || target % 2 != 0) return Refusal::BadTarget;
    // An unchanged target adds no undo step and keeps the redo steps.
    if (target == target_) return Refusal::None;
    Snapshot before = Take();
    target_ = target;
    Commit(std::move(before));
    return Refusal::None;
}

bool EditorLayout::IsSelected(const PeerTile& tile) const {
    return std::find(selection_.begin(), selection_.end(), tile) != selection_.end();
}

// The corners may come in any order and both edges count. A tile is taken by its top left cell, on
// whichever layer it lies. Returns the size of the whole selection, not the number added.
int EditorLayout::SelectRect(int x0, int y0, int x1, int y1, bool add) {
    if (!add) selection_.clear();
    const int left = std::min(x0, x1), right = std::max(x0, x1), top = std::min(y0, y1), bottom = std::max(y0, y1);
    for (const PeerTile& t : tiles_)
        if (t.x >= left && t.x <= right && t.y >= top && t.y <= bottom && !IsSelected(t)) selection_.push_back(t);
    return static_cast<int>(selection_.size());
}

bool EditorLayout::ToggleSelected(int x, int y, int z) {
    const int at = TileAt(x, y, z);
    if (at < 0) return false;
    const PeerTile tile = tiles_[at];
    auto it = std::find(selection_.begin(), selection_.end(), tile);
    if (it != selection_.end())
        selection_.erase(it);
    else
        selection_.push_back(tile);
    return true;
}

// Works on copies until each check has passed, so a refusal changes nothing. Moved tiles are
// compared only with those that stay, since a common shift keeps their distances to each other.
EditorLayout::Refusal EditorLayout::MoveSelection(int dx, int dy, int dz) {
    if (selection_.empty()) return Refusal::NothingSelected;
    std::vector<PeerTile> moved, kept;
    for (const PeerTile& t : tiles_) (IsSelected(t) ? moved : kept).push_back(t);
    std::vector<PeerTile> after = kept;
    for (PeerTile& t : moved) {
        t = {t.x + dx, t.y + dy, t.z + dz};
        if (!Inside(t.x, t.y, t.z)) return Refusal::Outside;
        if (Overlaps(kept, t.x, t.y, t.z, nullptr)) return Refusal::Overlaps;
        after.push_back(t);
    }
    // A tile that rested on something before still does (a layout read from a file may hold tiles that
    // never did; they stay as they were).
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const PeerTile& was = tiles_[i];
        if (!RestsOnAll(tiles_, was)) continue;
        PeerTile now = was;
        if (IsSelected(was)) now = {was.x + dx, was.y + dy, was.z + dz};
        // Covers tiles left behind as well: pulling a tile from under one on the layer above is
        // refused unless both move together.
        if (!RestsOnAll(after, now)) return Refusal::Unsupported;
    }
    Snapshot before = Take();
    tiles_ = std::move(after);
    // `moved` holds the new positions by now, so the selection follows its tiles.
    selection_ = std::move(moved);
    Sort();
    Commit(std::move(before));
    return Refusal::None;
}

EditorLayout::Snapshot EditorLayout::Take() const { return {tiles_, target_, selection_, state_}; }

// state_ returns to the number saved with the content, while revision_ still goes up, because the
// board has changed once more.
void EditorLayout::Restore(const Snapshot& snapshot) {
    tiles_ = snapshot.tiles;
    target_ = snapshot.target;
    selection_ = snapshot.selection;
    state_ = snapshot.state;
    ++revision_;
}

// Call it after the change, with the Snapshot taken before it. State numbers are not reused:
// undoing from 5 to 4 and then editing gives 6, so the new content is not mistaken for the undone
// one.
void EditorLayout::Commit(Snapshot before) {
    history_.push_back(std::move(before));
    if (static_cast<int>(history_.size()) > kMaxHistory) history_.erase(history_.begin());
    redo_.clear();
    state_ = nextState_++;
    ++revision_;
}

bool EditorLayout::Undo() {
    if (history_.empty()) return false;
    redo_.push_back(Take());
    Snapshot before = std::move(history_.back());
    history_.pop_back();
    Restore(before);
    return true;
}

bool EditorLayout::Redo() {
    if (redo_.empty()) return false;
    // No limit is needed here: Undo and Redo move one step between the stacks, leaving their total
    // the same.
    history_.push_back(Take());
    Snapshot after = std::move(redo_.back());
    redo_.pop_back();
    Restore(after);
    return true;
}

void EditorLayout::MoveCursor(int dx, int dy) { SetCursor(cursorX_ + dx, cursorY_ + dy); }

// The upper bound leaves room for a whole tile, so a tile at the cursor stays inside the board.
void EditorLayout::SetCursor(int x, int y) {
    cursorX_ = std::clamp(x, 0, width_ - kSide);
    cursorY_ = std::clamp(y, 0, height_ - kSide);
}

void EditorLayout::ChangeLayer(int delta) { SetLayer(layer_ + delta); }

void EditorLayout::SetLayer(int z) { layer_ = std::clamp(z, 0, layers_ - 1); }

void EditorLayout::Sort() { std::sort(tiles_.begin(), tiles_.end()); }

// Moves the lowest x, y and layer to 0 and measures the size from the shifted tiles: x 7 and 9
// become 0 and 2, giving a width of 4. Without tiles only the name is set.
PeerLayout EditorLayout::ToLayout(std::string name) const {
    PeerLayout layout;
    layout.name = std::move(name);
    if (tiles_.empty()) return layout;
    int minX = INT_MAX, minY = INT_MAX, minZ = INT_MAX;
    for (const PeerTile& t : tiles_) {
        minX = std::min(minX, t.x);
        minY = std::min(minY, t.y);
        minZ = std::min(minZ, t.z);
    }
    for (const PeerTile& t : tiles_) {
        const PeerTile moved{t.x - minX, t.y - minY, t.z - minZ};
        layout.tiles.push_back(moved);
        layout.width = std::max(layout.width, moved.x + kSide);
        layout.height = std::max(layout.height, moved.y + kSide);
        layout.depth = std::max(layout.depth, moved.z + 1);
    }
    std::sort(layout.tiles.begin(), layout.tiles.end());
    return layout;
}

std::string EditorLayout::RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::Outside: return tr("outside the board");
        case Refusal::Overlaps: return tr("a tile of this layer is in the way");
        case Refusal::Unsupported: return tr("nothing to rest on below");
        case Refusal::NoTile: return tr("no tile there on this layer");
        case Refusal::HoldsTiles: return tr("a tile rests on it");
        case Refusal::TooMany: return tr("the most tiles a layout may have");
        case Refusal::NothingSelected: return tr("nothing selected");
        case Refusal::BadTarget: return tr("the target is an even count from 2 to 1000");
    }
    return "";
}

// Plain words that, unlike those of RefusalText, do not pass through tr.
std::string EditorLayout::SymmetryName(Symmetry symmetry) {
    switch (symmetry) {
        case Symmetry::None: return "none";
        case Symmetry::LeftRight: return "left-right";
        case Symmetry::TopBottom: return "top-bottom";
        case Symmetry::Both: return "both";
    }
    return "none";
}
