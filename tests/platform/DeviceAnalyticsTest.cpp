// The simulated phone's analytics file: appended line by line, the player's alone, and never written
// through a link planted in its place.
#include "platform/DeviceAnalytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened gives an empty string, so comparing with the expected text also
// catches a file that was not written.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// lstat examines the path itself instead of following a link, and the mask drops the file-type
// bits. The zeroed struct makes a failed call come out as mode 0, which matches neither mode
// expected below.
mode_t Mode(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}
struct DeviceAnalyticsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir may be set
        // from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tilestack-analytics-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(DeviceAnalyticsTest, LinesAreThePlayersAloneWhateverTheUmask) {
    // With a umask of 0 nothing is filtered from the requested modes, so 0700 and 0600 must come
    // from the class itself. The umask belongs to the whole process, hence the restore before any
    // check.
    const mode_t old = ::umask(0);
    platform::DeviceAnalytics analytics(dir / "device" / "analytics.jsonl");
    analytics.Add({"LogEvent", "level_start", "7"});
    analytics.Add({"LogEvent", "level_end", "7"});
    ::umask(old);
    EXPECT_EQ(Read(dir / "device" / "analytics.jsonl"),
              "{\"method\":\"LogEvent\",\"key\":\"level_start\",\"value\":\"7\"}\n"
              "{\"method\":\"LogEvent\",\"key\":\"level_end\",\"value\":\"7\"}\n");
    EXPECT_EQ(Mode(dir / "device"), 0700u);
    EXPECT_EQ(Mode(dir / "device" / "analytics.jsonl"), 0600u);
}

TEST_F(DeviceAnalyticsTest, APlantedLinkIsRefusedWithALogLine) {
    fs::create_directories(dir / "device");
    std::ofstream(dir / "elsewhere") << "theirs\n";
    fs::create_symlink(dir / "elsewhere", dir / "device" / "analytics.jsonl");
    // Capturing starts before the analytics object exists, so a line logged by its constructor
    // would be counted too.
    engine::LogCapture log;
    platform::DeviceAnalytics analytics(dir / "device" / "analytics.jsonl");
    analytics.Add({"LogEvent", "level_start", "7"});
    analytics.Add({"LogEvent", "level_end", "7"});
    EXPECT_EQ(Read(dir / "elsewhere"), "theirs\n");
    // Two calls to Add and exactly one line: the refusal is not repeated for each event.
    EXPECT_EQ(log.Count("DeviceAnalytics: cannot write " + (dir / "device" / "analytics.jsonl").string() +
                        " (it is a symbolic link)"),
              1u);
    EXPECT_EQ(analytics.calls.size(), 2u);   // the run's own record is kept all the same
}
