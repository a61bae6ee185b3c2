#pragma once
// Clears a board by playing the model directly, with no view and no frames: depth first over the free
// pairs of one face, best first (the free pairs a move leaves, the tiles it blocks by the marking of the
// whole board, height), taking a pair that cannot spoil the board (every tile left of its face is free)
// without trying others, undoing when a position has no free pair and remembering every position found
// to lead nowhere. The shuffle and the restart are the caller's, as they are a player's.
#include <utility>
#include <vector>

#include "board/Board.h"

class BoardSolver {
public:
    struct Options {
        int undoBudget = 2000;   // undos before the search gives up
    };
    struct Result {
        bool cleared = false;
        long positions = 0;   // positions searched
        int undos = 0;
        int deadEnds = 0;     // positions with tiles left and no free pair
        std::vector<std::pair<int, int>> moves;   // the pairs that cleared the board, in order
    };

    // Plays `board` until it is won or the budget is spent. A board not cleared is left as it was found,
    // but for the open selection, which the first move lets go, and the order of the tiles put back.
    static Result Solve(Board& board, Options options);
    static Result Solve(Board& board) { return Solve(board, Options{}); }
};
