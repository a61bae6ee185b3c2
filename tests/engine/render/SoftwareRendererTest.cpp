/*
 * Draws one scene with SoftwareRenderer and checks the pixels against a second picture: SDL's own
 * renderer, a full repaint, or the same renderer with occlusion off. The fixture builds that
 * scene, and tests then alter it through the tiles list or by object path and render again into
 * the same surface, since a partial repaint relies on what the last frame left there. The
 * PictureCache tests drive the cache directly, with its Get calls between BeginFrame and EndFrame,
 * and count bytes, entries and copies made. One DrawList test covers the rounding of quads to
 * whole pixels. Surfaces are raw SDL pointers that the test creating them frees.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SurfaceRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// The caller frees the result. Four bytes a pixel in ARGB order is what At and Compare rely on.
SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// A separate surface in the same layout, so that later frames drawn into the source leave it
// alone; the caller frees it.
SDL_Surface* Copy(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }

// The surface must have 32-bit pixels, and x and y must lie inside it: nothing is checked here.
// The pitch is in bytes and may include padding, so the row step is pitch / 4 and not the width.
std::uint32_t At(const SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Channel 0 is blue, 1 green and 2 red, the order in which Compare shifts them out of an ARGB
// pixel. For equal pictures where stays at -1, -1.
struct Difference {
    double mean[3] = {0, 0, 0};   // per channel, in levels
    int largest = 0;
    int where[2] = {-1, -1};
    // The worst channel and not the average of the three, so that an error in one colour is not
    // diluted by the other two.
    double Mean() const { return std::max({mean[0], mean[1], mean[2]}); }
};

// Walks the size of a, so b must be at least as large. Alpha is left out: only the three colour
// bytes count.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            std::uint32_t p = At(a, x, y), q = At(b, x, y);
            for (int c = 0; c < 3; ++c) {
                int delta = std::abs(static_cast<int>((p >> (8 * c)) & 0xFF) - static_cast<int>((q >> (8 * c)) & 0xFF));
                sum[c] += delta;
                // Replaces the whole struct, means included, which is harmless only because the
                // means are filled in after the loop. The strict comparison keeps the first of
                // several equally large differences, in row order.
                if (delta > d.largest) d = {{}, delta, {x, y}};
            }
        }
    for (int c = 0; c < 3; ++c) d.mean[c] = sum[c] / (static_cast<double>(a->w) * a->h);
    return d;
}

const Color kGrey = Color::Rgb255(135, 135, 135);
const Color kBlue = Color::Rgb255(60, 160, 255);

// What screens show: a full-window background picture, stacked tile pictures (greyed, one selected,
// one hinted), a sliced button with a label, a translucent plain bar, a translucent sliced panel, a
// turned tile and a faded group.
struct SoftwareRendererTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    // In order of creation: 0 to 24 are the bottom layer (5 rows of 5), 25 to 40 the middle (4 of
    // 4), 41 to 52 the top (3 of 4). The tests pick tiles by these indices, so a change to the
    // loops in SetUp changes which tile they touch.
    std::vector<Image*> tiles;

    // Also called by hand, once per case, in the repaint test, so it must build the complete scene
    // on its own.
    void SetUp() override {
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        ui::MakeImage(canvas, "Background", SpriteCache::Get("Background/bg_1"), ui::Box::Fill());
        auto faces = SpriteCache::GetSet("mj01");
        // The loop below takes faces modulo 30, so fewer would read past the end.
        ASSERT_GE(faces.size(), 30u);
        GameObject* board = ui::MakeObject(canvas, "Board", ui::Box{{0, 1}, {0, 1}, {40, -200}, {0, 0}, {0, 1}});
        board->transform.localScale = {0.83f, 0.83f, 1};
        for (int layer = 0; layer < 3; ++layer)
            for (int row = 0; row < 5 - layer; ++row)
                for (int col = 8 - layer; col >= 0; col -= 2) {
                    // Columns step by 2, so neighbours are 72 units apart but 93 wide, and rows
                    // 108 apart but 125 high: tiles overlap within a layer too. Layer 1, row 0,
                    // column 7 lands at 36 * 7 + 9 = 261, 9.
                    Vec2 at{36.f * col + 9 * layer, -54.f * row * 2 + 9 * layer};
                    Image* t = ui::MakeImage(board, "Mj", faces[(row * 7 + col + layer) % 30],
                                             ui::Box{{0, 1}, {0, 1}, at, {93, 125}, {0, 1}});
                    if (layer < 2) t->color = kGrey;
                    tiles.push_back(t);
                }
        // The last two tiles belong to the top layer, which the loop leaves untinted.
        tiles.back()->color = kBlue;
        tiles[tiles.size() - 2]->color = Color::Rgb255(40, 140, 255);
        ui::MakeButton(canvas, "Play", SpriteCache::Get("UI/btn_green"), ui::Box::Bottom(0, 220, 330, 110), "Play");
        ui::MakeImage(canvas, "Bar", nullptr, ui::Box::Bottom(0, 40, 700, 60), {0, 0, 0, 0.45f});
        ui::MakePanel(canvas, "Counter", SpriteCache::Get("UI/panel_dark"), ui::Box::Top(-200, -60, 220, 80));
        Image* turned = ui::MakeImage(canvas, "Turned", faces[4], ui::Box::Center(200, -200, 93, 125));
        turned->transform().localEulerAngles.z = 15;
        GameObject* faded = ui::MakeObject(canvas, "Faded", ui::Box::Center(-200, -250, 200, 120));
        faded->AddComponent<CanvasGroup>()->alpha = 0.6f;
        ui::MakeImage(faded, "Icon", SpriteCache::Get("UI/icon_hint"), ui::Box::Fill());
    }
};
}  // namespace

// The sizes cover a reduced canvas, one at 1:1, and an output too wide for it: 1000x1100 gives a
// scale of 1100 / 1280 = 0.859 and a viewport 618.75 wide between side bars.
TEST_F(SoftwareRendererTest, LooksLikeSdlsRendererAtEverySize) {
    for (auto [w, h] : {std::pair{518, 921}, std::pair{720, 1280}, std::pair{1000, 1100}}) {
        SurfaceRenderer reference(w, h);
        ASSERT_TRUE(reference.Render());
        SDL_Surface* out = NewSurface(w, h);
        SoftwareRenderer blitter;
        // The first frame tints at draw time, the second from the steady copies.
        for (int frame = 0; frame < 2; ++frame) {
            blitter.Render(out, true);
            Difference d = Compare(reference.surface(), out);
            EXPECT_LE(d.Mean(), 1.0) << w << "x" << h << " frame " << frame << ": mean " << d.mean[2] << "/" << d.mean[1]
                                     << "/" << d.mean[0];
        }
        // Not two blank pictures: the board and the background show.
        int plain = 0;
        // Counts samples that equal one pixel near the top, taken at mid-width so that it is not
        // in a side bar. At 518x921 fewer than 74 * 131 / 2 = 4847 of the 9768 samples may match.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) plain += At(out, x, y) == At(out, w / 2, 2);
        EXPECT_LT(plain, (w / 7) * (h / 7) / 2) << w << "x" << h;
        SDL_FreeSurface(out);
    }
}

TEST_F(SoftwareRendererTest, RepaintsOnlyWhatChangedAndMatchesAFullRepaint) {
    struct Case {
        const char* what;
        std::function<void(SoftwareRendererTest&)> change;
        // Where false, the limit on repainted pixels is not checked; the comparison with a full
        // repaint still is.
        bool small;   // touches a small part of the window
    };
    const std::vector<Case> cases = {
        {"a tint changes", [](auto& t) { t.tiles[3]->color = kBlue; }, true},
        {"a tile moves", [](auto& t) { auto& at = t.tiles[5]->transform().anchoredPosition; at = {at.x + 13, at.y - 7, 0}; }, true},
        {"a tile goes", [](auto& t) { t.tiles[7]->gameObject()->SetActive(false); }, false},
        {"a tile comes on top", [](auto& t) {
             ui::MakeImage(t.canvas, "New", SpriteCache::GetSet("mj01")[2], ui::Box::Center(50, 100, 93, 125));
         }, true},
        {"a tile turns", [](auto& t) { t.tiles[9]->transform().localEulerAngles.z = -15; }, true},
        {"the group fades", [](auto& t) { t.canvas->Find("Faded")->template GetComponent<CanvasGroup>()->alpha = 0.3f; }, true},
        {"the background goes", [](auto& t) { t.canvas->Find("Background")->SetActive(false); }, false},
    };
    const int w = 518, h = 921;
    for (const Case& c : cases) {
        // The old scene goes first, and the list with it: SetUp appends, so without the clear the
        // indices in the cases would still reach tiles of the previous scene.
        SceneManager::Reset();
        tiles.clear();
        SetUp();
        SDL_Surface* out = NewSurface(w, h);
        SoftwareRenderer blitter;
        EXPECT_EQ(blitter.Render(out).size(), 1u) << c.what;   // the first frame is whole
        // A second whole frame brings the steady tints onto their copies, so the still frame after
        // it has nothing left to settle.
        blitter.Render(out, true);
        EXPECT_TRUE(blitter.Render(out).empty()) << c.what << ": a still frame repaints nothing";

        c.change(*this);
        const std::vector<SDL_Rect> changed = blitter.Render(out);
        ASSERT_FALSE(changed.empty()) << c.what;
        if (c.small) {
            // Must be read before the full repaint below, which is a render of its own. The limit
            // is 47707 of 477078 pixels.
            EXPECT_LT(blitter.lastRepaintedPixels(), w * h / 10u) << c.what;
        }
        // The next render overwrites out, so the partial result is set aside first.
        SDL_Surface* partial = Copy(out);
        blitter.Render(out, true);
        Difference d = Compare(partial, out);
        // Only rounding of blended edge pixels may differ (a tint applied at draw time or from its copy).
        EXPECT_LE(d.largest, 2) << c.what << " at " << d.where[0] << "," << d.where[1];
        SDL_FreeSurface(partial);
        SDL_FreeSurface(out);
    }
}

// Rectangles may cover more than what changed, but a changed pixel outside them fails: whoever
// passes on only the reported areas would show a stale pixel there.
TEST_F(SoftwareRendererTest, ReportsTheRectanglesItChanged) {
    const int w = 518, h = 921;
    SDL_Surface* out = NewSurface(w, h);
    SoftwareRenderer blitter;
    blitter.Render(out);
    blitter.Render(out, true);
    SDL_Surface* before = Copy(out);
    // Two changes far apart, in the first and last rows of the bottom layer. How many rectangles
    // report them is left open.
    tiles[4]->color = kBlue;
    auto& at = tiles[20]->transform().anchoredPosition;
    at = {at.x, at.y + 30, 0};
    std::vector<SDL_Rect> changed = blitter.Render(out);
    EXPECT_GE(changed.size(), 1u);
    int outside = 0, inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (At(before, x, y) == At(out, x, y)) continue;
            SDL_Point p{x, y};
            bool in = std::any_of(changed.begin(), changed.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
            (in ? inside : outside)++;
        }
    // Without this a frame that changed nothing would pass as well.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(out);
}

// A tint earns its own copy by coming back in a later frame. Until then the cache hands out the
// untinted picture and the caller applies the tint.
TEST(PictureCacheTest, SteadyTintsGetACopyPulsingOnesAreTintedAtDraw) {
    auto texture = Texture::Solid(40, 60, 0x80FFFFFF, "half");
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->opaque());
    EXPECT_TRUE(Texture::Solid(4, 4, 0xFF102030, "solid")->opaque());
    PictureCache cache;
    cache.SetTargetFormat(SDL_PIXELFORMAT_RGB888);
    const PixelRect src{0, 0, 40, 60};
    const Tint grey = PackTint(135, 135, 135, 255);

    cache.BeginFrame();
    auto first = cache.Get(texture, 0, src, 20, 30, grey);
    EXPECT_TRUE(first.tintAtDraw);   // first seen: no copy yet
    ASSERT_NE(first.surface, nullptr);
    EXPECT_EQ(first.surface->w, 20);
    EXPECT_EQ(first.surface->h, 30);
    cache.EndFrame();
    // The pulse tints are 60, 160, then 59, 159, then 58, 158, so none comes twice, while the grey
    // is the same as in the first frame.
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        EXPECT_FALSE(cache.Get(texture, 0, src, 20, 30, grey).tintAtDraw) << frame;
        // A pulse: a new tint every frame, never copied.
        EXPECT_TRUE(cache.Get(texture, 0, src, 20, 30, PackTint(60 - frame, 160 - frame, 255, 255)).tintAtDraw) << frame;
        cache.EndFrame();
    }
    EXPECT_EQ(cache.madeCount(), 2u);   // the resampled picture and its grey copy
    EXPECT_EQ(cache.entryCount(), 2u);

    // Another size is another picture; a texture that is gone takes its pictures with it.
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(texture, 0, src, 21, 30, kNoTint).surface->w, 21);
    cache.EndFrame();
    // Gives up the test's reference, then runs empty frames, as entries need not vanish at once.
    texture.reset();
    for (int frame = 0; frame < 130; ++frame) {
        cache.BeginFrame();
        cache.EndFrame();
    }
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(PictureCacheTest, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 10; ++i) textures.push_back(Texture::Solid(100, 100, 0xFF000000u | (i * 20), "t" + std::to_string(i)));
    // Room for two surfaces, 80000 bytes, so the budget is 240000. These opaque pictures need one
    // surface of 40000 each: six fit, and ten would take 400000, which forces the cache to drop
    // some.
    const std::size_t perPicture = 2 * 100 * 100 * 4;
    PictureCache cache(3 * perPicture);
    cache.SetTargetFormat(SDL_PIXELFORMAT_RGB888);
    for (auto& t : textures) {
        cache.BeginFrame();
        EXPECT_TRUE(cache.Get(t, 0, {0, 0, 100, 100}, 100, 100, kNoTint).opaque);
        cache.EndFrame();
        EXPECT_LE(cache.bytes(), 3 * perPicture);
    }
    std::uint64_t made = cache.madeCount();
    cache.BeginFrame();
    cache.Get(textures.back(), 0, {0, 0, 100, 100}, 100, 100, kNoTint);   // the latest is still there
    cache.Get(textures.front(), 0, {0, 0, 100, 100}, 100, 100, kNoTint);  // the first was dropped
    cache.EndFrame();
    // One more, not two: the latest picture was found and only the first had to be made again.
    EXPECT_EQ(cache.madeCount(), made + 1);
}

TEST(DrawListSnapTest, EqualPicturesKeepOneSizeWherePiecesKeepTheirEdges) {
    auto texture = Texture::Solid(186, 250, 0xFFFFFFFF, "tile");
    // The scale is 518 / 720 = 0.7194, so 76.26 units are 54.86 pixels. Rounding both edges on
    // their own would give 72 to 127, 55 wide, at x = 100 but 73 to 127, 54 wide, at x = 100.8:
    // equal tiles would differ in size.
    DrawList list(Canvas::Fit(518, 921));
    const Affine2 identity{1, 0, 0, 1, 0, 0};
    std::vector<float> widths;
    for (float x : {100.f, 100.3f, 100.55f, 100.8f, 231.7f}) {
        list.AddQuad(identity, {x, 500, 76.26f, 102.5f}, texture, {0, 0, 186, 250}, Color::White());
        widths.push_back(list.commands().back().w);
    }
    EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [&](float v) { return v == widths.front(); }));
    // Pieces of a sliced picture: the right edge of one is the left edge of the next.
    DrawList pieces(Canvas::Fit(518, 921));
    // A piece is about 12.45 pixels wide, so with one common whole width the pieces would drift
    // from their places. Here the edges are rounded and the widths may vary.
    for (int i = 0; i < 6; ++i)
        pieces.AddQuad(identity, {100.3f + 17.3f * i, 500, 17.3f, 40}, texture, {0, 0, 10, 10}, Color::White(), 0,
                       DrawList::Snap::Edges);
    for (size_t i = 1; i < pieces.commands().size(); ++i)
        EXPECT_EQ(pieces.commands()[i - 1].x + pieces.commands()[i - 1].w, pieces.commands()[i].x) << i;
}

TEST_F(SoftwareRendererTest, AStillFrameKeepsOnlyWhatItDrawsAndLooksTheSameAfterwards) {
    const int w = 518, h = 921;
    SDL_Surface* out = NewSurface(w, h);
    SoftwareRenderer blitter;
    blitter.Render(out, true);
    blitter.Render(out);
    EXPECT_GT(Texture::DecodedSourceBytes(), 0u);
    std::size_t whole = blitter.pictures().entryCount();
    // A screen closes: its pictures are no longer drawn.
    SceneManager::FindPath("Canvas/Play")->SetActive(false);
    SceneManager::FindPath("Canvas/Counter")->SetActive(false);
    // The first of these frames repaints what the closed objects covered; the rest are still,
    // which gives the renderer the rest it needs to let go of sources and unused pictures.
    for (int frame = 0; frame < 12; ++frame) blitter.Render(out);
    EXPECT_EQ(Texture::DecodedSourceBytes(), 0u);   // everything drawn is resampled
    EXPECT_LT(blitter.pictures().entryCount(), whole);
    EXPECT_LE(blitter.pictures().bytes(), PictureCache::BudgetFor(w, h));

    // Afterwards new tints and pictures come from the files again, and look as before.
    tiles[3]->color = kBlue;
    SceneManager::FindPath("Canvas/Play")->SetActive(true);
    for (int frame = 0; frame < 2; ++frame) {
        // First a partial repaint, then a whole one. The counter stays hidden, which is fine as
        // the reference draws the same scene.
        blitter.Render(out, frame == 1);
        SurfaceRenderer reference(w, h);
        ASSERT_TRUE(reference.Render());
        Difference d = Compare(reference.surface(), out);
        EXPECT_LE(d.Mean(), 1.0) << "frame " << frame;
        // The mean alone can miss a single bad tile: one covers about 4100 of 477078 pixels, so an
        // error of 100 levels there adds only 0.87.
        EXPECT_LE(d.largest, 48) << "frame " << frame << " at " << d.where[0] << ", " << d.where[1];
    }
    SDL_FreeSurface(out);
}

TEST(PictureCacheTest, AnOpaquePictureKeepsOneCopyAndTintsAsItsSourceWould) {
    auto texture = Texture::Solid(40, 60, 0xFF6080A0, "opaque");
    PictureCache cache;
    cache.SetTargetFormat(SDL_PIXELFORMAT_RGB888);
    const PixelRect src{0, 0, 40, 60};
    cache.BeginFrame();
    EXPECT_TRUE(cache.Get(texture, 0, src, 20, 30, kNoTint).opaque);
    EXPECT_EQ(cache.bytes(), 20u * 30 * 4);
    const Tint grey = PackTint(135, 135, 135, 255);
    // Same frame, so the grey is still applied at draw, from the one opaque surface.
    auto atDraw = cache.Get(texture, 0, src, 20, 30, grey);
    EXPECT_TRUE(atDraw.tintAtDraw);
    EXPECT_TRUE(atDraw.ignoreAlpha);
    cache.EndFrame();
    cache.BeginFrame();
    auto copy = cache.Get(texture, 0, src, 20, 30, grey);
    ASSERT_FALSE(copy.tintAtDraw);
    ASSERT_TRUE(copy.opaque);
    cache.EndFrame();
    SDL_Surface* seen = SDL_ConvertSurfaceFormat(copy.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Products are cut down, not rounded: 96 * 135 / 255 = 50, 128 gives 67 and 160 gives 84, so
    // 0x324354. Alpha is masked off, as the target format has none.
    EXPECT_EQ(At(seen, 5, 5) & 0xFFFFFF, ((0x60u * 135 / 255) << 16) | ((0x80u * 135 / 255) << 8) | (0xA0u * 135 / 255));
    SDL_FreeSurface(seen);
}

TEST(PictureCacheTest, ASweepKeepsWhatIsMarkedAndTintSourcesComeBack) {
    auto half = Texture::Solid(40, 60, 0x80FF8040, "half");
    auto other = Texture::Solid(40, 60, 0x80102030, "other");
    PictureCache cache;
    cache.SetTargetFormat(SDL_PIXELFORMAT_RGB888);
    const PixelRect src{0, 0, 40, 60};
    cache.BeginFrame();
    cache.Get(half, 0, src, 20, 30, kNoTint);
    cache.Get(other, 0, src, 20, 30, kNoTint);
    cache.EndFrame();
    // Marks by the same texture, area, size and tint as the Get call. The mark lasts for one
    // sweep: the later one, with no new mark, empties the cache.
    cache.Keep(half, 0, src, 20, 30, kNoTint);
    EXPECT_GT(cache.Sweep(true), 0u);
    EXPECT_EQ(cache.entryCount(), 1u);
    EXPECT_EQ(cache.bytes(), 20u * 30 * 4);   // the drawn copy only: its tint source went too
    cache.BeginFrame();
    auto tinted = cache.Get(half, 0, src, 20, 30, PackTint(128, 255, 255, 255));
    ASSERT_TRUE(tinted.tintAtDraw);
    ASSERT_NE(tinted.surface, nullptr);
    EXPECT_FALSE(tinted.ignoreAlpha);
    EXPECT_EQ(At(tinted.surface, 3, 3), 0x80FF8040u);   // the untinted source, made again
    cache.EndFrame();
    // Sweep returns the bytes it freed: 2400 for the drawn copy and 2400 for the source made again
    // for the tint.
    EXPECT_EQ(cache.Sweep(), 20u * 30 * 4 * 2);   // nothing marked: all of it goes
    EXPECT_EQ(cache.entryCount(), 0u);
}

// A board greys most of its tiles: a picture drawn only tinted keeps its tinted copy alone once at
// rest, and its untinted copy is made when it is first drawn so, looking as before.
TEST(PictureCacheTest, APictureDrawnOnlyTintedKeepsOneDrawnCopy) {
    auto half = Texture::Solid(40, 60, 0x80FF8040, "half");
    PictureCache cache;
    cache.SetTargetFormat(SDL_PIXELFORMAT_RGB888);
    const PixelRect src{0, 0, 40, 60};
    const Tint grey = PackTint(135, 135, 135, 255);
    const std::size_t picture = 20u * 30 * 4;
    // Two frames, because the first only tints at draw and the second makes the tinted copy.
    for (int frame = 0; frame < 2; ++frame) {
        cache.BeginFrame();
        cache.Get(half, 0, src, 20, 30, grey);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.bytes(), 2 * picture);   // the tinted copy and the source it was tinted from
    cache.Keep(half, 0, src, 20, 30, grey);
    cache.Sweep(true);
    EXPECT_EQ(cache.bytes(), picture) << "at rest only the tinted copy is left";

    cache.BeginFrame();
    auto plain = cache.Get(half, 0, src, 20, 30, kNoTint);
    cache.EndFrame();
    ASSERT_NE(plain.surface, nullptr);
    ASSERT_FALSE(plain.tintAtDraw);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 20, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    // Judged by blitting over opaque black and not by reading the copy's own pixels, so the test
    // does not depend on how the copy stores them. Red comes to 255 * 128 / 255 = 128.
    SDL_FillRect(out, nullptr, 0xFF000000u);
    SDL_Rect at{0, 0, 20, 30};
    SDL_BlitSurface(plain.surface, nullptr, out, &at);
    EXPECT_NEAR(static_cast<int>((At(out, 5, 5) >> 16) & 0xFF), 0x80, 1);   // 0xFF at half alpha over black
    SDL_FreeSurface(out);
}

TEST_F(SoftwareRendererTest, WhatOpaquePicturesCoverIsSkippedAndTheFrameIsTheSame) {
    for (auto [w, h] : {std::pair{518, 921}, std::pair{1080, 1920}}) {
        SDL_Surface* culled = NewSurface(w, h);
        SDL_Surface* whole = NewSurface(w, h);
        // Two renderers, so that each has its own caches and last frame; both go through the same
        // sequence of frames.
        SoftwareRenderer skipping, drawing;
        drawing.SetOcclusion(false);
        for (int frame = 0; frame < 2; ++frame) {   // tinted at draw, then from the steady copies
            skipping.Render(culled, true);
            drawing.Render(whole, true);
            EXPECT_GT(skipping.lastHiddenPixels(), 0u) << w;
            EXPECT_EQ(drawing.lastHiddenPixels(), 0u) << w;
            Difference d = Compare(culled, whole);
            // No rounding allowance here: both sides draw in the same way, and skipping covered
            // pixels must not alter even one level.
            EXPECT_EQ(d.largest, 0) << w << "x" << h << " frame " << frame << " at " << d.where[0] << ", " << d.where[1];
        }
        // A partial repaint of a tile deep in the stack too.
        auto& at = tiles[2]->transform().anchoredPosition;
        at = {at.x + 5, at.y + 3, 0};
        skipping.Render(culled);
        drawing.Render(whole);
        EXPECT_EQ(Compare(culled, whole).largest, 0) << w;
        // Puts the tile back, so that the next size starts from the same scene.
        at = {at.x - 5, at.y - 3, 0};
        SDL_FreeSurface(culled);
        SDL_FreeSurface(whole);
    }
}
