/*
 * Holds the state of a mahjong board and applies deals, taps, undo, hints, shuffles and saving to
 * it. Tiles are numbered by their place in the layout, and that number indexes the faces, states
 * and hint marks, while a separate list keeps the tiles still on the board in their current order.
 * Building must come first, since it sizes these arrays; a deal then gives out faces. Removing and
 * returning tiles goes through one pair of helpers that keep states, rules and order in agreement.
 * The move history holds matched pairs, with a selected tile as a single entry at its end.
 */
#include "board/Board.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {
// A tile no deal has reached shows this face, as a new tile does.
constexpr int kUndealtFace = 1;
}  // namespace

namespace {
// An attempt's own lines, before the closing ones: its count, its faces and how it stopped.
void AttemptLines(const Board::Attempt& a, std::vector<std::string>& lines) {
    // A tile count of 145 gives 72, the number of whole pairs.
    lines.push_back("looptimes = " + std::to_string(a.tiles / 2));
    for (int face : a.faces) lines.push_back("suit = " + std::to_string(face));
    if (a.outcome == DealOutcome::NoFreeTile) lines.push_back("nomaskmjlist.Count == 0");
    if (a.outcome == DealOutcome::DeadEnd) lines.push_back("Dead Way!!!");
}
}  // namespace

// Gives the index in LogLines of the "ReStartGame!" line, or -1 when there is none. For one
// attempt on 4 tiles that dealt a single pair and met a dead end, the lines before it are the
// count, one face and "Dead Way!!!", so the index is 3.
int Board::DealReport::StartOverAt() const {
    if (!budgetSpent || attempts.empty()) return -1;
    // The restart's line is the first after every attempt's own lines.
    std::vector<std::string> lines;
    for (const Attempt& a : attempts) AttemptLines(a, lines);
    return static_cast<int>(lines.size());
}

std::vector<std::string> Board::DealReport::LogLines() const {
    std::vector<std::string> lines;
    for (const Attempt& a : attempts) AttemptLines(a, lines);
    // Each attempt after a dead end ran inside the one before it, so the closing lines unwind.
    auto closing = [](const Attempt& a) {
        const int left = a.Left();
        return left == 0 ? std::string("mjlist.Count == 0 ---> mjlist.Count = 0")
                         : "mjlist.Count != 0 ---> mjlist.Count = " + std::to_string(left);
    };
    // Runs from the last attempt to the first. With three attempts and the budget spent, the order
    // is the restart line, the closing of the third, then a redeal line and the closing of the
    // second, and the same for the first.
    for (size_t i = attempts.size(); i-- > 0;) {
        if (i + 1 == attempts.size() && budgetSpent) lines.push_back("ReStartGame!");
        if (i + 1 < attempts.size()) lines.push_back("ReDealMahjong!");
        lines.push_back(closing(attempts[i]));
    }
    return lines;
}

Board::Board(RandomSource random, int faceCount) : random_(std::move(random)), faceCount_(faceCount) {}

// Brings a face number within the faces available. With 34 faces, 33 stays 33, 34 becomes 34 % 33
// = 1 and 66 becomes 0. A count below 2 leaves the face alone, which also avoids a modulo by zero.
int Board::FoldFace(int face, int faceCount) {
    if (faceCount >= 2 && face > faceCount - 1) return face % (faceCount - 1);
    return face;
}

// The starting faces are folded as well, so a later Replay shows faces that exist. Tiles with
// equal faces stay equal, but folding cannot be reversed by raising the count again.
void Board::SetFaceCount(int faceCount) {
    faceCount_ = faceCount;
    for (int& face : faces_) face = FoldFace(face, faceCount_);
    for (int& face : startFaces_) face = FoldFace(face, faceCount_);
}

void Board::Build(const BoardRules::Grid& layout) {
    layout_ = layout;
    // At most one source of the layout is kept, as Restart chooses by whether peer_ is set.
    peer_.reset();
    Build(BoardRules::BuildTiles(layout), {});
}

// Resets everything tied to tile numbers, including history and redo. The redeal budget, the
// shuffle flag and the kept starting deal are left alone, so callers set those themselves.
void Board::Build(std::vector<TilePos> places, BoardRules::Geometry geometry) {
    geometry_ = geometry;
    places_ = std::move(places);
    rules_ = BoardRules(places_, geometry_);
    faces_.assign(places_.size(), kUndealtFace);
    states_.assign(places_.size(), TileState::OnBoard);
    hinted_.assign(places_.size(), 0);
    order_.resize(places_.size());
    for (int i = 0; i < Size(); ++i) order_[i] = i;
    history_.clear();
    redo_.clear();
}

Board::DealReport Board::Start(const BoardRules::Grid& layout) {
    Build(layout);
    // Set before the deal, which counts this budget down at its dead ends.
    redealTimes_ = kDealAttempts;
    shuffleUsed_ = false;
    DealReport report = Deal(order_, nullptr);
    KeepStart(report);
    return report;
}

// Remembers a successful start for Replay. A failed one clears what was kept, so Replay then
// returns nothing instead of an older deal.
void Board::KeepStart(const DealReport& report) {
    startDeal_.reset();
    startFaces_.clear();
    if (report.budgetSpent || report.attempts.empty()) return;
    startFaces_ = faces_;
    startRedeal_ = redealTimes_;
    startDeal_ = report.attempts.back();
}

// Brings back the same faces as at the start, where Restart deals new ones. Build wipes the faces
// and puts every tile on the board, so the faces are restored and the odd tile removed after it.
std::optional<Board::DealReport> Board::Replay() {
    if (!startDeal_ || startFaces_.size() != places_.size()) return std::nullopt;
    Build(std::vector<TilePos>(places_), geometry_);
    faces_ = startFaces_;
    redealTimes_ = startRedeal_;
    shuffleUsed_ = false;
    if (startDeal_->oddTile >= 0) TakeOff(startDeal_->oddTile, TileState::Gone);
    DealReport report;
    report.attempts.push_back(*startDeal_);
    return report;
}

Board::DealReport Board::Restart() {
    if (peer_) {
        // A copy, because the call overwrites the member it came from.
        const PeerLayout layout = *peer_;
        return StartPeerLayout(layout);
    }
    const BoardRules::Grid layout = layout_;
    return Start(layout);
}

Board::DealReport Board::StartPeerLayout(const PeerLayout& layout) {
    layout_.clear();
    peer_ = layout;
    std::vector<TilePos> places;
    places.reserve(layout.tiles.size());
    // Layer, row and column come from z, y and x, in that order.
    for (const PeerTile& t : layout.tiles) places.push_back({t.z, t.y, t.x});
    Build(std::move(places), BoardRules::Geometry::Fitting(layout.width, layout.depth));
    redealTimes_ = kDealAttempts;
    shuffleUsed_ = false;
    DealReport report = Deal(order_, nullptr);
    KeepStart(report);
    return report;
}

// The deal of the game screen: attempts over the same tiles in the same order until one does not meet a
// dead end or the budget is spent, each attempt's faces given as it deals them. Every attempt is kept
// (BoardRules::Deal keeps only the last) so that a view can tell each one, as the game's log does.
Board::DealReport Board::Deal(const std::vector<int>& tiles, const std::vector<int>* faceList) {
    // A level start deals every tile in creation order: the board's own rules serve (a deal puts every
    // tile back before and after), which saves working out the neighbours again.
    bool whole = tiles.size() == places_.size();
    // The size alone is not enough. If tiles 0 and 1 were matched and undone, the board is full
    // again but its order ends in 0, 1, and the deal's indices would then point at the wrong
    // tiles.
    for (size_t i = 0; whole && i < tiles.size(); ++i) whole = tiles[i] == static_cast<int>(i);
    std::optional<BoardRules> own;
    if (!whole) {
        std::vector<TilePos> positions;
        positions.reserve(tiles.size());
        for (int tile : tiles) positions.push_back(places_[tile]);
        own.emplace(std::move(positions), geometry_);
    }
    // Either way the deal speaks in positions within `tiles`, so its results are translated
    // through tiles[...] below.
    BoardRules& dealt = whole ? rules_ : *own;
    DealReport report;
    bool search = false;
    for (;;) {
        const DealAttempt once = search ? dealt.DealBySearch(random_) : dealt.DealOnce(random_);
        Attempt attempt;
        attempt.tiles = static_cast<int>(tiles.size());
        attempt.outcome = once.outcome;
        // The k-th pair gets face k, or the k-th entry of the face list. If the list runs out, the
        // pair keeps k, and shortFaceList notes the first pair this happened to.
        for (const auto& [a, b] : once.pairs) {
            const int k = static_cast<int>(attempt.pairs.size());
            int face = k;
            if (faceList) {
                if (k < static_cast<int>(faceList->size()))
                    face = (*faceList)[k];
                else if (attempt.shortFaceList < 0)
                    attempt.shortFaceList = k;
            }
            attempt.pairs.emplace_back(tiles[a], tiles[b]);
            attempt.faces.push_back(face);
            // The attempt records the face as dealt and the board the folded one: with 34 faces,
            // pair 40 is reported as 40 but shown as 40 % 33 = 7.
            faces_[tiles[a]] = faces_[tiles[b]] = FoldFace(face, faceCount_);
        }
        if (once.outcome == DealOutcome::OddTile) {
            // On a level start `tiles` is order_ itself, and TakeOff erases from it. The number is
            // therefore read first, and the loop ends without using `tiles` again.
            attempt.oddTile = tiles[once.oddTile];
            TakeOff(attempt.oddTile, TileState::Gone);
        }
        report.attempts.push_back(std::move(attempt));
        if (search) {
            report.searched = true;
            report.budgetSpent = once.outcome == DealOutcome::NoFreeTile;   // the layout cannot be cleared
            break;
        }
        if (once.outcome != DealOutcome::DeadEnd) break;
        // The budget is shared with a later shuffle, which does not refill it. With 1 left, a dead
        // end brings it to 0 and no further ordinary attempt follows.
        if (--redealTimes_ <= 0) {
            // Another game's layout may meet dead ends far more often than the chapters: search instead.
            if (peer_) {
                search = true;
                continue;
            }
            report.budgetSpent = true;
            break;
        }
    }
    return report;
}

// Takes a tile out of play in every structure at once. Gone marks a tile that no undo returns,
// Taken one that was matched. The other tiles keep their order.
void Board::TakeOff(int tile, TileState state) {
    states_[tile] = state;
    hinted_[tile] = 0;
    rules_.Remove(tile);
    order_.erase(std::remove(order_.begin(), order_.end(), tile), order_.end());
}

// The tile goes to the end of the order, not to its old place, which affects the order in which
// hints and shuffles look at tiles. It must be off the board, or it would be listed twice.
void Board::PutBack(int tile) {
    states_[tile] = TileState::OnBoard;
    rules_.Restore(tile);
    order_.push_back(tile);
}

// Indexed by tile number; tiles off the board are false.
std::vector<bool> Board::FreeFlags() const {
    std::vector<bool> free(places_.size(), false);
    for (int tile : order_) free[tile] = rules_.IsFree(tile);
    return free;
}

int Board::TileAt(int layer, int row, int column) const {
    for (int tile : order_)
        if (places_[tile] == TilePos{layer, row, column}) return tile;
    return -1;
}

std::vector<int> Board::Blockers(int tile) const {
    const auto at = std::find(order_.begin(), order_.end(), tile);
    if (at == order_.end()) return {};
    // Marks count by position in order_, not by tile number. With order_ {2, 5, 7}, tile 5 reads
    // mark 1, and a blocker of 2 there means tile 7.
    const TileMark& mark = Marks()[at - order_.begin()];
    std::vector<int> blockers;
    for (int k = 0; k < mark.count; ++k) blockers.push_back(order_[mark.blockers[k]]);
    return blockers;
}

// Recomputed on each call into a buffer the board reuses, so the returned reference shows new
// contents after the next call.
const std::vector<TileMark>& Board::Marks() const {
    markPlaces_.clear();
    for (int t : order_) markPlaces_.push_back(places_[t]);
    BoardRules::CheckMask(markPlaces_, marks_, geometry_);
    return marks_;
}

// A single entry at the end of the history is the selection; -1 means there is none.
int Board::Selected() const {
    if (!history_.empty() && history_.back().size() == 1) return history_.back().front();
    return -1;
}

// A tile that is out of range, off the board or blocked changes nothing and returns the default
// result. Otherwise the tap repeats the selection, completes a match or moves the selection.
Board::TapResult Board::Tap(int tile) {
    TapResult result;
    if (tile < 0 || tile >= Size() || !OnBoard(tile) || !IsFree(tile)) return result;
    const int selected = Selected();
    if (selected == tile) {
        result.outcome = TapOutcome::Unchanged;
        return result;
    }
    if (selected >= 0 && faces_[selected] == faces_[tile]) {
        redo_.clear();   // a new match: what was undone is another line of play now
        // Taken before the two tiles leave, so that comparing afterwards finds the tiles this
        // match has freed.
        const std::vector<bool> before = FreeFlags();
        history_.back().push_back(tile);
        TakeOff(selected, TileState::Taken);
        TakeOff(tile, TileState::Taken);
        result.outcome = TapOutcome::Matched;
        result.match.first = selected;
        result.match.second = tile;
        result.match.tilesLeft = TilesLeft();
        for (int t : order_)
            if (!before[t] && rules_.IsFree(t)) result.match.freed.push_back(t);
        return result;
    }
    if (selected >= 0) {
        result.deselected = selected;
        // Replaces the old selection in place, so the history does not gather single entries.
        history_.back() = {tile};
    } else {
        history_.push_back({tile});
    }
    result.outcome = TapOutcome::Selected;
    return result;
}

int Board::Deselect() {
    const int selected = Selected();
    if (selected >= 0) history_.pop_back();
    return selected;
}

// Checks both tiles before touching anything, so a refused match keeps the current selection. A
// valid one drops it, selects `a` and lets Tap do the match, which also clears the redo list.
std::optional<Board::MatchResult> Board::Match(int a, int b) {
    auto takes = [this](int t) { return t >= 0 && t < Size() && OnBoard(t) && IsFree(t); };
    if (a == b || !takes(a) || !takes(b) || faces_[a] != faces_[b]) return std::nullopt;
    if (Selected() >= 0) history_.pop_back();
    history_.push_back({a});
    TapResult result = Tap(b);
    return result.match;
}

// Drops a selection and takes back the match before it in the same call. A history of {3, 8}, {5}
// reports 5 as dropped and returns 3 and 8 to the board; with {5} alone, only the selection goes.
Board::UndoResult Board::Undo() {
    UndoResult result;
    if (history_.empty()) return result;
    if (history_.back().size() == 1) {
        result.dropped = history_.back().front();
        history_.pop_back();
        if (history_.empty()) return result;
    }
    // Copied because the entry is popped before its tiles are put back.
    const std::vector<int> entry = history_.back();
    if (entry.size() != 2) return result;
    const std::vector<bool> before = FreeFlags();
    history_.pop_back();
    PutBack(entry[0]);
    PutBack(entry[1]);
    redo_.emplace_back(entry[0], entry[1]);
    result.first = entry[0];
    result.second = entry[1];
    for (int t : order_)
        if (t != entry[0] && t != entry[1] && before[t] && !rules_.IsFree(t)) result.blocked.push_back(t);
    return result;
}

std::optional<Board::MatchResult> Board::Redo() {
    if (redo_.empty()) return std::nullopt;
    const auto [a, b] = redo_.back();
    // Saved first, because the match goes through Tap, which empties redo_. Without it, one redo
    // would lose the remaining steps.
    std::vector<std::pair<int, int>> rest(redo_.begin(), redo_.end() - 1);
    // The undo put the pair back exactly as it was: free, of one face, on the board.
    std::optional<MatchResult> result = Match(a, b);
    redo_ = result ? std::move(rest) : std::vector<std::pair<int, int>>{};
    return result;
}

// Prefers the earliest tile that has a partner: faces 4, 7, 7, 4 give the first and the last tile,
// not the two sevens. Comparing tile numbers keeps a tile from pairing with itself.
std::optional<std::pair<int, int>> Board::GetPair(const std::vector<int>& list) const {
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j)
            if (list[i] != list[j] && faces_[list[i]] == faces_[list[j]]) return std::pair{list[i], list[j]};
    return std::nullopt;
}

// Looks for a partner for the first tile only. The result has two tiles, one if there is no
// partner, or none for an empty list.
std::vector<int> Board::FindOnePair(const std::vector<int>& list) const {
    if (list.empty()) return {};
    std::vector<int> result{list[0]};
    for (size_t j = 1; j < list.size(); ++j)
        if (faces_[list[j]] == faces_[list[0]]) {
            result.push_back(list[j]);
            break;
        }
    return result;
}

std::optional<std::pair<int, int>> Board::FindHint() const {
    std::vector<int> candidates;
    for (int tile : order_)
        if (rules_.IsFree(tile) && !hinted_[tile]) candidates.push_back(tile);
    return GetPair(candidates);
}

// Marked tiles are left out of the next search, so repeated calls move on to other pairs. With
// four free tiles of one face and no other pair, two calls succeed and the third returns nothing.
std::optional<std::pair<int, int>> Board::Hint() {
    auto pair = FindHint();
    if (pair) hinted_[pair->first] = hinted_[pair->second] = 1;
    return pair;
}

// A mark counts only while its tile is free, so a hint that becomes blocked is not reported.
std::optional<std::pair<int, int>> Board::ShownHint() const {
    std::vector<int> marked;
    for (int tile : order_)
        if (hinted_[tile] && rules_.IsFree(tile)) marked.push_back(tile);
    return GetPair(marked);
}

int Board::FreePairCount() const {
    std::map<int, int> free;
    for (int tile : order_)
        if (rules_.IsFree(tile)) ++free[faces_[tile]];
    int pairs = 0;
    // Counts every way to choose two tiles of a face, so 3 free tiles give 3 pairs and 4 give 6.
    for (const auto& [face, count] : free) pairs += count * (count - 1) / 2;
    return pairs;
}

// Lists one face per pair on the board, so faces 5, 2, 5, 2 give {5, 2}. A tile without a partner
// adds its face and is removed alone, which is why the list of remaining tiles is also tested for
// being empty.
std::vector<int> Board::ShuffleFaces() const {
    std::vector<int> faceList;
    std::vector<int> working = order_;
    const size_t pairs = order_.size() / 2;
    for (size_t k = 0; k < pairs && !working.empty(); ++k) {
        const std::vector<int> pair = FindOnePair(working);
        faceList.push_back(faces_[pair.front()]);
        for (int tile : pair) working.erase(std::find(working.begin(), working.end(), tile));
    }
    return faceList;
}

// Works once per level, and counts as used even if the deal fails. Earlier matches stay in the
// history with their own faces, so they can still be undone afterwards.
std::optional<Board::DealReport> Board::Shuffle() {
    if (shuffleUsed_) return std::nullopt;
    shuffleUsed_ = true;
    const std::vector<int> faceList = ShuffleFaces();
    // The faces move under the selection, the hints and what could be redone: all go.
    if (Selected() >= 0) history_.pop_back();
    redo_.clear();
    std::fill(hinted_.begin(), hinted_.end(), 0);
    // A copy, since dealing may take an odd tile out of order_.
    const std::vector<int> tiles = order_;
    return Deal(tiles, &faceList);
}

// Writes the tiles in their present order, which loading restores. A selection is saved as the
// last history entry; the redo list and the starting deal are not saved.
SavedBoard::Record Board::ToRecord(Define::GameMode kind, int mode, int level) const {
    SavedBoard::Record record;
    record.kind = kind;
    record.mode = mode;
    record.level = level;
    auto tile = [this](int t, bool hinted) {
        const TilePos& p = places_[t];
        return SavedBoard::Tile{p.layer, p.row, p.column, faces_[t], hinted};
    };
    for (int t : order_) record.tiles.push_back(tile(t, hinted_[t] != 0));
    for (const auto& entry : history_) {
        std::vector<SavedBoard::Tile> e;
        for (int t : entry) e.push_back(tile(t, false));
        record.history.push_back(std::move(e));
    }
    record.redealTimes = redealTimes_;
    record.shuffleCover = shuffleUsed_;
    return record;
}

std::optional<Board> Board::FromRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout,
                                       RandomSource random, int faceCount, std::string* why) {
    // Must pass before the lookups below, because at() throws for a place the layout does not
    // have.
    if (!SavedBoard::Fits(record, layout, why)) return std::nullopt;
    Board board(std::move(random), faceCount);
    board.Build(layout);
    std::map<std::tuple<int, int, int>, int> at;
    for (int i = 0; i < board.Size(); ++i) at[{board.places_[i].layer, board.places_[i].row, board.places_[i].column}] = i;
    auto find = [&at](const SavedBoard::Tile& t) { return at.at({t.layer, t.row, t.col}); };   // Fits checked it
    // Everything leaves first; what the record keeps comes back in its order.
    for (int i = 0; i < board.Size(); ++i) {
        board.states_[i] = TileState::Gone;
        board.rules_.Remove(i);
    }
    board.order_.clear();
    for (const SavedBoard::Tile& t : record.tiles) {
        const int i = find(t);
        board.faces_[i] = t.face;
        board.hinted_[i] = t.hinted ? 1 : 0;
        board.PutBack(i);
    }
    for (const auto& entry : record.history) {
        std::vector<int> e;
        for (const SavedBoard::Tile& t : entry) {
            const int i = find(t);
            // An entry of two is a match, so its tiles are marked as taken and get their faces
            // here. A single entry is the selection, whose tile is still on the board and was
            // loaded above.
            if (entry.size() == 2) {
                board.faces_[i] = t.face;
                board.states_[i] = TileState::Taken;
            }
            e.push_back(i);
        }
        board.history_.push_back(std::move(e));
    }
    board.redealTimes_ = record.redealTimes;
    board.shuffleUsed_ = record.shuffleCover;
    return board;
}
