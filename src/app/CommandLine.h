#pragma once
// The tilestack command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;                 // empty: the default folder
    std::optional<std::uint64_t> seed;
    std::optional<engine::Date> date;
    bool headless = false;
    long frames = -1;                    // negative: no limit
    std::string script;                  // file, "-" for standard input, empty for none
    std::string demo;                    // "widgets" shows the widget demo instead of the game
    std::string device;                  // "desktop" (default) or "android-sim"
    std::string assetsDir;               // empty: beside the binary, else the installed folder
    std::string autoplay;                // a list of levels to play through with the solver, empty for none

    // Parses argv; on an unknown option or a bad value returns nullopt and sets `error` to one line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/tilestack, else ~/.local/share/tilestack.
    static std::string DefaultDataDir();
};
