#pragma once
// The deal's lines in the game's log, in order: what the board tests compare between a deal and its log.
#include <string>
#include <vector>

#include "engine/core/Log.h"

inline std::vector<std::string> DealLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
        if (line.rfind("looptimes", 0) == 0 || line.rfind("suit = ", 0) == 0 || line.rfind("mjlist.Count", 0) == 0 ||
            line == "Dead Way!!!" || line == "ReDealMahjong!" || line == "ReStartGame!" ||
            line == "nomaskmjlist.Count == 0")
            out.push_back(line);
    return out;
}
