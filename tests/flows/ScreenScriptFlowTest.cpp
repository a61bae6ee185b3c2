// The screenshot scripts of the screens still run through: every expectation in them holds and every
// picture it names is written (into a scratch folder, not over the committed ones). A landscape
// picture shows no letterbox: none of its corners is black.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/ShellQuoted.h"

namespace {
// How many corners of the picture are the letterbox's black; -1 when it is no landscape picture.
int BlackCorners(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return 4;
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!png) return 4;
    int black = -1;
    if (png->w > png->h) {
        black = 0;
        const auto* pixels = static_cast<const std::uint32_t*>(png->pixels);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{png->w - 1, 0}, std::pair{0, png->h - 1}, std::pair{png->w - 1, png->h - 1}})
            if (pixels[y * (png->pitch / 4) + x] == 0xFF000000u) ++black;
    }
    SDL_FreeSurface(png);
    return black;
}
}  // namespace

// Each screenshot script under docs/screens, with the least number of pictures it must write.
TEST(ScreenScriptFlowTest, EachScreenshotScriptPassesAndWritesEveryPicture) {
    struct Case {
        const char* script;
        int atLeast;
        bool layouts = false;   // the data folder holds the fixtures' layout files, as the script's head says
        const char* start = "--seed 1 --date 2026-12-23";   // the seed and date the script's head names
    };
    const Case cases[] = {{"screens.script", 20},           {"statistics-and-guide.script", 4},
                          {"landscape/screens.script", 20}, {"landscape/statistics-and-guide.script", 4},
                          {"landscape/resize.script", 5},   {"landscape/my-layouts.script", 3, true},
                          {"landscape/classic.script", 4, true},  {"landscape/dialog-key-focus.script", 1},
                          // Its taps bring that deal to a dead end.
                          {"landscape/dead-end.script", 1, false, "--seed 5 --date 2026-03-01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::filesystem::path script = std::filesystem::path(TILESTACK_SOURCE_DIR) / "docs/screens" / c.script;
        const auto scratch =
            std::filesystem::temp_directory_path() / ("tilestack-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch / "docs/screens/landscape");
        if (c.layouts) {
            const std::filesystem::path fixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures";
            std::filesystem::create_directories(scratch / "data/layouts");
            for (const char* folder : {"my-layouts", "peer-layouts"}) {
                for (const auto& file : std::filesystem::directory_iterator(fixtures / folder))
                    if (file.is_regular_file())
                        std::filesystem::copy_file(file.path(), scratch / "data/layouts" / file.path().filename());
                // The script opens a fixture by its path from the checkout's root.
                std::filesystem::create_directories(scratch / "tests/fixtures");
                std::filesystem::copy(fixtures / folder, scratch / "tests/fixtures" / folder,
                                      std::filesystem::copy_options::recursive);
            }
        }
        const std::string command = "cd " + ShellQuoted(scratch.string()) + " && " + ShellQuoted(TILESTACK_BINARY) +
                                    " --headless " + c.start + " --data-dir data --script " +
                                    ShellQuoted(script.string()) + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        std::ifstream in(script);
        const std::regex shot(R"(^screenshot (\S+)$)");
        int pictures = 0;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, shot)) continue;
            ++pictures;
            EXPECT_GT(std::filesystem::file_size(scratch / m[1].str()), 10000u) << m[1];
            EXPECT_LE(BlackCorners(scratch / m[1].str()), 0) << m[1];
        }
        EXPECT_GE(pictures, c.atLeast);
        std::filesystem::remove_all(scratch);
    }
}
