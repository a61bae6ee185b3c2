/*
 * Links the model's tile numbers with tile objects in both directions: views_ is indexed by tile,
 * and tileOf_ leads back. Numbers come from the order of the Add calls, which must be the model's
 * own, and Drop leaves a null so that later numbers do not shift. Sync must run after a change of
 * the model and before the lists are read or passed to ShowMarks.
 */
#include "board/TileViews.h"

#include "board/UIMahjong.h"
#include "engine/core/GameObject.h"

// An out-of-range number, -1 included, gives null, so callers can pass on a tile number that means
// none.
UIMahjong* TileViews::View(int tile) const {
    return tile >= 0 && tile < static_cast<int>(views_.size()) ? views_[tile] : nullptr;
}

int TileViews::TileOf(const UIMahjong* mj) const {
    const auto it = tileOf_.find(mj);
    return it == tileOf_.end() ? -1 : it->second;
}

std::vector<int> TileViews::TilesOf(const MjList& list) const {
    std::vector<int> tiles;
    tiles.reserve(list.size());
    for (const UIMahjong* mj : list)
        if (const int t = TileOf(mj); t >= 0) tiles.push_back(t);
    return tiles;
}

UIMahjong* TileViews::Any() const {
    for (UIMahjong* mj : views_)
        if (mj) return mj;
    return nullptr;
}

void TileViews::Add(UIMahjong* mj) {
    tileOf_[mj] = static_cast<int>(views_.size());
    views_.push_back(mj);
}

// onBoard_ and history_ are not touched here, so the tile must already be out of them or a Sync
// must follow.
void TileViews::Drop(int tile) {
    UIMahjong* mj = View(tile);
    if (!mj) return;
    tileOf_.erase(mj);
    views_[tile] = nullptr;
    engine::GameObject::Destroy(mj->gameObject());
}

void TileViews::DestroyAll() {
    for (const MjList& entry : history_)
        for (UIMahjong* mj : entry)
            if (mj && !mj->IsDestroyed()) engine::GameObject::Destroy(mj->gameObject());
    // Tiles of the history stand in views_ too, hence the test for objects already destroyed. The
    // two lists keep their old pointers until the next Sync.
    for (UIMahjong* mj : views_)
        if (mj && !mj->IsDestroyed()) engine::GameObject::Destroy(mj->gameObject());
    views_.clear();
    tileOf_.clear();
}

void TileViews::Sync(const Board& board) {
    onBoard_.clear();
    for (int tile : board.Tiles())
        if (UIMahjong* mj = View(tile)) onBoard_.push_back(mj);
    history_.clear();
    for (const std::vector<int>& entry : board.History()) {
        MjList e;
        for (int tile : entry)
            if (UIMahjong* mj = View(tile)) e.push_back(mj);
        history_.push_back(std::move(e));
    }
    redealTimes_ = board.RedealTimes();
}

void TileViews::ShowFaces(const Board& board) {
    for (int i = 0; i < static_cast<int>(views_.size()); ++i)
        if (UIMahjong* mj = views_[i]) {
            mj->SetMjSuit(board.Face(i));
            mj->set_mTip(board.OnBoard(i) && board.Hinted(i));
        }
}

void TileViews::ShowMarks(const Board& board, const MjList& list) {
    if (list.empty()) return;
    const std::vector<TileMark>& marks = board.Marks();
    const std::vector<int>& order = board.Tiles();
    // The board's own list is the board order, tile for tile; any other list is looked up.
    const bool whole = &list == &onBoard_ && onBoard_.size() == order.size();
    if (!whole) {
        markOf_.assign(views_.size(), -1);
        for (size_t i = 0; i < order.size(); ++i) markOf_[order[i]] = static_cast<int>(i);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        UIMahjong* mj = list[i];
        const int tile = whole ? order[i] : TileOf(mj);
        const int at = whole ? static_cast<int>(i) : tile < 0 ? -1 : markOf_[tile];
        if (at < 0) continue;
        // Marks and blockers both count by place in the board order. With order {4, 7, 9}, tile 7
        // uses marks[1], and a blocker value of 2 means tile 9.
        const TileMark& mark = marks[at];
        mj->ResetColorMask();
        if (!mark.free) mj->SetBlackMask();
        partners_.clear();
        for (int k = 0; k < mark.count; ++k)
            if (UIMahjong* p = View(order[mark.blockers[k]])) partners_.push_back(p);
        mj->SetMjPartner(partners_);
    }
}
