/*
 * Draws small scenes in software and reads single pixels back to check rotation, masks, group
 * alpha and sliced borders, and then that an unchanged scene is not drawn twice. The fixture's
 * canvas is as large as its output, 720 x 1280, so one unit is one pixel and only the y axis has
 * to be turned over.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct Rgb {
    int r, g, b;
};

struct RendererTest : ::testing::Test {
    TestEnvironment env;
    SurfaceRenderer out{720, 1280};
    GameObject* canvas = nullptr;
    void SetUp() override {
        ASSERT_TRUE(out.ok());
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    }
    // The output pixel at a canvas point (y up).
    Rgb At(float x, float y) {
        auto* s = out.surface();
        // The pitch is in bytes and each pixel takes four, hence the division. Rows run downwards,
        // so y = 1280 is row 0; y must stay above 0, since 0 would give row 1280, one past the
        // end.
        std::uint32_t p = static_cast<const std::uint32_t*>(s->pixels)[static_cast<int>(1280 - y) * (s->pitch / 4) + static_cast<int>(x)];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
    static bool IsRed(Rgb c) { return c.r > 250 && c.g < 5 && c.b < 5; }
};
}  // namespace

TEST_F(RendererTest, RotationMaskAndGroupAlphaApply) {
    Image* bar = ui::MakeImage(canvas, "Bar", nullptr, ui::Box::Center(0, 300, 200, 20), {1, 0, 0, 1});
    bar->transform().localEulerAngles.z = 90;
    GameObject* view = ui::MakeObject(canvas, "View", ui::Box::Center(0, 0, 100, 100));
    view->AddComponent<RectMask>();
    ui::MakeImage(view, "Wide", nullptr, ui::Box::Center(0, 0, 300, 60), {1, 0, 0, 1});
    GameObject* faded = ui::MakeObject(canvas, "Faded", ui::Box::Center(0, -300, 100, 100));
    // Group alpha multiplies the image's own: 0.5 x 0.5 = 0.25, the share of white expected below.
    // InsideOut is 100 - 2 x 80 = -60 units wide and must draw nothing, or its red would cover the
    // probed pixel.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ui::MakeImage(faded, "White", nullptr, ui::Box::Fill(), {1, 1, 1, 0.5f});
    ui::MakeImage(faded, "InsideOut", nullptr, ui::Box::Fill(80), {1, 0, 0, 1});   // insets wider than the parent
    out.Render();

    // The bar is centred at y = 640 + 300 = 940. Turned upright it covers 840 to 1040, so 80 above
    // is red and 80 to the side is not.
    EXPECT_TRUE(IsRed(At(360, 940 + 80)));    // the bar stands upright
    EXPECT_FALSE(IsRed(At(360 + 80, 940)));
    EXPECT_TRUE(IsRed(At(360 + 40, 640)));    // inside the mask
    EXPECT_FALSE(IsRed(At(360 + 100, 640)));  // clipped
    Rgb bg = At(20, 20);
    Rgb mixed = At(360, 340);   // a quarter of white over the background
    EXPECT_NEAR(mixed.r, 0.25 * 255 + 0.75 * bg.r, 3);
    EXPECT_NEAR(mixed.b, 0.25 * 255 + 0.75 * bg.b, 3);
}

TEST_F(RendererTest, SlicedImagesKeepTheirBorderAtAnySize) {
    // 32 x 32 pixels: an 8-pixel red rim around blue; stretch borders of 8 pixels (4 design units).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFF0000);
    SDL_Rect middle{8, 8, 16, 16};
    SDL_FillRect(s, &middle, 0xFF0000FF);
    auto sprite = Sprite::Create(Texture::FromSurface(s, "rim"), "rim", {8, 8, 8, 8});
    ui::MakePanel(canvas, "Panel", sprite, {{0, 0}, {0, 0}, {100, 100}, {400, 100}, {0, 0}});
    out.Render();
    // The panel spans x 100 to 500 and y 100 to 200 with a rim of 4 units, so 103 is still red and
    // 106 already blue. Stretching the whole picture would make the side rims 8 / 32 x 400 = 100
    // units wide.
    for (float x : {101.f, 103.f, 497.f, 499.f}) EXPECT_TRUE(IsRed(At(x, 150))) << x;
    for (float y : {101.f, 103.f, 197.f, 199.f}) EXPECT_TRUE(IsRed(At(300, y))) << y;
    for (float x : {106.f, 300.f, 494.f}) EXPECT_GT(At(x, 150).b, 250) << x;
}

TEST_F(RendererTest, AStillSceneIsNotDrawnAgain) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner scope destroys the Renderer before the SDL renderer it was built on.
        Renderer renderer(sdl);
        Image* image = ui::MakeImage(canvas, "Image", nullptr, ui::Box::Center(0, 0, 100, 100));
        Text* label = ui::MakeText(canvas, "Label", "Score 10", ui::Box::Center(0, 200, 300, 60));
        EXPECT_TRUE(renderer.Render());
        EXPECT_FALSE(renderer.Render());
        // Passing true forces a drawing although nothing changed.
        EXPECT_TRUE(renderer.Render(true));
        struct Change {
            const char* what;
            std::function<void()> apply;
        };
        const Change changes[] = {
            {"moved", [&] { image->transform().anchoredPosition.x = 5; }},
            {"tinted", [&] { image->color = {0, 1, 0, 1}; }},
            {"rotated", [&] { image->transform().localEulerAngles.z = 10; }},
            {"text", [&] { label->text = "Score 12"; }},
            {"hidden", [&] { label->gameObject()->SetActive(false); }},
        };
        for (const Change& c : changes) {
            c.apply();
            // Each change must cause one drawing and then rest again. Both label texts have the
            // same length, so the text itself has to be compared.
            EXPECT_TRUE(renderer.Render()) << c.what;
            EXPECT_FALSE(renderer.Render()) << c.what;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
