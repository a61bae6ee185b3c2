// The screenshot script of the statistics, the guide and the level select's best times runs through:
// every expectation in it holds and every picture it names is written (into a scratch folder, not over the committed ones).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

TEST(StatisticsScriptFlowTest, TheDesktopScreensScriptPassesAndWritesEveryPicture) {
    const std::filesystem::path script = std::filesystem::path(TILESTACK_SOURCE_DIR) / "docs/screens/statistics-and-guide.script";
    const auto scratch = std::filesystem::temp_directory_path() / ("tilestack-desktop-screens-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "docs/screens");
    const std::string command = "cd '" + scratch.string() + "' && '" + TILESTACK_BINARY +
                                "' --headless --seed 1 --date 2026-12-23 --data-dir data --script '" + script.string() +
                                "' >/dev/null 2>&1";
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
    }
    EXPECT_EQ(pictures, 4);
    std::filesystem::remove_all(scratch);
}
