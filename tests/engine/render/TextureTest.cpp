// File pictures: decoded when their pixels are first needed, given back, and decoded again.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <webp/encode.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// Gives the raw 32-bit pixel, so it holds for four-byte formats only; rows are pitch bytes apart,
// which padding can make more than width * 4.
std::uint32_t At(SDL_Surface* s, int x, int y) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }

struct TextureTest : ::testing::Test {
    TestEnvironment env;
    // Frees the surface after writing it, so callers must not use it again. EXPECT is used because
    // ASSERT would need a function returning void.
    std::filesystem::path Save(const std::string& name, SDL_Surface* s) {
        auto file = env.dataDir() / (name + ".png");
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
        return file;
    }
};
}  // namespace

TEST_F(TextureTest, AFilePictureIsDecodedWhenUsedAndReadAgainAfterItsRelease) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0x80336699);
    SDL_Rect corner{0, 0, 5, 5};
    SDL_FillRect(s, &corner, 0xFFCC0000);
    auto file = Save("translucent", s);
    // DecodedSourceBytes counts across textures, so the exact 30 * 20 * 4 = 2400 below holds only
    // when earlier decodes are gone.
    Texture::ReleaseSources(false);   // nothing left over from other tests
    auto texture = Texture::Load(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 30);
    EXPECT_EQ(texture->height(), 20);
    EXPECT_FALSE(texture->decoded());

    ASSERT_NE(texture->Level(0), nullptr);
    EXPECT_EQ(At(texture->Level(0), 2, 2), 0xFFCC0000u);
    EXPECT_FALSE(texture->opaque());
    EXPECT_EQ(Texture::DecodedSourceBytes(), 30u * 20 * 4);
    // Asked for since the last release: kept by an idle release, dropped by the next one.
    texture->Level(1);
    EXPECT_EQ(Texture::ReleaseSources(), 0u);
    EXPECT_TRUE(texture->decoded());
    EXPECT_GT(Texture::ReleaseSources(), 30u * 20 * 4);   // with its halved copy
    EXPECT_FALSE(texture->decoded());
    EXPECT_EQ(At(texture->Level(0), 20, 10), 0x80336699u);
    // Level was called just above, so an idle release would have kept these pixels; false drops
    // recently used ones too.
    EXPECT_GT(Texture::ReleaseSources(false), 0u);
    EXPECT_EQ(Texture::DecodedSourceBytes(), 0u);
}

TEST_F(TextureTest, AnOpaqueFileIsKnownFromItsHeaderAndABrokenOneFailsWhenDrawn) {
    // RGB24 has no alpha channel and is saved without one, so opaque() can answer while the pixels
    // are still undecoded.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    auto texture = Texture::Load(Save("opaque", rgb));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->opaque());
    EXPECT_FALSE(texture->decoded());

    // A file whose header reads well but whose pixels are cut off.
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(big, nullptr, 0x80FFFFFF);
    auto file = Save("cut", big);
    // A PNG's signature and IHDR chunk take 8 + 25 = 33 bytes, so 60 bytes keep the size readable
    // but not the whole pixel data. Load therefore succeeds and the failure appears at Level.
    std::filesystem::resize_file(file, 60);
    LogCapture log;
    auto cut = Texture::Load(file);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 64);
    EXPECT_EQ(cut->Level(0), nullptr);
    EXPECT_TRUE(log.Contains("cannot decode picture " + file.string()));
    EXPECT_EQ(cut->Level(0), nullptr);   // not tried again
}

// Lossless WebP, as the large pictures are shipped: known from its header before decoding (size, and
// opacity when alpha is unused), and decoded to exactly the pixels the same picture has as a PNG, the
// colour under transparent pixels included.
TEST_F(TextureTest, ALosslessWebpIsReadLikeThePngOfTheSamePixels) {
    struct Case {
        const char* name;
        int width, height;
        bool alpha;
    };
    for (const Case& c : {Case{"tile", 372, 500, true}, Case{"odd", 301, 17, true}, Case{"flat", 16, 9, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
                p[0] = static_cast<std::uint8_t>(x * 7);
                p[1] = static_cast<std::uint8_t>(y * 3);
                p[2] = static_cast<std::uint8_t>(x ^ y);
                // Every third diagonal is fully transparent over a varying colour: at (3, 0) alpha
                // is 0 with red 21, while at (1, 0) alpha is 5. This is what puts the colour under
                // transparent pixels to the test.
                p[3] = c.alpha ? static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : x * 5 + y) : 255;
            }
        WebPConfig config;
        ASSERT_TRUE(WebPConfigInit(&config) && WebPConfigLosslessPreset(&config, 6));
        // Without exact the encoder may change the colour of fully transparent pixels to compress
        // better, and the comparison with the PNG would fail.
        config.exact = 1;
        WebPPicture picture;
        ASSERT_TRUE(WebPPictureInit(&picture));
        // Has to be set before the import: it makes the picture hold ARGB, while the default YUV
        // form would lose colour detail.
        picture.use_argb = 1;
        picture.width = c.width;
        picture.height = c.height;
        ASSERT_TRUE(WebPPictureImportRGBA(&picture, rgba.data(), c.width * 4));
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        ASSERT_TRUE(WebPEncode(&config, &picture));
        const auto webp = env.dataDir() / (std::string(c.name) + ".webp");
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // Load; the writer's buffer may be cleared only after this.
        std::ofstream(webp, std::ios::binary).write(reinterpret_cast<const char*>(writer.mem), static_cast<std::streamsize>(writer.size));
        WebPMemoryWriterClear(&writer);
        WebPPictureFree(&picture);
        // Borrows rgba instead of copying it, so the vector has to outlive the surface, and
        // freeing the surface leaves the vector alone. RGBA32 means R, G, B, A in byte order on
        // any machine, as the loop wrote them.
        SDL_Surface* same = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), c.width, c.height, 32, c.width * 4, SDL_PIXELFORMAT_RGBA32);
        const auto png = env.dataDir() / (std::string(c.name) + ".png");
        ASSERT_EQ(IMG_SavePNG(same, png.string().c_str()), 0);
        SDL_FreeSurface(same);

        auto fromWebp = Texture::Load(webp);
        auto fromPng = Texture::Load(png);
        ASSERT_TRUE(fromWebp && fromPng);
        EXPECT_EQ(fromWebp->width(), c.width);
        EXPECT_EQ(fromWebp->height(), c.height);
        EXPECT_FALSE(fromWebp->decoded()) << "read from its header, decoded when drawn";
        // Asked before Level, so the answer can only come from the header; after decoding, opacity
        // is checked again for every case.
        if (!c.alpha) {
            EXPECT_TRUE(fromWebp->opaque());
            EXPECT_FALSE(fromWebp->decoded()) << "opaque by its header";
        }
        SDL_Surface* a = fromWebp->Level(0);
        SDL_Surface* b = fromPng->Level(0);
        ASSERT_TRUE(a && b);
        int differ = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) differ += At(a, x, y) != At(b, x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(fromWebp->opaque(), !c.alpha);
    }
}
