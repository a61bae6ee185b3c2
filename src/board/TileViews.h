#pragma once
// The board's tile objects in the model's numbering: tile i of the model is tile object i (the order
// BoardRules::BuildTiles makes them in), null once its object is gone. It mirrors the model's lists as
// tile objects after every change (the tiles on the board in board order, the history, the deal
// attempts left) and shows the model's faces, hint marks, free flags and blockers on them.
#include <unordered_map>
#include <vector>

#include "board/Board.h"

class UIMahjong;

class TileViews {
public:
    using MjList = std::vector<UIMahjong*>;

    // The tile object of a tile of the model, or null (a tile a deal left over has none).
    UIMahjong* View(int tile) const;
    // The tile of the model a tile object shows, or -1.
    int TileOf(const UIMahjong* mj) const;
    std::vector<int> TilesOf(const MjList& list) const;
    // Any tile object still there, or null.
    UIMahjong* Any() const;
    // Every tile object by tile, null where it is gone.
    const std::vector<UIMahjong*>& All() const { return views_; }
    bool Empty() const { return views_.empty(); }

    // The next tile of the model is shown by this object.
    void Add(UIMahjong* mj);
    // The object of a tile that left the layout for good (the odd tile of a deal) goes.
    void Drop(int tile);
    // Every tile object goes: the history's first, then the board's, as the lists hold them.
    void DestroyAll();

    // The model's lists as tile objects, refreshed after every change of the model.
    void Sync(const Board& board);
    const MjList& OnBoard() const { return onBoard_; }
    const std::vector<MjList>& History() const { return history_; }
    const int& RedealTimes() const { return redealTimes_; }

    // Every tile object's face and hint mark as the model has them.
    void ShowFaces(const Board& board);
    // The model's free flags and blockers on these tiles (their selection colour reset).
    void ShowMarks(const Board& board, const MjList& list);

private:
    std::vector<UIMahjong*> views_;   // by tile of the model; null once its object is gone
    std::unordered_map<const UIMahjong*, int> tileOf_;
    std::vector<int> markOf_;            // scratch of ShowMarks: a tile's place in the board order
    std::vector<UIMahjong*> partners_;   // scratch of ShowMarks
    MjList onBoard_;
    std::vector<MjList> history_;
    int redealTimes_ = BoardRules::kDealAttempts;
};
