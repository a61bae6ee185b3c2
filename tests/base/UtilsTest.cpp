/*
 * Checks the Utils helpers: number and text parsing, time and hash formatting, shuffling, file
 * writing and deleting, the installed package list and picture loading. The tests share no
 * fixture, so those that touch files make their own data folder or small disk. The random
 * generator, the package list and its source outlive a single call, which is why tests seed, clear
 * or replace them before relying on them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "platform/InstalledApps.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

// The whole text must be a number that fits an int, apart from a sign and spaces around it;
// anything else gives the default. 2147483648 is one past the largest int, so it gives 9.
TEST(UtilsTest, ParserInt) {
    struct Case { const char* text; int def; int want; };
    for (const Case& c : std::vector<Case>{{"12", 5, 12}, {"x", 5, 5}, {"", 5, 5}, {" 7 ", 0, 7}, {"-3", 0, -3},
                                           {"+4", 0, 4}, {"2147483647", 0, 2147483647}, {"2147483648", 9, 9},
                                           {"1.5", 9, 9}, {"12a", 9, 9}, {"-", 9, 9}})
        EXPECT_EQ(Utils::ParserInt(c.text, c.def), c.want) << '"' << c.text << '"';
}

TEST(UtilsTest, SplitStrKeepsEmptyPiecesAndGivesNothingForEmptyText) {
    EXPECT_EQ(Utils::SplitStr("24,,72"), (std::vector<std::string>{"24", "", "72"}));
    EXPECT_EQ(Utils::SplitStr(","), (std::vector<std::string>{"", ""}));
    // Empty text gives an optional without a value, not a list of one empty piece, so a caller has
    // to test the result before using it.
    EXPECT_FALSE(Utils::SplitStr("").has_value());
}

TEST(UtilsTest, FormatTimeAndMd5) {
    EXPECT_EQ(Utils::FormatTime(75), "01:15");
    EXPECT_EQ(Utils::FormatTime(3600), "60:00");
    EXPECT_EQ(Utils::FormatTime(5), "00:05");
    // Minutes and seconds are both signed, because integer division and remainder round toward
    // zero: -75 splits into -1 and -15, and -5 into 0 and -5, which loses the sign of the minutes.
    EXPECT_EQ(Utils::FormatTime(-75), "-01:-15");
    EXPECT_EQ(Utils::FormatTime(-5), "00:-05");
    EXPECT_EQ(Utils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utils::Md5Sum("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(UtilsTest, ShuffleIsAPermutationRepeatableBySeed) {
    auto run = [](std::uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        Utils::Shuffle(v);
        return v;
    };
    auto a = run(42), b = run(42);
    EXPECT_EQ(a, b);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Holds for this seed, not for any: a shuffle may leave the order as it was, once in 10! =
    // 3628800 orders. A changed Shuffle or generator could need another seed.
    EXPECT_NE(a, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UtilsTest, FilesAreCreatedWithTheirFolderAndReplaced) {
    TestEnvironment env;
    std::string path = env.dataDir().string() + "/cache/sub/file.bin";
    EXPECT_TRUE(Utils::CreateFile(path, {1, 2, 3}));
    EXPECT_TRUE(Utils::isFileExists(path));
    EXPECT_TRUE(Utils::CreateFile(path, {9}));
    // One byte proves a full replacement: appending would give 4, and writing over the start of
    // the old file would leave 3.
    EXPECT_EQ(std::filesystem::file_size(path), 1u);
    EXPECT_TRUE(Utils::DeleteFile(path));
    EXPECT_FALSE(Utils::isFileExists(path));
    EXPECT_TRUE(Utils::DeleteFile(path));   // a missing file is fine
    // Nothing is left beside it: the temporary file was renamed, not copied.
    EXPECT_TRUE(std::filesystem::is_empty(env.dataDir() / "cache/sub"));
}

TEST(UtilsTest, FilesStayInsideTheFolderTheyAreWrittenUnder) {
    TestEnvironment env;
    const auto data = env.dataDir();
    // A sibling of the data folder, so that a path with ".." can reach it. It is not part of the
    // data folder, so the test removes it at the end.
    const auto outside = data.parent_path() / ("outside-" + data.filename().string());
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "victim") << "kept";
    std::filesystem::create_directories(data / "cache");
    std::filesystem::create_symlink(outside, data / "cache" / "link");
    std::filesystem::create_symlink(outside / "victim", data / "cache" / "victim-link");

    engine::LogCapture log;
    // The ways out, in order: a plain outside path, "..", a linked folder on the way, a link as
    // the file itself, a path with no file name, and a system folder. The path has to be judged by
    // where it leads, since several of these begin with the data folder's own name.
    for (const std::string& path : {(outside / "new").string(), data.string() + "/../" + outside.filename().string() + "/new",
                                    (data / "cache/link/new").string(), (data / "cache/victim-link").string(),
                                    data.string() + "/", std::string("/etc/tilestack-test")}) {
        EXPECT_FALSE(Utils::CreateFile(path, {1})) << path;
    }
    EXPECT_TRUE(log.Contains("CreateFile refused"));
    EXPECT_FALSE(std::filesystem::exists(outside / "new"));
    for (const std::string& path : {(outside / "victim").string(), (data / "cache/link/victim").string(),
                                    data.string() + "/../" + outside.filename().string() + "/victim"})
        EXPECT_FALSE(Utils::DeleteFile(path)) << path;
    EXPECT_TRUE(log.Contains("DeleteFile refused"));
    EXPECT_TRUE(std::filesystem::exists(outside / "victim"));
    // A link inside the folder is deleted as a link; what it points to stays.
    EXPECT_TRUE(Utils::DeleteFile((data / "cache/victim-link").string()));
    EXPECT_TRUE(std::filesystem::exists(outside / "victim"));
    // symlink_status looks at the link itself and does not follow it, so a link left behind would
    // be found whatever became of its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data / "cache/victim-link")));
    // Another folder can be named to write under.
    EXPECT_TRUE(Utils::CreateFile((outside / "sub/new").string(), {7}, outside.string()));
    EXPECT_TRUE(Utils::DeleteFile((outside / "sub/new").string(), outside.string()));
    std::filesystem::remove_all(outside);
}

TEST(UtilsTest, AFileThatCannotBeWrittenWholeIsReportedAndLeavesNothing) {
    SmallDisk disk(1 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const auto folder = disk.path() / "cache";
    ASSERT_TRUE(Utils::CreateFile((folder / "old.bin").string(), {1, 2, 3}, disk.path().string()));
    disk.Fill();
    engine::LogCapture log;
    // The 200000 bytes cannot fit on the filled disk. The old 3 bytes can only survive if the new
    // content is written beside them first and takes the name once it is complete.
    EXPECT_FALSE(Utils::CreateFile((folder / "old.bin").string(), std::vector<unsigned char>(200000, 9),
                                   disk.path().string()));
    EXPECT_TRUE(log.Contains("CreateFile could not write"));
    EXPECT_EQ(std::filesystem::file_size(folder / "old.bin"), 3u) << "the old file is whole";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no part file is left";
}

TEST(UtilsTest, InstalledPackagesAreOnlyKnownAfterFetching) {
    platform::InstalledApps::SetCurrent(std::make_unique<platform::ListedInstalledApps>(std::vector<std::string>{"a.b"}));
    // The list is static and may hold what an earlier test fetched. With it empty, the next check
    // shows that a lookup reads the fetched list and does not ask the source.
    Utils::allInstalledPackages.clear();
    EXPECT_FALSE(Utils::IsPackageInstalled("a.b"));
    Utils::GetAllPackages();
    EXPECT_TRUE(Utils::IsPackageInstalled("a.b"));
    EXPECT_FALSE(Utils::IsPackageInstalled("c.d"));
    platform::InstalledApps::SetCurrent(nullptr);   // the desktop answers an empty list
    // Fetching replaces the list and does not add to it, so "a.b" from the earlier fetch is gone
    // afterwards.
    EXPECT_TRUE(Utils::GetAllPackages().empty());
    EXPECT_FALSE(Utils::IsPackageInstalled("a.b"));
}

TEST(UtilsTest, SetTextureShowsALocalPictureAndLeavesTheImageOnFailure) {
    TestEnvironment env;
    std::string file = (env.dataDir() / "pic.png").string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFFFF0000);
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ofstream(env.dataDir() / "junk.png") << "not a picture";

    struct Case { std::string address; std::string fetched; bool shows; };
    for (const Case& c : std::vector<Case>{{file, "file:///" + file, true},        // "/x" gives four slashes
                                           {"file:///" + file, "file:///" + file, true},
                                           {(env.dataDir() / "missing.png").string(), "", false},
                                           {(env.dataDir() / "junk.png").string(), "", false}}) {
        // A new image without a sprite and a new log for each case, so neither a picture nor a
        // line from the case before can count for this one.
        auto* image = engine::ui::MakeImage(nullptr, "Pic", nullptr, engine::ui::Box::Center(0, 0, 10, 10));
        engine::LogCapture log;
        Utils::SetTexture(image, c.address);
        // The picture is read on a worker thread; its log line says it is back.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Frames are stepped while waiting, so the engine can take over the worker's result; the
        // deadline keeps a lost result from hanging the test.
        while (!log.Contains("SetTexture ") && std::chrono::steady_clock::now() < deadline) {
            env.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(image->sprite != nullptr, c.shows) << c.address;
        if (c.shows) {
            EXPECT_EQ(image->sprite->texture()->width(), 6);
            EXPECT_TRUE(log.Contains("SetTexture " + c.fetched + " error = ")) << c.fetched;
        }
    }
}
