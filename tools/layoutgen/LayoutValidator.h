#pragma once
// Checks the committed layout files: the format, the shape of every layout (even count, at most 144 tiles,
// inside the grid, no overlaps, layers from 0 up, every tile above layer 0 resting fully on tiles of the
// layer below), that every layout can be cleared, and how often the backward deal runs into a dead end.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "board/BoardRules.h"

class LayoutValidator {
public:
    static constexpr int kMaxTiles = 144;
    static constexpr int kDefaultDeals = 1000;
    // A layout may fail all its deal attempts in at most this many of every thousand deals.
    static constexpr int kFailuresPerThousand = 1;

    struct Options {
        int deals = kDefaultDeals;  // seeded deals per layout, each with the full attempt budget
        bool solve = true;
        unsigned threads = 0;  // 0: one per core
    };

    struct Violation {
        std::string file;  // relative to the checked folder, e.g. "normal/1.Novice.txt"
        int line = 0;      // 1-based layout line; 0 for the file as a whole
        std::string reason;
    };

    struct ChapterStats {
        std::string name;
        int levels = 0;
        int minTiles = 0, maxTiles = 0;
        double meanTiles = 0;
        int minLayers = 0, maxLayers = 0;
        double meanLayers = 0;
        long deals = 0;
        long attempts = 0;
        long deadEnds = 0;
        long failedDeals = 0;  // deals whose every attempt met a dead end
        double worstRate = 0;  // the highest dead-end share of a single layout
        int worstLine = 0;
        double DeadEndRate() const { return attempts ? static_cast<double>(deadEnds) / attempts : 0; }
    };

    struct Report {
        std::vector<ChapterStats> chapters;
        std::vector<Violation> violations;
        int layouts = 0;
        bool Ok() const { return violations.empty(); }
    };

    // What is wrong with the shape of one layout; empty when nothing is.
    static std::vector<std::string> CheckStructure(const std::vector<TilePos>& tiles);

    static Report Validate(const std::filesystem::path& dir, const Options& options);
    static void Print(const Report& report, std::ostream& out);
};
