#pragma once
// One level's board as plain state, with no view: which tiles are on it (place and face), which are free,
// the selection, the history of matched pairs, hint marks, the deal with its budget of attempts and the
// one shuffle of a level start. The free-tile rule and the backward deal are BoardRules'; the stored form
// is SavedBoard's record. A view shows what the operations return (the pair taken, the tiles freed, the
// attempts a deal made) and needs no rule of its own.
//
// Tiles are numbered by their place in creation order (BoardRules::BuildTiles): tile i of the board is
// the i-th tile a view creates for the same layout. Numbers never change while the board lives; a tile
// leaves the board (matched, or the odd tile a deal leaves over) and may come back (undo).
#include <optional>
#include <string>
#include <vector>

#include "base/Define.h"
#include "board/BoardRules.h"
#include "board/SavedBoard.h"
#include "layoutfiles/PeerLayout.h"

class Board {
public:
    static constexpr int kDealAttempts = BoardRules::kDealAttempts;

    // Where a tile is now.
    enum class TileState {
        OnBoard,
        Taken,   // in the history: a matched pair
        Gone,    // the odd tile a deal of an odd count leaves over
    };

    // One attempt of a deal, as it went: the faces it gave, pair by pair in deal order (tile numbers of
    // the board), and how it ended. A view writes its deal log lines from these.
    struct Attempt {
        int tiles = 0;   // tiles dealt over
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> faces;   // the face given to each pair, as the deal asked for it (before folding)
        DealOutcome outcome = DealOutcome::Cleared;
        int oddTile = -1;        // for OddTile: the tile that left the board
        int shortFaceList = -1;  // a shuffle whose face list ran out: the first pair that got its own number
        int Left() const { return tiles - 2 * static_cast<int>(pairs.size()); }   // tiles that got no face
    };
    struct DealReport {
        std::vector<Attempt> attempts;   // every attempt in order; all but the last met a dead end
        bool budgetSpent = false;   // the last attempt was a dead end with no attempt left: start the level over
        bool searched = false;      // another game's layout: the last attempt is the search's (DealBySearch)
        int Left() const { return attempts.empty() ? 0 : attempts.back().Left(); }
        // The lines the game screen logs for this deal, in its order: each attempt's count and faces, a
        // dead end's line, then the attempt dealt again (or the restart), then each attempt's closing
        // count, innermost first. (A short face list's error line is the view's own.)
        std::vector<std::string> LogLines() const;
        // Where in LogLines() the level starts over: the index of the restart's line, which the restart
        // comes before; -1 when the budget was not spent.
        int StartOverAt() const;
    };

    struct MatchResult {
        int first = -1;    // the tiles in the order they were tapped
        int second = -1;
        std::vector<int> freed;   // tiles on the board that were blocked and are free now
        int tilesLeft = 0;
        bool won() const { return tilesLeft == 0; }
    };
    struct UndoResult {
        int dropped = -1;            // the open selection let go, or -1
        int first = -1, second = -1; // the pair put back, or -1
        std::vector<int> blocked;    // tiles on the board that were free and are blocked now
        bool changed() const { return dropped >= 0 || first >= 0; }
    };

    enum class TapOutcome {
        Refused,     // not on the board, or not free: nothing changes
        Selected,    // the tile is the open selection now (`deselected` lost it, if any)
        Unchanged,   // the tile was already selected
        Deselected,  // the tile was selected and is not now (LevelPlay's tap in a window)
        Matched,     // it matched the selection: `match` says what left and what was freed
    };
    struct TapResult {
        TapOutcome outcome = TapOutcome::Refused;
        int deselected = -1;
        MatchResult match;
    };

    // Returns a number in [0, max) for max >= 1; the game passes its engine's seeded stream.
    using RandomSource = BoardRules::RandomSource;

    // An empty board; Start deals one. `faceCount` is the number of faces the tiles can show (see FoldFace).
    explicit Board(RandomSource random, int faceCount = 0);

    // A level start: builds the layout's tiles, refills the deal budget, makes the shuffle available again,
    // forgets the history and deals. When the deal spends its budget, the board stays as that deal left
    // it and the report says so: the caller starts the level over (Start again).
    DealReport Start(const BoardRules::Grid& layout);
    // The same over the layout of the last Start.
    DealReport Restart();
    // The deal of the last Start (or StartPeerLayout) once more: the same faces in the same places, the
    // budget and the shuffle as that deal left them, no history. Nothing (no change) when this board was
    // not dealt here (a stored board) or its deal spent the budget. The report is that deal's last attempt.
    std::optional<DealReport> Replay();

    // A level start on another desktop game's layout: its tiles in its order (tile i is layout.tiles[i],
    // TilePos{z, y, x}), under the genre's free-tile rule over the layout's own size (Geometry::Fitting),
    // with no record of its own (ToRecord, FromRecord are the chapters'). The deal is the backward deal with
    // its budget; when that is spent, BoardRules::DealBySearch deals instead, so the board can always be
    // cleared unless the layout itself cannot be (then the report says the budget was spent). An odd tile
    // count leaves one tile off the board, as the chapters' deal does; the caller logs it
    // (PeerLayout::OddCountLine).
    DealReport StartPeerLayout(const PeerLayout& layout);

    // A face number as a tile stores and shows it, with `faceCount` faces: a number beyond the last face
    // is shown as number mod (faceCount - 1); fewer than two faces keep every number as it is.
    static int FoldFace(int face, int faceCount);
    // Another tile theme: every face (the history's too) folded again for that many faces.
    void SetFaceCount(int faceCount);
    int FaceCount() const { return faceCount_; }

    // The board.
    int Size() const { return static_cast<int>(places_.size()); }   // tiles of the layout
    const TilePos& Place(int tile) const { return places_[tile]; }
    int Face(int tile) const { return faces_[tile]; }
    TileState State(int tile) const { return states_[tile]; }
    bool OnBoard(int tile) const { return states_[tile] == TileState::OnBoard; }
    // Free among the tiles on the board (a tile not on the board: as if put back alone).
    bool IsFree(int tile) const { return rules_.IsFree(tile); }
    bool Hinted(int tile) const { return hinted_[tile] != 0; }
    // The tiles on the board in board order: creation order, undone tiles appended at the end. Hints
    // search it in this order and the stored record keeps it.
    const std::vector<int>& Tiles() const { return order_; }
    int TilesLeft() const { return static_cast<int>(order_.size()); }
    bool Won() const { return order_.empty() && !places_.empty(); }
    // The tile at a place on the board, or -1.
    int TileAt(int layer, int row, int column) const;
    // What blocks a tile on the board, as the marking of the whole board in board order finds it: the
    // first left neighbour, the first right neighbour, then the first covering tile (a free tile may
    // still have one side neighbour). A view wobbles these.
    std::vector<int> Blockers(int tile) const;
    // The marking of the whole board, one mark per tile of Tiles() in that order: free or not, and its
    // blockers as positions in Tiles(). Valid until the board changes.
    const std::vector<TileMark>& Marks() const;
    // The rules over the layout's tiles, present exactly when on the board (for looking ahead: copy it).
    const BoardRules& Rules() const { return rules_; }

    // The history: matched pairs in the order they were taken, the last entry possibly the open
    // selection (one tile).
    const std::vector<std::vector<int>>& History() const { return history_; }
    int Selected() const;   // -1 when nothing is selected

    // A tap on a tile.
    TapResult Tap(int tile);
    // Takes a free pair of one face at once, letting an open selection go first (the solver's move).
    // Nothing (and no change) when the two are not a free pair of one face on the board.
    std::optional<MatchResult> Match(int a, int b);
    // Lets the open selection go (no other change); returns the tile it was, or -1.
    int Deselect();
    // Undoes the last match: an open selection is let go first, and the pair before it, if any, is put
    // back at the end of the board order. Nothing happens on an empty history.
    UndoResult Undo();
    // Takes back the last undo: its pair leaves the board again (an open selection is let go first).
    // Undos pile up and are redone last first; a new match or a shuffle forgets them, and so does a
    // stored board. Nothing (and no change) when there is nothing to redo.
    std::optional<MatchResult> Redo();
    bool CanRedo() const { return !redo_.empty(); }

    // The first free pair of one face among the tiles on the board that are free and not hinted, in
    // board order, without marking it.
    std::optional<std::pair<int, int>> FindHint() const;
    // The same pair, marked as a hint (a mark stays until its tile is matched or the board is shuffled).
    std::optional<std::pair<int, int>> Hint();
    // A pair a hint marked that is still on the board and free, in board order, or nothing.
    std::optional<std::pair<int, int>> ShownHint() const;
    // Pairs of one face among the free tiles on the board (each two free tiles of a face count once).
    int FreePairCount() const;

    // The one shuffle of a level start: the faces on the board, one per pair in board order, are dealt
    // again over the tiles on the board with what is left of the deal budget. The selection and the hint
    // marks go; the history stays. Refused (nothing) once used.
    bool ShuffleUsed() const { return shuffleUsed_; }
    int RedealTimes() const { return redealTimes_; }
    std::optional<DealReport> Shuffle();
    // The faces the shuffle would deal now, one per pair in board order.
    std::vector<int> ShuffleFaces() const;

    // The stored form. `kind`, `mode` and `level` name the level the board is of.
    SavedBoard::Record ToRecord(Define::GameMode kind, int mode, int level) const;
    // The board a record describes over its level's layout, or nothing (with the reason in `why`) when the
    // record does not fit that layout (SavedBoard::Fits).
    static std::optional<Board> FromRecord(const SavedBoard::Record& record, const BoardRules::Grid& layout,
                                           RandomSource random, int faceCount, std::string* why = nullptr);

    // The search helpers over any list of tiles, as the hint and the shuffle use them: the first two
    // different tiles with equal faces (the first tile earliest, then its first partner); and the first
    // tile with the first later tile of its face (just the first tile when there is none).
    std::optional<std::pair<int, int>> GetPair(const std::vector<int>& list) const;
    std::vector<int> FindOnePair(const std::vector<int>& list) const;

private:
    void Build(const BoardRules::Grid& layout);
    // A fresh board over these places: every tile on it without a face, no history, nothing to redo.
    void Build(std::vector<TilePos> places, BoardRules::Geometry geometry);
    DealReport Deal(const std::vector<int>& tiles, const std::vector<int>* faceList);
    void TakeOff(int tile, TileState state);
    void PutBack(int tile);
    std::vector<bool> FreeFlags() const;

    RandomSource random_;
    int faceCount_ = 0;
    BoardRules::Grid layout_;
    std::optional<PeerLayout> peer_;   // the layout of the last Start, when it was another game's
    BoardRules::Geometry geometry_;
    std::vector<TilePos> places_;
    BoardRules rules_{std::vector<TilePos>{}};
    std::vector<int> faces_;
    std::vector<TileState> states_;
    std::vector<char> hinted_;
    std::vector<int> order_;
    std::vector<std::vector<int>> history_;
    std::vector<std::pair<int, int>> redo_;   // the pairs undone, the last undone last
    int redealTimes_ = kDealAttempts;
    bool shuffleUsed_ = false;
    // What Replay deals again: the faces and the budget after the last start's deal, and its last attempt.
    std::vector<int> startFaces_;
    int startRedeal_ = kDealAttempts;
    std::optional<Attempt> startDeal_;
    void KeepStart(const DealReport& report);
    mutable std::vector<TilePos> markPlaces_;   // scratch of Marks
    mutable std::vector<TileMark> marks_;
};
