// Full screen with no window manager to grant it: the window keeps its size, so the frames are drawn for
// that size (SDL reports the screen's size as soon as it is asked), not cut to its top left corner.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ShellQuoted.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {
// Width and height from a PNG's header.
bool PngSize(const fs::path& file, std::uint32_t& width, std::uint32_t& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    auto word = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    width = word(16);
    height = word(20);
    return true;
}
}  // namespace

TEST(FullscreenRefused, FramesAreDrawnForTheWindowsRealSize) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: full screen without a window manager is not tried";
    std::string pattern = (fs::temp_directory_path() / "tilestack-fullscreen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "script") << "step 60\nwindow 100 50 450 800\nscreenshot " << (dir / "windowed.png").string()
                                  << "\nkey f11\nstep 30\nexpect json /window/fullscreen true\nscreenshot "
                                  << (dir / "f11.png").string() << "\n";
    std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
    // The virtual X server has no window manager: nothing grants full screen.
    const std::string command = "LSAN_OPTIONS=" + ShellQuoted("suppressions=" + (dir / "lsan.supp").string() + ":print_suppressions=0") +
                                " TILESTACK_RENDERER=software xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                ShellQuoted(TILESTACK_BINARY) + " --data-dir " + ShellQuoted((dir / "data").string()) +
                                " --seed 1 --script " + ShellQuoted((dir / "script").string()) + " >" + ShellQuoted((dir / "out").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test_support::ReadText(dir / "out");
    std::uint32_t w = 0, h = 0, fw = 0, fh = 0;
    ASSERT_TRUE(PngSize(dir / "windowed.png", w, h));
    ASSERT_TRUE(PngSize(dir / "f11.png", fw, fh));
    EXPECT_EQ(w, 450u);
    EXPECT_EQ(h, 800u);
    EXPECT_EQ(fw, w) << "a frame for the screen's size, cut by the window";
    EXPECT_EQ(fh, h);
    EXPECT_NE(test_support::ReadText(dir / "data" / "tilestack.log").find("Window: full screen is not granted (yet); drawing for the window's 450 x 800"),
              std::string::npos);
    fs::remove_all(dir);
}
