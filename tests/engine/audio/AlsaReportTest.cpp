// A machine without a sound card: ALSA's own reports of the failed open stay out of standard error,
// which holds the game's lines only; they are in the log instead.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "support/GameProcess.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {
TEST(AlsaReportTest, NoSoundCardLeavesStandardErrorToTheGame) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "libasound.so.2 (Debian package libasound2) is missing: SDL cannot try ALSA here";
    dlclose(alsa);

    std::string pattern = (fs::temp_directory_path() / "tilestack-alsa-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // The default PCM refers to one that does not exist: ALSA writes four lines of its own for that.
    const fs::path config = fs::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/no-sound-card/asound.conf";
    const fs::path data = dir / "data";
    // A window (SDL's window-less dummy video driver) tries the real audio device; headless never does.
    const std::pair<const char*, std::string> environment[] = {{"ALSA_CONFIG_PATH", config.string()},
                                                               {"SDL_AUDIODRIVER", "alsa"},
                                                               {"SDL_VIDEODRIVER", "dummy"},
                                                               {"TILESTACK_RENDERER", "software"}};
    for (const auto& [name, value] : environment) setenv(name, value.c_str(), 1);
    GameProcess game({"--data-dir", data.string(), "--seed", "1"});
    game.Start();
    for (const auto& [name, value] : environment) unsetenv(name);
    // The sound opens with the first clip, once the main scene is up; then the game is asked to quit.
    const std::string warning = "[warning] Audio: no audio device opened";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (test_support::ReadText(data / "tilestack.log").find(warning) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(game.pid(), SIGTERM);
    const GameProcess::Result result = game.Wait();
    const std::string log = test_support::ReadText(data / "tilestack.log");
    fs::remove_all(dir);

    ASSERT_NE(log.find(warning), std::string::npos) << "the audio device was never tried\n" << log;
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("[", 0), 0u) << "not a line of the game's: " << line;
    EXPECT_EQ(result.err.find("ALSA lib"), std::string::npos) << result.err;
    // Kept for whoever looks into the missing sound, below the warnings.
    EXPECT_NE(log.find("Audio: ALSA "), std::string::npos) << log;
    EXPECT_NE(log.find("Unknown PCM default"), std::string::npos) << log;
}
}  // namespace
