#pragma once
// `tilestack --autoplay file:PATH`: plays the other desktop games' layouts headless, on the board model
// with BoardSolver and no game screen, and prints one JSON line per layout (naming its file, and its map
// for a GNOME Mahjongg map file), then a summary line, as the chapters' autoplay does. PATH is a layout
// file, a map file or a folder of them (LayoutLibrary::Files), read one file at a time.
#include <filesystem>
#include <iosfwd>

#include "board/Board.h"
#include "layoutfiles/PeerLayout.h"

class LayoutAutoplay {
public:
    static constexpr int kFaceCount = 36;   // a tile theme's faces, as the game shows them
    static constexpr int kRounds = 12;      // solver runs per layout: the shuffle, then restarts

    struct Stats {
        int tiles = 0;     // tiles on the board after the deal
        int moves = 0;
        int undos = 0;
        int deals = 0;     // deal attempts (dead ends, shuffles, restarts and the search's included)
        int deadEnds = 0;  // positions the solver met with tiles left and no free pair
        int searched = 0;  // deals that ended with the search
        int restarts = 0;
        int shuffles = 0;
        bool cleared = false;
    };

    // Deals the layout and plays it until it is cleared or kRounds solver runs have failed.
    static Stats Play(const PeerLayout& layout, const Board::RandomSource& random);
    // Plays every layout of `path`. Returns 0 when every one was cleared, 1 otherwise (also when the path
    // held no layout).
    static int Run(const std::filesystem::path& path, std::ostream& out);
};
