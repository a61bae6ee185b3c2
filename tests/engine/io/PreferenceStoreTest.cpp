#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tilestack-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Everything in the folder that was moved aside from the store file.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferenceStoreTest, KeepsArbitraryKeysAndValuesAcrossReopen) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "{\"sound\":true,\"music\":true}"},
        {"it's", "O'Brien said \"hi\""},
        {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
        {"empty", ""},
        {"ключ 鍵", "значение 値 ✓"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file_));
        EXPECT_EQ(store.File(), file_);
        for (const auto& [key, value] : entries) EXPECT_TRUE(store.SetString(key, value)) << key;
        EXPECT_TRUE(store.SetString("plain", "overwritten"));
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : entries) {
        expectedKeys.push_back(key);
        EXPECT_EQ(store.GetString(key), key == "plain" ? "overwritten" : value) << key;
    }
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store.Keys(), expectedKeys);
}

TEST_F(PreferenceStoreTest, EmptyValueIsDistinctFromMissingAndDeleteRemoves) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    ASSERT_TRUE(store.SetString("blank", ""));
    EXPECT_TRUE(store.HasKey("blank"));
    EXPECT_EQ(store.GetString("blank"), std::optional<std::string>(""));
    EXPECT_FALSE(store.HasKey("never"));
    EXPECT_EQ(store.GetString("never"), std::nullopt);

    EXPECT_TRUE(store.DeleteKey("blank"));
    EXPECT_FALSE(store.HasKey("blank"));
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PreferenceStoreTest, CallsWithoutAnOpenStoreAreSafeAndLoggedOnce) {
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), std::nullopt);
    EXPECT_FALSE(store.DeleteKey("k"));
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(log.Count("PreferenceStore"), 1u);

    // A path whose folder is a regular file cannot hold a store at all.
    WriteAll(dir_ / "not-a-folder", "x");
    log.Clear();
    EXPECT_FALSE(store.Open(dir_ / "not-a-folder" / "prefs.db"));
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(log.Count("PreferenceStore"), 1u);
    EXPECT_EQ(ReadAll(dir_ / "not-a-folder"), "x");
}

// Builds a real store with enough rows to span many pages, for damaging afterwards.
std::string HealthyStoreBytes(const fs::path& file) {
    {
        PreferenceStore store;
        EXPECT_TRUE(store.Open(file));
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(1000, 'v'));
    }
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
}

TEST_F(PreferenceStoreTest, UnreadableFilesAreMovedAsideIntactAndAFreshStoreStarts) {
    std::string healthy = HealthyStoreBytes(dir_ / "healthy.db");
    ASSERT_GT(healthy.size(), 100000u);
    std::string randomBytes(4096, '\0');
    std::mt19937 random(7);
    for (char& c : randomBytes) c = static_cast<char>(random());
    std::string badHeader = healthy;
    std::fill(badHeader.begin(), badHeader.begin() + 16, 'Z');
    // Header and schema intact, every other page's type byte wrecked: only a page check notices.
    constexpr size_t kPageSize = 4096;
    std::string badPages = healthy;
    for (size_t page = kPageSize; page < badPages.size(); page += kPageSize) badPages[page] = '\x7f';

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"random bytes", randomBytes},
        {"text", "{\"sound\":true}\n"},
        {"truncated store", healthy.substr(0, healthy.size() / 2)},
        {"damaged header", badHeader},
        {"damaged pages", badPages},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        for (const fs::path& old : AsideFiles()) fs::remove(old);
        WriteAll(file_, bytes);

        LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file_));
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.SetString("k", "v"));
        EXPECT_EQ(store.GetString("k"), "v");

        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), bytes);
        EXPECT_TRUE(log.Contains(file_.string()));
        EXPECT_TRUE(log.Contains(aside[0].string()));
        store.Close();
        fs::remove(file_);
    }
}

std::string UtcStamp(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

TEST_F(PreferenceStoreTest, FolderInTheWayIsMovedAsideWithoutTouchingEarlierCopies) {
    // Earlier moved-aside copies under the names this second (and the next) would give.
    std::time_t now = std::time(nullptr);
    std::vector<fs::path> decoys;
    for (std::time_t when : {now, now + 1}) {
        decoys.push_back(file_.string() + ".corrupt-" + UtcStamp(when));
        WriteAll(decoys.back(), "earlier copy");
    }
    fs::create_directory(file_);
    WriteAll(file_ / "inside", "kept");

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_TRUE(store.SetString("k", "v"));

    for (const fs::path& decoy : decoys) EXPECT_EQ(ReadAll(decoy), "earlier copy");
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u);
    auto moved = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) { return fs::is_directory(p); });
    ASSERT_NE(moved, aside.end());
    EXPECT_EQ(ReadAll(*moved / "inside"), "kept");
}

TEST_F(PreferenceStoreTest, SavedValueSurvivesKillOfTheWritingProcess) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string big(200000, 'b');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PreferenceStore store;
        bool ok = store.Open(file_) && store.SetString("progress", "first") &&
                  store.SetString("progress", "second") && store.SetString("big", big);
        char signal = ok ? '1' : '0';
        (void)!write(ready[1], &signal, 1);
        // Stay alive with the store open until killed: nothing gets a chance to flush on exit.
        while (true) pause();
    }
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(signal, '1');

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.GetString("progress"), "second");
    EXPECT_EQ(store.GetString("big"), big);
}

}  // namespace
