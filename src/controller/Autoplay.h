#pragma once
// `tilestack --headless --autoplay LEVELS`: plays levels one after another through real taps with the
// autoplay solver and prints one JSON line per level, then a summary line. LEVELS is MODE:FIRST-LAST (a
// normal mode, e.g. 7:1-60), dailyN:FIRST-LAST (e.g. daily3:1-120) or all (every mode, then the three
// dailies), or a comma-separated list of these; or file:PATH alone, the other desktop games' layouts of a
// file or folder, played by LayoutAutoplay.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Define.h"

class Autoplay {
public:
    struct Level {
        Define::GameMode kind = Define::GameMode::normal;
        int number = 1;   // the mode, or the daily difficulty
        int level = 1;
        std::string file;   // file:PATH: the path, and the rest unused
        bool operator==(const Level&) const = default;
    };

    // The summary line over the per-level lines: how many were played and cleared, and the sums of the
    // counts the lines carry (moves, undos, deals, dead ends, searches, restarts, shuffles, frames), in
    // the lines' order.
    class Totals {
    public:
        void Add(const nlohmann::ordered_json& line, bool cleared);
        nlohmann::ordered_json Summary(double seconds) const;

    private:
        int levels_ = 0;
        int cleared_ = 0;
        nlohmann::ordered_json sums_ = nlohmann::ordered_json::object();
    };

    // The levels of a LEVELS text, in play order; nullopt with `error` set for a malformed one.
    static std::optional<std::vector<Level>> ParseLevels(const std::string& text, std::string& error);
    // Runs the loading scene to the main scene, then plays every level. Needs the application configured
    // and the game's scenes registered. Returns 0 when every board was cleared, 1 otherwise.
    static int Run(const std::vector<Level>& levels, std::ostream& out);
};
