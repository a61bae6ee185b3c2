// What lies in the data folder cannot harm the game: reads take bounded regular files only, writes never
// follow a planted link, and what the game makes is the player's alone whatever the umask.
#include "engine/core/DataFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::DataFile;
namespace fs = std::filesystem;

namespace {
// Gives each test an empty folder of its own, so tests can use fixed file names without meeting
// each other's leftovers.
struct DataFileTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tilestack-datafile-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string itself, so dir can be taken
        // from pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // also proves that the file exists.
    static std::string Contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // lstat looks at the entry itself, not at what a link points to. The mask drops the file type
    // and keeps the permission bits; info starts zeroed, so a missing file gives 0.
    static mode_t Mode(const fs::path& file) {
        struct stat info {};
        ::lstat(file.c_str(), &info);
        return info.st_mode & 07777;
    }
};

// Sets the umask for one scope.
struct Umask {
    // The process's earlier mask, which umask() returns while setting the new one. The destructor
    // restores it even when a failed ASSERT leaves the test early.
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};
}  // namespace

TEST_F(DataFileTest, ReadsOnlyBoundedRegularFiles) {
    std::ofstream(dir / "small") << "{\"x\":1}";
    std::ofstream(dir / "limit") << std::string(DataFile::kMaxReadBytes, 'a');
    std::ofstream(dir / "over") << std::string(DataFile::kMaxReadBytes + 1, 'a');
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "small", dir / "link-to-small");
    fs::create_symlink("loop", dir / "loop");   // a link to itself: a read follows links, so it is a loop
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);   // nobody writes: a blocking open would hang
    struct Case {
        const char* name;
        DataFile::Read expected;
        size_t size;
        const char* why;
    };
    for (const Case& c : {Case{"small", DataFile::Read::kRead, 7, ""},
                          Case{"limit", DataFile::Read::kRead, DataFile::kMaxReadBytes, ""},
                          Case{"link-to-small", DataFile::Read::kRead, 7, ""},
                          Case{"missing", DataFile::Read::kMissing, 0, ""},
                          Case{"over", DataFile::Read::kRefused, 0, "it is larger than 1048576 bytes"},
                          Case{"zero", DataFile::Read::kRefused, 0, "it is not a regular file"},
                          Case{"fifo", DataFile::Read::kRefused, 0, "it is not a regular file"},
                          Case{"folder", DataFile::Read::kRefused, 0, "it is not a regular file"},
                          Case{"loop", DataFile::Read::kRefused, 0, "it cannot be opened: Too many levels of symbolic links"}}) {
        std::string text = "left over", why;
        EXPECT_EQ(DataFile::ReadAll(dir / c.name, text, &why), c.expected) << c.name;
        EXPECT_EQ(text.size(), c.size) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST_F(DataFileTest, WritesRefuseAPlantedLinkAndLeaveItsTargetAlone) {
    const fs::path target = dir / "elsewhere";
    std::ofstream(target) << "theirs";
    fs::create_symlink(target, dir / "appended");
    fs::create_symlink(target, dir / "replaced");
    fs::create_symlink(target, dir / "staged");
    fs::create_symlink(target, dir / "staged.tmp");   // the file a replacement is written into first
    std::string why;
    EXPECT_FALSE(DataFile::Append(dir / "appended", "mine\n", &why));
    EXPECT_EQ(why, "it is a symbolic link");
    EXPECT_FALSE(DataFile::Replace(dir / "staged", "mine\n", &why));
    EXPECT_EQ(why, "it is a symbolic link");
    // If the link were followed, O_TRUNC would empty the target at the open itself, before a byte
    // is written; the contents check that follows would show it.
    EXPECT_EQ(DataFile::OpenForWriting(dir / "replaced", O_TRUNC, &why), -1);
    EXPECT_EQ(Contents(target), "theirs");
    EXPECT_TRUE(fs::is_symlink(dir / "staged"));

    // A link in place of the final name is replaced, not followed: the rename puts a file there.
    EXPECT_TRUE(DataFile::Replace(dir / "replaced", "mine\n", &why)) << why;
    EXPECT_FALSE(fs::is_symlink(dir / "replaced"));
    EXPECT_EQ(Contents(dir / "replaced"), "mine\n");
    EXPECT_EQ(Contents(target), "theirs");
}

TEST_F(DataFileTest, WhatTheGameMakesIsThePlayersAloneWhateverTheUmask) {
    // Mask 0 removes nothing, so a careless mode would stay open to others. Mask 0277 removes too
    // much: a file asked for as 0600 would become 0400, and a folder asked for as 0700 would
    // become 0500, in which an ordinary user cannot make the next folder.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        Umask umask(mask);
        const fs::path folder = dir / ("mask" + std::to_string(mask)) / "data" / "device";
        ASSERT_TRUE(DataFile::MakeFolder(folder));
        EXPECT_EQ(Mode(folder), 0700u) << mask;
        EXPECT_EQ(Mode(folder.parent_path()), 0700u) << mask;
        ASSERT_TRUE(DataFile::Append(folder / "log", "a line\n"));
        // The second append opens a file that exists by now and must add to it, not start it
        // again.
        ASSERT_TRUE(DataFile::Append(folder / "log", "another\n"));
        EXPECT_EQ(Contents(folder / "log"), "a line\nanother\n");
        EXPECT_EQ(Mode(folder / "log"), 0600u) << mask;
        ASSERT_TRUE(DataFile::Replace(folder / "record", "{}"));
        EXPECT_EQ(Mode(folder / "record"), 0600u) << mask;
        // The staging file has been renamed to the final name, so nothing is left under its own.
        EXPECT_FALSE(fs::exists(folder / "record.tmp"));
    }
    // A folder that was there already is the player's business.
    fs::create_directory(dir / "theirs");
    // Setting permissions explicitly is not subject to the umask, so the folder has exactly 0755
    // before MakeFolder sees it.
    fs::permissions(dir / "theirs", fs::perms(0755));
    ASSERT_TRUE(DataFile::MakeFolder(dir / "theirs"));
    EXPECT_EQ(Mode(dir / "theirs"), 0755u);
}
