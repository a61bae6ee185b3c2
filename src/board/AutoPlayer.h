#pragma once
// Plays the board of the game screen to its end through the tiles' own taps, as a player would: it
// takes only pairs of free tiles with equal faces, one move a frame, and backtracks with the undo
// button, depth first, remembering every position that led nowhere. Pairs that cannot spoil the board
// (every tile left of that face is free) are taken without trying others. Only when the search runs
// out of its undo budget does it use the level's one shuffle, and after that restart the level; both
// are counted.
#include <cstdint>
#include <functional>

class UIGame;

class AutoPlayer {
public:
    struct Options {
        int undoBudget = 2000;     // undos before the shuffle, and again before each restart
        int maxRestarts = 3;
        long maxFrames = 200000;   // a board that takes longer is given up
    };
    struct Stats {
        int tiles = 0;        // on the board when solving began
        int moves = 0;        // pairs matched
        int undos = 0;
        int deadEnds = 0;     // positions with tiles left and no free pair
        int restarts = 0;
        int shuffles = 0;
        long frames = 0;
        bool cleared = false;
    };

    // Runs frames (with `frame`, one at a time) until the board is empty or given up; returns at once
    // when the screen is not up.
    static Stats Solve(UIGame& game, const std::function<void()>& frame, Options options);
    static Stats Solve(UIGame& game, const std::function<void()>& frame) { return Solve(game, frame, Options{}); }

    // Runs frames until `done` holds or `maxFrames` have run; says whether it holds.
    static bool RunUntil(const std::function<bool()>& done, long maxFrames, const std::function<void()>& frame,
                         long* framesRun = nullptr);
};
