#pragma once
// The tilestack command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/Device.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;                 // empty: the default folder
    std::optional<std::uint64_t> seed;
    std::optional<engine::Date> date;
    bool headless = false;
    bool verbose = false;                // standard error shows every log line, not only warnings and errors
    bool guide = false;                  // the how-to-play guide opens on the first level even headless
    long frames = -1;                    // negative: no limit
    static constexpr std::uint64_t kMaxSize = 16384;
    int width = 0, height = 0;           // --size; 0: the default window (headless 720 x 1280)
    std::string script;                  // file, "-" for standard input, empty for none
    std::string demo;                    // "widgets" shows the widget demo instead of the game
    std::string device;                  // "desktop" (default) or "android-sim"
    std::string assetsDir;               // empty: beside the binary, else the installed folder
    std::string autoplay;                // a list of levels to play through with the solver, empty for none
    std::vector<std::string> open;       // layout files to add to the library: --open FILE, or FILE alone
    platform::DeviceOptions deviceOptions;   // the device's own options; name follows `device`
    std::string deviceSimOption;             // the last simulated-device option given, for the check
    std::string assetServer;                 // the promotion asset server's base; empty: none

    // Parses argv; on an unknown option or a bad value returns nullopt and sets `error` to one line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // The options of the simulated device; `i` is moved past a value taken. False with `error` set on a
    // bad value; `taken` tells whether args[i] was one of them.
    static bool ParseDeviceOption(const std::vector<std::string>& args, size_t& i, CommandLine& cl, bool& taken,
                                  std::string& error);
    // $XDG_DATA_HOME/tilestack, else ~/.local/share/tilestack.
    static std::string DefaultDataDir();
};
