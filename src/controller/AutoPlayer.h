#pragma once
// Plays the board of the game screen to its end: the solver (BoardSolver) clears a copy of the board's
// model, depth first with undos, and the moves it found are played on the board through the tiles' own
// taps, all in one frame, so the pairs fly together and the level ends as a player's would. Only when
// the search runs out of its undo budget does it use the level's one shuffle, and after that restart
// the level, through the game screen's buttons; both are counted, and so are the solver's undos and
// dead ends.
#include <cstdint>
#include <functional>

class UIGame;

class AutoPlayer {
public:
    struct Options {
        int undoBudget = 2000;     // undos before the shuffle, and again before each restart
        int maxRestarts = 3;
        int pace = 0;              // frames run after each move (0: every move in one frame)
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

    // Runs frames (with `frame`, one at a time) while the layers come in and after a shuffle or a
    // restart, until the board's last pair is taken or the search is given up; returns at once when the
    // screen is not up.
    static Stats Solve(UIGame& game, const std::function<void()>& frame, Options options);
    static Stats Solve(UIGame& game, const std::function<void()>& frame) { return Solve(game, frame, Options{}); }

    // Runs frames until `done` holds or `maxFrames` have run; says whether it holds.
    static bool RunUntil(const std::function<bool()>& done, long maxFrames, const std::function<void()>& frame,
                         long* framesRun = nullptr);
};
