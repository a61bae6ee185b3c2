/*
 * Runs a SQLite-backed key-value store against real files and checks three things: what its calls
 * answer, what it logs and what is left on disk. The fixture gives each test a private temporary
 * folder, and helpers fill stores, read their raw bytes, damage chosen pages and find files moved
 * aside. The tests fall into groups: plain storage, files that do not read, disks or permissions
 * that forbid writing, read errors, recovery from damage, and processes racing or being killed.
 * Two outcomes are kept apart throughout: a damaged file is renamed and replaced, while a healthy
 * file that cannot be used stays put.
 */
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
#include <functional>
#include <iterator>
#include <random>

#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "support/SmallDisk.h"
#include "support/SqliteFaults.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes
// fails instead of throwing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next step.
void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files beside `file` that were moved aside from it.
std::vector<fs::path> AsideFilesOf(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    // Finding the prefix at position 0 is a starts-with test. The prefix includes the file's full
    // name, so "race1.db" does not pick up copies of "race10.db".
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// Each test owns a fresh folder, which lets it count the files beside the store exactly.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tilestack-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's real
        // name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Everything in the folder that was moved aside from the store file.
    std::vector<fs::path> AsideFiles() const {
        // The -wal and -shm companions of a moved store are left out so that one store set aside
        // counts as one entry. Sorting is needed because directory order is unspecified.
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
    // The entries include quotes, SQL text, non-ASCII text and embedded NULs. The NUL strings pass
    // their lengths (3 + 1 + 6 = 10 for the key) because construction from a bare literal would
    // stop at the first NUL.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"plain", "{\"sound\":true,\"music\":true}"},
        {"it's", "O'Brien said \"hi\""},
        {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"},
        {"empty", ""},
        {"ключ 鍵", "значение 値 ✓"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        // The inner scope destroys this store before the second one opens, so the later answers
        // have to come from the file.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file_));
        EXPECT_EQ(store.File(), file_);
        for (const auto& [key, value] : entries) EXPECT_TRUE(store.SetString(key, value)) << key;
        // A second write to an existing key must replace its value. Were it to add a row, the key
        // list compared at the end would hold "plain" twice.
        EXPECT_TRUE(store.SetString("plain", "overwritten"));
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : entries) {
        expectedKeys.push_back(key);
        EXPECT_EQ(store.GetString(key), key == "plain" ? "overwritten" : value) << key;
    }
    // std::string sorts by unsigned byte value, so this also requires Keys() to return byte order,
    // with the non-ASCII key after the ASCII ones.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store.Keys(), expectedKeys);
}

TEST_F(PreferenceStoreTest, EmptyValueIsDistinctFromMissingAndDeleteRemoves) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    ASSERT_TRUE(store.SetString("blank", ""));
    EXPECT_TRUE(store.HasKey("blank"));
    // The comparison is with an optional holding "", which differs from nullopt; a plain emptiness
    // check could not tell the two apart.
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
    // Several calls were refused above, yet they share a single log line.
    EXPECT_EQ(log.Count("PreferenceStore"), 1u);

    // A path whose folder is a regular file cannot hold a store at all.
    WriteAll(dir_ / "not-a-folder", "x");
    log.Clear();
    EXPECT_FALSE(store.Open(dir_ / "not-a-folder" / "prefs.db"));
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_FALSE(store.HasKey("k"));
    // After the clear, the failed Open and the two calls that follow it again add one line between
    // them.
    EXPECT_EQ(log.Count("PreferenceStore"), 1u);
    EXPECT_EQ(ReadAll(dir_ / "not-a-folder"), "x");
}

// Builds a real store with enough rows to span many pages, for damaging afterwards.
std::string HealthyStoreBytes(const fs::path& file) {
    {
        PreferenceStore store;
        EXPECT_TRUE(store.Open(file));
        // 200 rows of 1000 bytes come to about 200 KB, which is why the caller can insist on more
        // than 100000 bytes.
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(1000, 'v'));
    }
    // Read only after the scope above has closed the store: with a write-ahead log, recent rows
    // can sit outside the main file until the last connection closes.
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
}

TEST_F(PreferenceStoreTest, UnreadableFilesAreMovedAsideIntactAndAFreshStoreStarts) {
    std::string healthy = HealthyStoreBytes(dir_ / "healthy.db");
    ASSERT_GT(healthy.size(), 100000u);
    std::string randomBytes(4096, '\0');
    // The fixed seed gives the same "random" file on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : randomBytes) c = static_cast<char>(random());
    std::string badHeader = healthy;
    // A SQLite file opens with a 16-byte identifying string; without it the file is not recognised
    // as a database, even though its pages are whole.
    std::fill(badHeader.begin(), badHeader.begin() + 16, 'Z');
    // Header and schema intact, every other page's type byte wrecked: only a page check notices.
    constexpr size_t kPageSize = 4096;
    std::string badPages = healthy;
    // The loop starts at offset 4096 and visits each page after the first, not alternate ones.
    // 0x7f is no valid b-tree page type.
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
        // Copies left by the previous case are removed first, or the check for exactly one
        // set-aside file would count them too.
        for (const fs::path& old : AsideFiles()) fs::remove(old);
        WriteAll(file_, bytes);

        LogCapture log;
        PreferenceStore store;
        // Open still succeeds on a damaged file, because a fresh store takes over the path.
        ASSERT_TRUE(store.Open(file_));
        // Whatever still reads in the old file is in the fresh store, exactly as it was stored.
        const std::vector<std::string> kept = store.Keys();
        for (const std::string& key : kept) EXPECT_EQ(store.GetString(key), std::string(1000, 'v')) << key;
        // The label is turned into a std::string so that the text is compared and not the
        // pointers. The two log figures must add up to the 200 rows written: with 90 kept, the
        // lines must say 90 copied and 110 unreadable. For "damaged pages" no count is required;
        // only the values of surviving keys are checked.
        if (std::string(label) == "truncated store") {
            EXPECT_GT(kept.size(), 50u) << "the first half of a cut file still reads";
            EXPECT_TRUE(log.Contains("copied " + std::to_string(kept.size()) + " record(s)"));
            EXPECT_TRUE(log.Contains(std::to_string(200 - kept.size()) + " could not be read ("));
        } else if (std::string(label) != "damaged pages") {
            EXPECT_TRUE(kept.empty());
        }
        EXPECT_TRUE(store.SetString("k", "v"));
        EXPECT_EQ(store.GetString("k"), "v");

        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The set-aside copy must match byte for byte, so neither the check nor the recovery may
        // have written to the original.
        EXPECT_EQ(ReadAll(aside[0]), bytes);
        EXPECT_TRUE(log.Contains(file_.string()));
        EXPECT_TRUE(log.Contains(aside[0].string()));
        // Closed before the file is deleted, so the next case does not plant its bytes under a
        // live connection.
        store.Close();
        fs::remove(file_);
    }
}

// Formats UTC time to the second, as in 19700101T000000 for time 0. It has to match the suffix the
// store gives set-aside files, or the decoys built from it would block nothing.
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
    // Two stamps are occupied because the clock may tick between this point and Open; either way
    // the first name the store would choose is already taken.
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
    // Two decoys plus the moved folder. A copy that replaced a decoy would leave only two.
    ASSERT_EQ(aside.size(), 3u);
    // The decoys are regular files, so the only directory is the one that stood at the store's
    // path, whatever name it was given.
    auto moved = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) { return fs::is_directory(p); });
    ASSERT_NE(moved, aside.end());
    EXPECT_EQ(ReadAll(*moved / "inside"), "kept");
}

// A FIFO (which would hang the start), a link to an endless device or to someone else's file: set aside
// like any store that does not read, a fresh regular store in its place, the link's target untouched.
TEST_F(PreferenceStoreTest, AnythingButARegularFileIsSetAsideAndNeverWrittenThrough) {
    // The target sits beside the test folder because each round wipes that folder. TearDown
    // therefore does not reach it, and the last line of the test removes it.
    const fs::path target = dir_.parent_path() / (dir_.filename().string() + "-elsewhere");
    // `plant` puts the obstacle at the store's path, and `why` is the bracketed reason expected in
    // the log.
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* why;
    };
    for (const Case& c : {Case{"FIFO", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0); }, "(it is not a regular file)"},
                          Case{"/dev/zero", [&] { fs::create_symlink("/dev/zero", file_); }, "(it is a symbolic link)"},
                          Case{"link", [&] {
                                   WriteAll(target, "theirs");
                                   fs::create_symlink(target, file_);
                               }, "(it is a symbolic link)"}}) {
        SCOPED_TRACE(c.name);
        // Removing the folder deletes a planted link itself and not what it points to.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.plant();
        engine::LogCapture log;
        {
            // With the umask cleared, nothing strips permission bits from new files, so the 0600
            // checked below must be what the store asked for. The umask belongs to the whole
            // process, hence the restore straight after Open.
            const mode_t old = ::umask(0);
            PreferenceStore store;
            ASSERT_TRUE(store.Open(file_));
            ::umask(old);
            EXPECT_TRUE(store.SetString("k", "v"));
        }
        EXPECT_TRUE(log.Contains("is not a readable database " + std::string(c.why))) << log.Lines().front();
        // symlink_status does not follow links. With status, a link to a regular file would pass
        // for a regular file and the check would prove nothing.
        EXPECT_EQ(fs::symlink_status(file_).type(), fs::file_type::regular);
        struct stat info {};
        ASSERT_EQ(::stat(file_.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
    // The target still holds its own text, so neither Open nor SetString wrote through the link.
    EXPECT_EQ(ReadAll(target), "theirs");
    fs::remove(target);
}

TEST_F(PreferenceStoreTest, SavedValueSurvivesKillOfTheWritingProcess) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // 200000 bytes span some 49 pages of 4 KB, so the kill also tests a value far larger than one
    // page.
    const std::string big(200000, 'b');
    // The fork comes before this process opens a store, so no SQLite connection is carried across
    // it; the child opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PreferenceStore store;
        bool ok = store.Open(file_) && store.SetString("progress", "first") &&
                  store.SetString("progress", "second") && store.SetString("big", big);
        // The verdict is sent only after the last SetString returns. From then on the values have
        // to survive on their own.
        char signal = ok ? '1' : '0';
        (void)!write(ready[1], &signal, 1);
        // Stay alive with the store open until killed: nothing gets a chance to flush on exit.
        while (true) pause();
    }
    // Once the parent drops its write end, a child that dies early makes the read below return 0
    // instead of blocking forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Checked only after the child is killed and reaped, so a failed save in the child leaves no
    // process behind.
    ASSERT_EQ(signal, '1');

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.GetString("progress"), "second");
    EXPECT_EQ(store.GetString("big"), big);
}


// ---- A store that is healthy but cannot be written, or read, stays where it is. ----

void FillStore(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    // The store closes when the helper returns. An ASSERT here leaves only this helper, so the
    // calling test carries on, though it is marked failed.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    for (const auto& [key, value] : rows) ASSERT_TRUE(store.SetString(key, value));
}

TEST_F(PreferenceStoreTest, AFullDiskLeavesTheStoreWhereItIsAndSavesResumeWhenThereIsRoom) {
    SmallDisk disk(4 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const fs::path file = disk.path() / "prefs.sqlite";
    FillStore(file, {{"progress", "40 levels"}, {"settings", "{\"sound\":true}"}});
    const std::string before = ReadAll(file);
    disk.Fill();

    LogCapture log;
    PreferenceStore store;
    // Open reports success on a full disk because the records can be read; the inability to save
    // shows in CanWrite and WriteProblem.
    ASSERT_TRUE(store.Open(file));
    // Nothing renamed aside: the player's records are read as they are.
    for (const auto& entry : fs::directory_iterator(disk.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_EQ(store.GetString("progress"), "40 levels");
    EXPECT_EQ(store.GetString("settings"), "{\"sound\":true}");
    EXPECT_FALSE(store.CanWrite());
    EXPECT_EQ(store.WriteProblem(), "disk full");

    // Two different large values, so neither save can succeed by having nothing to change.
    EXPECT_FALSE(store.SetString("progress", std::string(100000, 'p')));
    EXPECT_FALSE(store.SetString("progress", std::string(100000, 'q')));
    EXPECT_EQ(log.Count("cannot write saves: disk full"), 1u) << "one line, not one a save";
    // A refused save must leave the earlier value in place, neither cut nor removed.
    EXPECT_EQ(store.GetString("progress"), "40 levels");

    disk.Free();
    // The same store object recovers: the next save tries the disk again without a reopen.
    EXPECT_TRUE(store.SetString("progress", "41 levels"));
    EXPECT_TRUE(store.CanWrite());
    EXPECT_TRUE(log.Contains("saves reach"));
    store.Close();
    EXPECT_EQ(ReadAll(file).size() >= before.size(), true);
    PreferenceStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetString("progress"), "41 levels");
    EXPECT_EQ(again.GetString("settings"), "{\"sound\":true}");
}

TEST_F(PreferenceStoreTest, AFullDiskAtTheFirstStartRunsWithoutSavingAndTriesAgain) {
    SmallDisk disk(1 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const fs::path file = disk.path() / "tilestack" / "prefs.sqlite";
    // Only the folder exists when the disk fills, so the store has to open without being able to
    // create its file.
    fs::create_directories(file.parent_path());
    disk.Fill();

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.Read("progress").missing()) << "nothing was ever stored: missing, not failed";
    EXPECT_FALSE(store.SetString("progress", "1 level"));
    EXPECT_EQ(log.Count("cannot write saves: disk full"), 1u);
    disk.Free();
    // This save has to create what could not be created at Open, and then store the value.
    EXPECT_TRUE(store.SetString("progress", "1 level"));
    EXPECT_EQ(store.GetString("progress"), "1 level");
}

TEST_F(PreferenceStoreTest, ADiskThatFillsDuringTheRunIsSaidOnceAndEachSaveTriesAgain) {
    SmallDisk disk(4 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const fs::path file = disk.path() / "prefs.sqlite";
    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetString("progress", "1 level"));
    disk.Fill();
    // Each round writes a different letter, 'a' to 'e', so every save is a real change that needs
    // new space. Unlike the tests above, the store was opened and written while there was still
    // room.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.SetString("progress", std::string(200000, 'a' + i)));
    EXPECT_EQ(log.Count("cannot write saves: disk full"), 1u);
    EXPECT_EQ(store.GetString("progress"), "1 level");
    disk.Free();
    EXPECT_TRUE(store.SetString("progress", "2 levels"));
    EXPECT_EQ(store.GetString("progress"), "2 levels");
}

// A store made by another program (or an old version) in rollback-journal mode.
void MakeRollbackStore(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The table must match the name and columns the store uses, since the store is expected to
    // read this file as its own.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : rows) {
        // Keys and values are pasted between single quotes, so the rows passed in must contain
        // none.
        std::string sql = "INSERT INTO prefs VALUES('" + key + "', '" + value + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

// What a store opened as an unprivileged player shows: its answers, one a line.
std::string OpenAsPlayer(const fs::path& file) {
    // The answers are returned as one string, which the caller searches. Booleans print as 1 or 0,
    // so "open=1" means that Open returned true.
    return Unprivileged::Run([&] {
        LogCapture log;
        engine::Log::SetEchoToStderr(false);
        PreferenceStore store;
        std::string report = "open=" + std::to_string(store.Open(file)) + "\n";
        auto progress = store.Read("progress");
        report += "progress=" + std::string(progress.found() ? "found:" + progress.value
                                             : progress.missing() ? "missing" : "failed") + "\n";
        // One save changes an existing key and the next adds a new one. The callers look for both
        // lines in a row as "save=0\nsave=0\n", so nothing may be reported between them.
        report += "save=" + std::to_string(store.SetString("progress", "overwritten")) + "\n";
        report += "save=" + std::to_string(store.SetString("other", "new")) + "\n";
        report += "problem=" + store.WriteProblem() + "\n";
        for (const std::string& line : log.Lines()) report += "log=" + line + "\n";
        return report;
    });
}

TEST_F(PreferenceStoreTest, AReadOnlyStoreFileIsReadAndKeptWhereItIs) {
    if (const std::string why = Unprivileged::SkipReason({dir_.parent_path()}); !why.empty()) GTEST_SKIP() << why;
    // Both journal modes are covered because SQLite's WAL mode normally relies on companion files
    // beside the database even for reading, while a rollback-journal store can be read without
    // them.
    for (bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL store" : "rollback-journal store");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (wal)
            FillStore(file_, {{"progress", "40 levels"}});
        else
            MakeRollbackStore(file_, {{"progress", "40 levels"}});
        // Taken before the permissions change, so the later comparison shows that the player's
        // attempts altered nothing.
        const std::string before = ReadAll(file_);
        Unprivileged::GiveAway(dir_);
        fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        std::string report = OpenAsPlayer(file_);
        EXPECT_NE(report.find("open=1\n"), std::string::npos) << report;
        EXPECT_NE(report.find("progress=found:40 levels\n"), std::string::npos) << report;
        EXPECT_NE(report.find("save=0\nsave=0\n"), std::string::npos) << report;
        EXPECT_NE(report.find("cannot write saves: the store file is read-only"), std::string::npos) << report;
        EXPECT_EQ(ReadAll(file_), before);
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(PreferenceStoreTest, AStoreFileThePlayerCannotReadIsLeftAloneAndItsKeysAreNotMissing) {
    if (const std::string why = Unprivileged::SkipReason({dir_.parent_path()}); !why.empty()) GTEST_SKIP() << why;
    FillStore(file_, {{"progress", "40 levels"}});
    const std::string before = ReadAll(file_);
    Unprivileged::GiveAway(dir_);
    // No permission bits are left, so the store cannot tell whether the key exists. The right
    // answer is "failed"; "missing" could lead a caller to start afresh over existing progress.
    fs::permissions(file_, fs::perms::none);

    std::string report = OpenAsPlayer(file_);
    EXPECT_NE(report.find("open=1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("progress=failed\n"), std::string::npos) << "a read that failed is no missing key\n" << report;
    EXPECT_NE(report.find("save=0\nsave=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("cannot read or write saves: permission denied"), std::string::npos) << report;
    EXPECT_EQ(ReadAll(file_), before);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferenceStoreTest, AReadErrorIsToldApartFromAMissingKey) {
    // Declared before the store and therefore destroyed after it, so the fault helper outlives the
    // connection it acts on.
    SqliteFaults faults;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    ASSERT_TRUE(store.SetString("progress", "40 levels"));
    // Another connection's commit makes the store read its pages again on the next read.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES('x', 'y')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    // Switched on only now, so that opening, the first save and the other connection's commit all
    // work normally.
    faults.FailReads(true);
    auto progress = store.Read("progress");
    EXPECT_TRUE(progress.failed());
    EXPECT_FALSE(progress.error.empty());
    EXPECT_TRUE(store.Read("never").failed()) << "while reads fail, no key is known to be missing";
    // GetString and HasKey fold a failed read into "no value"; only Read tells the two apart.
    EXPECT_EQ(store.GetString("progress"), std::nullopt);
    EXPECT_FALSE(store.HasKey("progress"));
    EXPECT_TRUE(log.Contains("reading \"progress\" failed"));
    faults.FailReads(false);
    // The failure does not stick: once reads work again, the same open store answers correctly.
    EXPECT_EQ(store.GetString("progress"), "40 levels");
    EXPECT_TRUE(store.Read("never").missing());
}

// ---- A damaged store keeps every record that still reads. ----

std::string ValueOf(int i) { return "value " + std::to_string(i) + " " + std::string(900, 'a' + i % 26); }

// A store of `count` rows of about 1 KB, four to a page; returns its bytes.
std::string StoreOfRows(const fs::path& file, int count) {
    {
        PreferenceStore store;
        EXPECT_TRUE(store.Open(file));
        // Each value names its row and pads with a letter chosen by i % 26. Row 57 is "value 57 "
        // and 900 times 'f' (57 % 26 = 5), so a value that lands under the wrong key is noticed.
        for (int i = 0; i < count; ++i) store.SetString("key" + std::to_string(i), ValueOf(i));
    }
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
}

// The first page (numbered from 1) of b-tree type `type` holding `text`.
size_t PageHolding(const std::string& bytes, char type, const std::string& text) {
    constexpr size_t kPageSize = 4096;
    // The loop index counts from 0 and the result from 1, so a match at offset 8192 has index 2
    // and returns 3. Page 1 is not searched, and 0 is free to mean that nothing was found.
    for (size_t page = 1; page * kPageSize < bytes.size(); ++page) {
        const std::string content = bytes.substr(page * kPageSize, kPageSize);
        // A b-tree page after the first begins with its type byte: 0x0d for a leaf of a table,
        // 0x0a for a leaf of an index. The text must lie wholly on one page to be found.
        if (content[0] == type && content.find(text) != std::string::npos) return page + 1;
    }
    return 0;
}

// Overwrites the first 64 bytes of a page, which include its type byte; byte 0 becomes 0x7f and
// byte 63 becomes 0x40. Page 3 starts at offset 8192. The number must be at least 1, because 0
// would wrap around, so callers check the search result first.
void WreckPage(std::string& bytes, size_t page) {
    constexpr size_t kPageSize = 4096;
    for (size_t i = 0; i < 64; ++i) bytes[(page - 1) * kPageSize + i] = static_cast<char>(0x7f ^ i);
}

TEST_F(PreferenceStoreTest, OneDamagedPageCostsOnlyTheRecordsOnIt) {
    constexpr int kRows = 200;
    std::string bytes = StoreOfRows(dir_ / "healthy.db", kRows);
    const size_t page = PageHolding(bytes, '\x0d', ValueOf(57));
    ASSERT_NE(page, 0u);
    WreckPage(bytes, page);
    WriteAll(file_, bytes);

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(ReadAll(AsideFiles()[0]), bytes) << "the damaged file is kept as it was";

    std::vector<std::string> keys = store.Keys();
    // With about four rows to a page, one wrecked page may cost up to six records here but must
    // cost at least one.
    EXPECT_GE(keys.size(), static_cast<size_t>(kRows - 6));
    EXPECT_LT(keys.size(), static_cast<size_t>(kRows));
    EXPECT_FALSE(store.HasKey("key57"));
    int lost = 0;
    for (int i = 0; i < kRows; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (auto value = store.GetString(key)) {
            EXPECT_EQ(*value, ValueOf(i)) << key;
        } else {
            ++lost;
            // The comma or bracket after the name ends the match, so "key5" is not taken as listed
            // just because "key57" is.
            EXPECT_TRUE(log.Contains(key + ",") || log.Contains(key + ")")) << key << " is named as lost";
        }
    }
    EXPECT_TRUE(log.Contains("copied " + std::to_string(kRows - lost) + " record(s) that still read"));
    EXPECT_TRUE(log.Contains(std::to_string(lost) + " could not be read (")) << "the lost ones are listed";

    // Writes go on in the fresh store, and it is healthy on the next start.
    EXPECT_TRUE(store.SetString("key57", "new"));
    store.Close();
    LogCapture again;
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file_));
    EXPECT_EQ(AsideFiles().size(), 1u);
    // `keys` was read before key57 was written again, so the reopened store must hold exactly one
    // more.
    EXPECT_EQ(reopened.Keys().size(), keys.size() + 1);
}

TEST_F(PreferenceStoreTest, ADamagedKeyIndexCostsNothing) {
    constexpr int kRows = 200;
    std::string bytes = StoreOfRows(dir_ / "healthy.db", kRows);
    // Index pages hold keys but not the values, which stay on table pages. Among 200 rows, "key57"
    // is part of no other key.
    const size_t page = PageHolding(bytes, '\x0a', "key57");
    ASSERT_NE(page, 0u);
    WreckPage(bytes, page);
    WriteAll(file_, bytes);

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    // The file is still replaced, although every record could be copied out of it.
    ASSERT_EQ(AsideFiles().size(), 1u);
    ASSERT_EQ(store.Keys().size(), static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i) EXPECT_EQ(store.GetString("key" + std::to_string(i)), ValueOf(i));
}

// ---- Two processes opening one store at once. ----

TEST_F(PreferenceStoreTest, StartsAtTheSameMomentBothOpenTheStore) {
    // 40 rounds of four processes give 160 starts, as a race need not show up in any single round.
    constexpr int kRounds = 40;
    constexpr int kProcesses = 4;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new path each round makes the children compete to create the store, not only to open
        // it.
        const fs::path file = dir_ / ("race" + std::to_string(round) + ".db");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Each child has to drop its inherited write end; otherwise its own copy would
                // keep the pipe open and the read below would never end.
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1);   // every child starts when the pipe closes
                engine::Log::SetEchoToStderr(false);
                PreferenceStore store;
                // The last condition catches a child that takes another's half-made store for a
                // damaged one and moves it aside.
                bool ok = store.Open(file) && store.CanWrite() &&
                          store.SetString("from" + std::to_string(p), "x") && AsideFilesOf(file).empty();
                // _exit skips the exit handlers and buffered output inherited from the test
                // runner. The store is not destroyed either, so each child ends with it still
                // open.
                _exit(ok ? 0 : 1);
            }
            children.push_back(child);
        }
        close(go[0]);
        // This is the starting signal: with the last write end gone, all the waiting reads return
        // together.
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            // A child killed by a signal counts as a failure, as does one that reports a bad
            // result.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
}

// ---- Values the store cannot take are refused whole. ----

TEST_F(PreferenceStoreTest, AValueOfTwoGibibytesIsRefusedNotCut) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file_));
    ASSERT_TRUE(store.SetString("k", "old"));
    LogCapture log;
    // An int cast would keep five bytes of this.
    const std::string huge((size_t{1} << 31) + 5, 'x');
    EXPECT_FALSE(store.SetString("k", huge));
    // The size limit holds for the key as well as for the value.
    EXPECT_FALSE(store.SetString(huge, "v"));
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_EQ(store.GetString("k"), "old");
    // The oversized key left no row behind, not even a shortened one.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
    EXPECT_TRUE(store.CanWrite()) << "one refused value is no write problem";
}

}  // namespace
