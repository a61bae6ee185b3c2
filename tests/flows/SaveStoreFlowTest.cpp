// The save store as a player meets it, through the real binary: a full disk, a store file that is
// read-only or unreadable, a damaged page, two starts on one data folder, runs cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/io/PreferenceStore.h"
#include "support/GameProcess.h"
#include "support/TextFiles.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {
using test_support::Occurrences;
using test_support::ReadText;

// Lists the entries directly in `dir` whose file name contains ".corrupt-", the mark these tests
// look for on a store set aside as damaged. The iterator throws if `dir` does not exist, so a game
// must have made the folder first. The order of the result is unspecified.
std::vector<fs::path> Aside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    return found;
}

struct SaveStoreFlowTest : ::testing::Test {
    // The process id and the test's name keep tests apart when several test processes run at once.
    // This runs while the fixture is constructed, when gtest has already set the current test.
    fs::path dir = fs::temp_directory_path() / ("tilestack-store-flow-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. The folder is not created
    // here, so a game's first start finds none.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override {
        // With the error code, a removal that fails does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs one game from start to exit. A script goes to its standard input, so the arguments must
    // also hold "--script", "-" for the game to read it.
    static GameProcess::Result Game(std::vector<std::string> args, const std::string& script = "") {
        GameProcess game(std::move(args));
        if (!script.empty()) game.Input(script);
        return game.Run();
    }
    // The game runs as another user only where that user can reach the binary, its content and the folder
    // that holds the data folder.
    std::string UnprivilegedSkip() const {
        // The parent is checked because `dir` itself does not exist yet when a test asks this
        // first.
        return Unprivileged::SkipReason({TILESTACK_BINARY, TILESTACK_TEST_ASSETS, dir.parent_path()});
    }
    // The fixed seed and date keep runs alike whatever the day. The data folder is a parameter
    // because some tests use a subfolder or another disk.
    std::vector<std::string> Headless(const fs::path& data, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--seed", "1", "--date", "2026-12-23", "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};
// The game `pid` holds the folder's lock once its process id is in the lock file. The minute only
// matters when the game never starts.
bool WaitForLockOf(const fs::path& lockFile, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The whole text with its newline is compared, so a half-written id does not count: for
    // process 1234, "123" or "1234" without the line end keeps waiting.
    while (ReadText(lockFile) != std::to_string(pid) + "\n") {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
}  // namespace

// ---- One game per data folder ----

TEST_F(SaveStoreFlowTest, ASecondStartOnTheSameFolderSaysSoAndTheFirstGoesOn) {
    // The script comes through a pipe that is written to further down, which keeps this game alive
    // while the other starts come and go.
    GameProcess first(Headless(dir, {"--script", "-"}));
    first.InputPipe().Start();
    // The first game holds the lock once its process id is in the lock file.
    const auto lockFile = dir / "tilestack.lock";
    // Without this wait the second game could take the lock first, and the two would swap parts.
    ASSERT_TRUE(WaitForLockOf(lockFile, first.pid())) << ReadText(lockFile);

    auto second = Game(Headless(dir, {"--frames", "30"}));
    // A plain start that finds the folder in use ends with 0, while the same start with a script
    // ends with 1.
    EXPECT_EQ(second.code, 0);
    EXPECT_NE(second.err.find("Tilestack is already running"), std::string::npos) << second.err;
    auto scripted = Game(Headless(dir, {"--script", "-"}), "step 1\n");
    EXPECT_EQ(scripted.code, 1) << "a script that never ran did not pass";
    EXPECT_NE(scripted.err.find("did not run"), std::string::npos) << scripted.err;

    // The first game was asked for its window and runs on undisturbed.
    first.WriteInput("step 30\nexpect log Another start of Tilestack asked for this window\n"
                     "expect json /scene \"MainScene\"\n");
    auto result = first.Wait();
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Occurrences(ReadText(dir / "tilestack.log"), "data folder " + dir.string()), 1u)
        << "the second start never touched the folder's log or store";
}

TEST_F(SaveStoreFlowTest, StartsAtTheSameMomentNeverFailOnTheStore) {
    // Who gets the lock depends on timing, hence several rounds. Every round has a new folder, so
    // both games also meet a store that does not exist yet.
    for (int round = 0; round < 8; ++round) {
        const fs::path data = dir / std::to_string(round);
        GameProcess a(Headless(data, {"--frames", "40"})), b(Headless(data, {"--frames", "40"}));
        // Both are started before either is waited for; Run would play them one after the other.
        // The checks hold whichever game wins.
        a.Start();
        b.Start();
        auto ra = a.Wait(), rb = b.Wait();
        EXPECT_EQ(ra.code, 0) << ra.err;
        EXPECT_EQ(rb.code, 0) << rb.err;
        for (const auto& r : {ra, rb}) EXPECT_EQ(r.err.find("database is locked"), std::string::npos) << r.err;
        EXPECT_TRUE(Aside(data).empty());
    }
}

TEST_F(SaveStoreFlowTest, AKilledGameLeavesNoLockBehind) {
    GameProcess first(Headless(dir, {"--script", "-"}));
    first.InputPipe().Start();
    ASSERT_TRUE(WaitForLockOf(dir / "tilestack.lock", first.pid()));
    // SIGKILL cannot be caught, so the game gets no chance to tidy up its lock file. The next
    // start must get the lock all the same.
    kill(first.pid(), SIGKILL);
    // Waits until the killed process is gone, so that the next start does not meet it still
    // holding the lock. Its result is of no interest.
    first.Wait();
    auto next = Game(Headless(dir, {"--frames", "30"}));
    EXPECT_EQ(next.code, 0);
    EXPECT_EQ(next.err.find("already running"), std::string::npos) << next.err;
}

// ---- The store file cannot be written or read ----

TEST_F(SaveStoreFlowTest, AFullDiskKeepsADamagedRecordThatCannotBeBackedUp) {
    SmallDisk disk(8 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const fs::path data = disk.path() / "tilestack";
    // The store has to be created while there is still room on the disk.
    ASSERT_EQ(Game(Headless(data, {"--frames", "30"})).code, 0);
    // A 200 KB settings record, damaged.
    const std::string damaged = "{\"sound\":false,\"music\":false,\"notes\":\"" + std::string(200000, 'n');
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(data / "prefs.sqlite"));
        ASSERT_TRUE(store.SetString("DataSettingSave", damaged));
    }
    // From here a second copy of the 200,000-character text no longer fits, so the game can read
    // the damaged record but not back it up.
    disk.Fill(100 * 1024);

    auto run = Game(Headless(data, {"--script", "-"}), "step 30\nexpect json /scene \"MainScene\"\n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "cannot write saves: disk full"), 1u) << "one line, however many saves fail\n" << run.err;
    EXPECT_NE(run.err.find("could not be kept under DataSettingSave.unreadable"), std::string::npos) << run.err;
    // The comma matters: the failure message checked above also contains "kept under
    // DataSettingSave.unreadable", and without the comma this search would find it.
    EXPECT_EQ(run.err.find("kept under DataSettingSave.unreadable,"), std::string::npos);
    EXPECT_TRUE(Aside(data).empty()) << "a full disk is no damaged store";

    disk.Free();
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(data / "prefs.sqlite"));
    EXPECT_EQ(store.GetString("DataSettingSave"), damaged) << "the only copy was not overwritten";
    // This store lives to the end of the test, so it is closed by hand before the game opens the
    // same file.
    store.Close();
    // With room again, the next start keeps the text aside and starts the settings afresh.
    auto later = Game(Headless(data, {"--script", "-"}),
                      "step 30\nexpect json /stores/DataSettingSave/sound true\nexpect log kept under DataSettingSave.unreadable\n");
    // The damaged text began with sound off, so the script's check for sound on shows that the
    // settings did start afresh.
    EXPECT_EQ(later.code, 0) << later.err;
}

TEST_F(SaveStoreFlowTest, AReadOnlyStoreFileIsPlayedFromWithoutSaving) {
    // File modes do not hold root back, so the game has to run as an ordinary user for a read-only
    // file to mean anything.
    if (const std::string why = UnprivilegedSkip(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Game(Headless(dir, {"--frames", "30"})).code, 0);
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
        // Sound off differs from a fresh start's setting, so reading it back in the script proves
        // that the game played from this record.
        ASSERT_TRUE(store.SetString("DataSettingSave", "{\"sound\":false,\"music\":true}"));
    }
    Unprivileged::GiveAway(dir);
    // The file alone loses its write permission; the folder's mode stays as it was. The next test
    // does the reverse, and the game words its message differently for the two.
    fs::permissions(dir / "prefs.sqlite", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadText(dir / "prefs.sqlite");

    GameProcess game(Headless(dir, {"--script", "-"}));
    auto run = game.Unprivileged()
                   .Input("step 30\nexpect json /scene \"MainScene\"\nexpect json /stores/DataSettingSave/sound false\n")
                   .Run();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "cannot write saves: the store file is read-only"), 1u) << run.err;
    EXPECT_EQ(ReadText(dir / "prefs.sqlite"), before);
    EXPECT_TRUE(Aside(dir).empty());
}

TEST_F(SaveStoreFlowTest, AReadOnlyDataFolderIsPlayedFromWithoutSaving) {
    if (const std::string why = UnprivilegedSkip(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Game(Headless(dir, {"--frames", "30"})).code, 0);
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
        ASSERT_TRUE(store.SetString("DataSettingSave", "{\"sound\":false,\"music\":true}"));
    }
    Unprivileged::GiveAway(dir);
    // Read and execute for everyone, write for no one. Execute is needed to reach the files
    // inside. SQLite creates its journal beside the database, so saving fails although the store
    // file's own mode is untouched.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string before = ReadText(dir / "prefs.sqlite");

    GameProcess game(Headless(dir, {"--script", "-"}));
    auto run = game.Unprivileged()
                   .Input("step 30\nexpect json /scene \"MainScene\"\nexpect json /stores/DataSettingSave/sound false\n")
                   .Run();
    // Deleting files takes write permission on their folder, so it is given back before the checks
    // and TearDown.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "cannot write saves: the data folder is read-only"), 1u) << run.err;
    EXPECT_EQ(ReadText(dir / "prefs.sqlite"), before);
    EXPECT_TRUE(Aside(dir).empty());
}

TEST_F(SaveStoreFlowTest, AStoreFileThePlayerCannotReadIsLeftAsItIs) {
    if (const std::string why = UnprivilegedSkip(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(Game(Headless(dir, {"--frames", "30"})).code, 0);
    Unprivileged::GiveAway(dir);
    fs::permissions(dir / "prefs.sqlite", fs::perms::none);
    const std::string before = ReadText(dir / "prefs.sqlite");

    GameProcess game(Headless(dir, {"--script", "-"}));
    auto run = game.Unprivileged().Input("step 30\nexpect json /scene \"MainScene\"\n").Run();
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "cannot read or write saves: permission denied"), 1u) << run.err;
    EXPECT_EQ(ReadText(dir / "prefs.sqlite"), before);
    EXPECT_TRUE(Aside(dir).empty());
    // The player's records are all there for the next start that can read them.
    fs::permissions(dir / "prefs.sqlite", fs::perms::owner_read | fs::perms::owner_write);
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
    EXPECT_TRUE(store.HasKey("DataSettingSave"));
    // A missing permission is not damage: this key would mean the game had taken the record for
    // broken text.
    EXPECT_FALSE(store.HasKey("DataSettingSave.unreadable"));
}

// ---- A damaged store ----

TEST_F(SaveStoreFlowTest, OneDamagedPageCostsThePlayerOnlyTheRecordsOnIt) {
    ASSERT_EQ(Game(Headless(dir, {"--frames", "30"})).code, 0);
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(dir / "prefs.sqlite"));
        // Twenty modes of sixty levels as the game stores them, the first level finished: about 50 KB.
        std::string progress = "[";
        // Mode 1, level 1 alone gets state 2, which the script later looks up at /0/levels/0. The
        // record is far larger than one page, so it spreads over many.
        for (int m = 1; m <= 20; ++m) {
            progress += std::string(m > 1 ? "," : "") + "{\"id\":" + std::to_string(m) + ",\"gameModeName\":\"M" +
                        std::to_string(m) + "\",\"gameToUnLock\":0,\"isLock\":false,\"levels\":[";
            for (int l = 1; l <= 60; ++l)
                progress += std::string(l > 1 ? "," : "") + "{\"id\":" + std::to_string(l) +
                            ",\"levelState\":" + (m == 1 && l == 1 ? "2" : "1") + "}";
            progress += "],\"levelNum\":60}";
        }
        ASSERT_TRUE(store.SetString("NormalDataGameModeSaveName", progress + "]"));
        // At a little over 900 bytes, about four of these rows fit a 4096-byte page, so one
        // wrecked page loses a few fillers and leaves the rest.
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(store.SetString("filler" + std::to_string(i), "filler " + std::to_string(i) + std::string(900, 'f')));
    }
    std::string bytes = ReadText(dir / "prefs.sqlite");
    constexpr size_t kPage = 4096;
    size_t wrecked = 0;
    // Starts at the second page, because the first holds the SQLite file header and the schema.
    // Without them the file would not be recognised as a database at all.
    for (size_t at = kPage; at + kPage <= bytes.size(); at += kPage) {
        const std::string page = bytes.substr(at, kPage);
        // In SQLite's format a first byte of 0x0d marks a table's leaf page. The space in "filler
        // 57" matches the stored value and not the key "filler57".
        if (page[0] == '\x0d' && page.find("filler 57") != std::string::npos) {
            // Overwrites the start of the page, where its header lies. The first byte becomes
            // 0x7f, which is no valid page type.
            for (size_t i = 0; i < 64; ++i) bytes[at + i] = static_cast<char>(0x7f ^ i);
            // SQLite counts pages from 1: offset 8192 gives 8192 / 4096 + 1 = 3. Zero is therefore
            // free to mean that no page matched.
            wrecked = at / kPage + 1;
        }
    }
    ASSERT_NE(wrecked, 0u);
    // The temporary stream is flushed and closed at the end of this statement, before the game
    // opens the file.
    std::ofstream(dir / "prefs.sqlite", std::ios::binary | std::ios::trunc) << bytes;

    auto run = Game(Headless(dir, {"--script", "-"}),
                    "step 30\nexpect json /stores/NormalDataGameModeSaveName/0/levels/0/levelState 2\n"
                    "expect json /stores/filler99 \"filler 99" + std::string(900, 'f') + "\"\n"
                    "expect log could not be read (filler\n");
    EXPECT_EQ(run.code, 0) << run.err;
    // An assertion that stops the test, because the next line takes the first element.
    ASSERT_EQ(Aside(dir).size(), 1u);
    EXPECT_EQ(ReadText(Aside(dir)[0]), bytes) << "the damaged file is kept as it was";
}

// ---- Scripts that did not run to their end ----

TEST_F(SaveStoreFlowTest, ARunCutShortByFramesFailsAndSaysWhere) {
    auto run = Game(Headless(dir, {"--frames", "50", "--script", "-"}), "step 100\nexpect json /scene \"Nope\"\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("stdin:1: the script was cut short (--frames 50) before it finished"), std::string::npos)
        << run.err;
    // Ten steps fit into the 50 frames, so the same limit does no harm to a script that finishes.
    EXPECT_EQ(Game(Headless(dir, {"--frames", "50", "--script", "-"}), "step 10\n").code, 0);
}

TEST_F(SaveStoreFlowTest, AScriptThatCannotBeReadIsAnError) {
    fs::create_directories(dir / "a-folder");
    auto folder = Game(Headless(dir, {"--script", (dir / "a-folder").string()}));
    // A script that cannot be read gives 2, apart from the 1 of a script that was cut short.
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.err.find("cannot read script " + (dir / "a-folder").string() + ": it is a folder"),
              std::string::npos) << folder.err;
    auto missing = Game(Headless(dir, {"--script", (dir / "absent").string()}));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
}
