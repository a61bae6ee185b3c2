// A desktop window wider than tall, through the real binary: the board fills the window less the bars,
// centred, with hint, shuffle and undo in sight from the first frame of play; a resize reflows at once;
// the simulated phone keeps its portrait column in the same window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShellQuoted.h"

namespace {
// The dumps a script prints, one JSON document a line.
std::vector<nlohmann::json> Dumps(const std::string& args, const std::string& script, int& code) {
    const auto dir = std::filesystem::temp_directory_path() / ("tilestack-landscape-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "run.script") << script;
    const std::string command = ShellQuoted(TILESTACK_BINARY) + " --headless --seed 5 --date 2026-03-01 --data-dir " +
                                ShellQuoted((dir / "data").string()) + " " + args + " --script " +
                                ShellQuoted((dir / "run.script").string()) + " 2>/dev/null";
    std::vector<nlohmann::json> dumps;
    code = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string out;
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
        const int status = pclose(pipe);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    std::filesystem::remove_all(dir);
    return dumps;
}

// The tiles' outer edges in window pixels: left, top, right, bottom.
std::array<int, 4> TileSpan(const nlohmann::json& board) {
    std::array<int, 4> span{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const auto& t : board["tiles"]) {
        const auto r = t["rect"].get<std::array<int, 4>>();
        span = {std::min(span[0], r[0]), std::min(span[1], r[1]), std::max(span[2], r[0] + r[2]), std::max(span[3], r[1] + r[3])};
    }
    return span;
}
}  // namespace

// Level 60 of mode 20 has 144 tiles. The first dump comes straight after `play`, the second once the
// layers are in; resizes follow in the same run.
TEST(LandscapeFlowTest, TheBoardFillsTheWindowLessTheBarsAndFollowsEachResize) {
    struct Case {
        const char* args;
        const char* resize;   // the `window` command before the dumps, empty for none
        int w, h;
        const char* layout;
        bool toolbar;
        bool sideTools;   // a wide window: the slim top bar and the tool column
    };
    const Case cases[] = {
        {"--size 1280 800", "", 1280, 800, "landscape", true, true},
        {"--size 1280 800", "window 0 0 1920 1080", 1920, 1080, "landscape", true, true},
        {"--size 1280 800", "window 0 0 1200 1000", 1200, 1000, "landscape", true, false},   // both bars
        {"--size 1280 800", "window 0 0 800 1280", 800, 1280, "portrait", false, false},
        {"", "", 720, 1280, "portrait", false, false},                                  // headless default: unchanged
        {"--device android-sim --size 1280 800", "", 1280, 800, "portrait", false, false},   // the phone's column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.resize);
        int code = 0;
        const std::string resize = *c.resize ? std::string(c.resize) + "\n" : "";
        auto dumps = Dumps(c.args, "step 30\nplay normal 20 60\n" + resize + "dump\nwait 4\ndump\n", code);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(dumps.size(), 2u);
        for (const auto& dump : dumps) {
            const auto& board = dump["board"];
            EXPECT_EQ(dump["layout"], c.layout);
            EXPECT_EQ(board["toolbar"], c.toolbar) << "frame " << dump["frame"];
            EXPECT_EQ(board["tiles"].size(), 144u);
        }
        const auto& board = dumps[1]["board"];
        const auto span = TileSpan(board);
        const auto area = board["area"].get<std::array<int, 4>>();
        // Every tile lies inside the board's area, and the area inside the window.
        EXPECT_GE(span[0], area[0]);
        EXPECT_GE(span[1], area[1]);
        EXPECT_LE(span[2], area[0] + area[2]);
        EXPECT_LE(span[3], area[1] + area[3]);
        EXPECT_GE(area[0], 0);
        EXPECT_GE(area[1], 0);
        EXPECT_LE(area[0] + area[2], c.w);
        EXPECT_LE(area[1] + area[3], c.h);
        // Centred across the window within 2 % of its width.
        EXPECT_LE(std::abs((span[0] + span[2]) * 0.5 - c.w * 0.5), 0.02 * c.w);
        if (std::string(c.layout) == "landscape") {
            // As large as it fits: at least 70 % of the window's height or width.
            const double share = std::max(double(span[2] - span[0]) / c.w, double(span[3] - span[1]) / c.h);
            EXPECT_GE(share, 0.70);
            if (c.sideTools) {
                // The slim bar above, the tool column beside: the area takes nearly the whole height.
                EXPECT_LT(area[1], 0.06 * c.h);
                EXPECT_GT(area[3], 0.92 * c.h);
            } else {
                // The bars take the top and the bottom; the area is the rest, less a margin.
                EXPECT_LT(area[1], 0.1 * c.h);
                EXPECT_GT(area[2], 0.95 * c.w);
            }
        } else {
            // The portrait column, letterboxed in a wider window: nothing outside the middle 9:16.
            const double column = c.h * 720.0 / 1280.0;
            EXPECT_GE(span[0], (c.w - column) * 0.5 - 1);
            EXPECT_LE(span[2], (c.w + column) * 0.5 + 1);
        }
    }
}

// The peers' size in the same window: at 1536 x 864 GNOME Mahjongg draws its Turtle 983 pixels wide.
// Ours (Ctrl+N's first deal) stands between the slim top bar and the tool column, clear of both.
TEST(LandscapeFlowTest, TheTurtleIsAsWideAsThePeersInA1536By864Window) {
    int code = 0;
    auto dumps = Dumps("--size 1536 864", "step 20\nwait 0.6\ntap Canvas/UITipDailyLogin/Panel/OK\nwait 1\nkey ctrl+n\nwait 4\ndump\n", code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 1u);
    const auto& board = dumps[0]["board"];
    ASSERT_EQ(board["layout"], "/classic/turtle");
    ASSERT_EQ(board["tiles"].size(), 144u);
    const auto span = TileSpan(board);
    EXPECT_GE(span[2] - span[0], 983) << "from x " << span[0] << " to " << span[2];
    const auto area = board["area"].get<std::array<int, 4>>();
    EXPECT_GE(span[1], area[1]) << "under the top bar";
    EXPECT_LE(span[3], 864);
    EXPECT_LE(span[2], area[0] + area[2]) << "clear of the tool column";
}
