// The screenshot scripts of the screens still run through: every expectation in them holds and every
// picture it names is written (into a scratch folder, not over the committed ones).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

// Each screenshot script under docs/screens, with the least number of pictures it must write.
TEST(ScreenScriptFlowTest, EachScreenshotScriptPassesAndWritesEveryPicture) {
    struct Case {
        const char* script;
        int atLeast;
    };
    const Case cases[] = {{"screens.script", 20}, {"statistics-and-guide.script", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::filesystem::path script = std::filesystem::path(TILESTACK_SOURCE_DIR) / "docs/screens" / c.script;
        const auto scratch =
            std::filesystem::temp_directory_path() / ("tilestack-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch / "docs/screens");
        const std::string command = "cd '" + scratch.string() + "' && '" + TILESTACK_BINARY +
                                    "' --headless --seed 1 --date 2026-12-23 --data-dir data --script '" +
                                    script.string() + "' >/dev/null 2>&1";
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
        EXPECT_GE(pictures, c.atLeast);
        std::filesystem::remove_all(scratch);
    }
}
