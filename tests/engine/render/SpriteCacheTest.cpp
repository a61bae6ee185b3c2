/*
 * Writes small PNGs and their side tables to disk and reads them back through SpriteCache,
 * checking which sprites come out, what they share and what is logged. The fixture points
 * Resources at a folder under its own TestEnvironment, so paths given to the cache are relative to
 * that folder's Resources directory. Tests put their files in place before looking them up, and
 * create a LogCapture before the lookups whose messages they check.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteCache.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// An assets folder of its own with small pictures made here.
struct SpriteCacheTest : ::testing::Test {
    TestEnvironment env;
    std::filesystem::path root = env.dataDir() / "assets";
    void SetUp() override { Resources::SetRoot(root); }
    // Takes the path without its extension and adds .png. The ASSERT inside ends only this helper,
    // so a failed save marks the test failed but lets it run on.
    void Picture(const std::string& path, int w, int h) {
        auto file = root / "Resources" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF336699);
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    void File(const std::string& path, const std::string& text) {
        auto file = root / "Resources" / path;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the next lookup reads it.
        std::ofstream(file) << text;
    }
};
}  // namespace

TEST_F(SpriteCacheTest, PicturesLoadOnceAndAreShared) {
    Picture("UI/btn_green", 40, 20);
    auto a = SpriteCache::Get("UI/btn_green");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SpriteCache::Get("UI/btn_green.png"), a);
    EXPECT_EQ(a->NativeSize(), (Vec2{20, 10}));   // two pixels per design unit
    EXPECT_TRUE(a->border().IsZero());

    LogCapture log;
    EXPECT_EQ(SpriteCache::Get("UI/missing"), nullptr);
    EXPECT_EQ(SpriteCache::Get("UI/missing"), nullptr);
    // Two misses, one line: a picture asked for again and again does not fill the log, while
    // TryGet below reports nothing at all.
    EXPECT_EQ(log.Count("UI/missing"), 1u);
    EXPECT_EQ(SpriteCache::TryGet("UI/also_missing"), nullptr);
    EXPECT_EQ(log.Count("also_missing"), 0u);
    EXPECT_EQ(SpriteCache::Get("../outside"), nullptr);
}

TEST_F(SpriteCacheTest, SetsKeepTheirStoredOrder) {
    for (const char* name : {"b_2", "a_1", "c_3"}) Picture(std::string("mj01/") + name, 8, 8);
    // The order c, a, b is neither alphabetical nor the one the files were made in, so it can only
    // come from the index. Of its five lines the empty one is passed over and lost, which has no
    // picture, is logged, leaving three sprites.
    File("mj01/index.txt", "c_3\n\na_1\nlost\nb_2\n");
    LogCapture log;
    auto set = SpriteCache::GetSet("mj01");
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0]->name(), "c_3");
    EXPECT_EQ(set[1]->name(), "a_1");
    EXPECT_EQ(set[2]->name(), "b_2");
    EXPECT_TRUE(log.Contains("mj01/lost"));
    EXPECT_EQ(SpriteCache::Get("mj01/a_1"), set[1]);
    EXPECT_TRUE(SpriteCache::GetSet("mj09").empty());
}

TEST_F(SpriteCacheTest, StretchBordersComeFromTheFoldersTable) {
    Picture("UI/panel", 64, 64);
    Picture("UI/bad_entry", 64, 64);
    // Four numbers fill SpriteBorder in its field order. The two-number entry costs only its own
    // picture the border; panel, from the same table, keeps its values.
    File("UI/ninepatch.json", R"({"panel": [10, 12, 14, 16], "bad_entry": [1, 2]})");
    LogCapture log;
    EXPECT_EQ(SpriteCache::Get("UI/panel")->border(), (SpriteBorder{10, 12, 14, 16}));
    EXPECT_TRUE(SpriteCache::Get("UI/bad_entry")->border().IsZero());
    EXPECT_TRUE(log.Contains("bad_entry"));

    Picture("Broken/frame", 64, 64);
    File("Broken/ninepatch.json", "{ not json");
    auto frame = SpriteCache::Get("Broken/frame");
    ASSERT_NE(frame, nullptr);   // the picture still shows, without borders
    EXPECT_TRUE(frame->border().IsZero());
    EXPECT_TRUE(log.Contains("Broken/ninepatch.json"));

    // Widths are checked as numbers before they become floats: none turns into infinity or wraps.
    for (const char* name : {"huge", "negative", "wide", "text", "unsigned"}) Picture(std::string("Range/") + name, 64, 64);
    Picture("Range/fits", 64, 64);
    // 1e300 is beyond a float's range, and 18446744073709551615 would become -1 as a signed 64-bit
    // number. 16385 is one past the limit and 16384 exactly on it, so the upper bound is
    // inclusive; fractions such as 0.5 are allowed.
    File("Range/ninepatch.json", R"({"huge": [1e300, 0, 0, 0], "negative": [0, -1, 0, 0], "wide": [0, 0, 16385, 0],)"
                                 R"("text": ["1", 2, 3, 4], "unsigned": [18446744073709551615, 0, 0, 0],)"
                                 R"("fits": [16384, 0.5, 0, 2]})");
    for (const char* name : {"huge", "negative", "wide", "text", "unsigned"}) {
        EXPECT_TRUE(SpriteCache::Get(std::string("Range/") + name)->border().IsZero()) << name;
        EXPECT_TRUE(log.Contains(std::string("\"") + name + "\" needs four border widths of 0 to 16384 pixels")) << name;
    }
    EXPECT_EQ(SpriteCache::Get("Range/fits")->border(), (SpriteBorder{16384, 0.5f, 0, 2}));

    File("UI/corrupt.png", "not a picture");
    EXPECT_EQ(SpriteCache::Get("UI/corrupt"), nullptr);
    EXPECT_TRUE(log.Contains("corrupt"));
}

// A set's face stored as the rectangle that differs from its blank tile (pieces.json): loaded as the
// whole picture, pixel for pixel, and sharing the blank's own sprite; an entry that cannot be used
// gives no picture and a log line, never the piece alone passed off as the tile.
TEST_F(SpriteCacheTest, AFaceStoredAsAPieceOverTheBlankTileIsTheWholePicture) {
    auto save = [&](const std::string& path, SDL_Surface* s) {
        auto file = root / "Resources" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
    };
    auto pixel = [](SDL_Surface* s, int x, int y) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; };
    // Gives each pixel of the blank its own colour, so a shift by one row or column would show:
    // (2, 3) is 0xFF001215, from 2 * 9 = 0x12 and 3 * 7 = 0x15.
    auto blankAt = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 9 << 8) | static_cast<std::uint32_t>(y * 7); };
    SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 30, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) static_cast<std::uint32_t*>(blank->pixels)[y * (blank->pitch / 4) + x] = blankAt(x, y);
    save("mj01/blank", blank);
    SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormat(0, 6, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    // Half transparent, which tells replacing from blending: the piece has to replace the blank's
    // pixels, and blending over them would give another colour and an opaque result.
    SDL_FillRect(piece, nullptr, 0x80CC2211);
    save("mj01/face", piece);
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 29, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    save("mj01/wide", wide);
    save("mj01/orphan", SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    // Each entry names the picture beneath and the x, y of the piece's top left corner: the 6 x 5
    // face at 20, 33 covers columns 20 to 25 and rows 33 to 37.
    File("mj01/pieces.json", R"({"face": ["blank", 20, 33], "wide": ["blank", 2, 0], "orphan": ["gone", 0, 0]})");
    File("mj01/index.txt", "face\nblank\n");

    auto set = SpriteCache::GetSet("mj01");
    ASSERT_EQ(set.size(), 2u);
    const auto& face = set[0]->texture();
    EXPECT_EQ(face->width(), 30);
    EXPECT_EQ(face->height(), 40);
    EXPECT_FALSE(face->decoded()) << "put together when first drawn";
    SDL_Surface* whole = face->Level(0);
    ASSERT_NE(whole, nullptr);
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inPiece = x >= 20 && x < 26 && y >= 33 && y < 38;
            wrong += pixel(whole, x, y) != (inPiece ? 0x80CC2211u : blankAt(x, y));
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(face->opaque());
    EXPECT_EQ(set[1], SpriteCache::Get("mj01/blank")) << "the blank tile is loaded once";

    LogCapture log;
    EXPECT_EQ(SpriteCache::Get("mj01/wide"), nullptr);   // 2 + 29 columns do not fit in 30
    EXPECT_TRUE(log.Contains("does not fit inside blank"));
    EXPECT_EQ(SpriteCache::Get("mj01/orphan"), nullptr);
    EXPECT_TRUE(log.Contains("the picture under 'mj01/orphan' (gone) is missing"));
}
