// Drawing cost of one frame through SDL's software renderer on a 720 x 1280 picture: a board-sized
// scene of a few hundred tile pictures with some texts, and the still-frame check that decides a
// frame needs no drawing at all.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/io/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/SurfaceRenderer.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {
constexpr int kTiles = 300;
constexpr int kTexts = 12;
constexpr int kFaceWidth = 186, kFaceHeight = 250;   // a tile picture, at two pixels per design unit

std::shared_ptr<Sprite> FaceSprite(int i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kFaceWidth, kFaceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFF4EEDC);
    SDL_Rect mark{40, 60, 100, 130};
    SDL_FillRect(s, &mark, 0xFF000000u | static_cast<std::uint32_t>(0x204060 * (i + 1) & 0xFFFFFF));
    return Sprite::Create(Texture::FromSurface(s, "face" + std::to_string(i)));
}

// Stacked tiles as a board shows them: five layers, rows and columns of 42 x 58 design units.
void BuildBoard() {
    SceneManager::Reset();
    Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    ui::MakeImage(canvas, "Background", nullptr, ui::Box::Fill(), Color::Rgb255(22, 58, 52));
    std::shared_ptr<Sprite> faces[36];
    for (int i = 0; i < 36; ++i) faces[i] = FaceSprite(i);
    for (int i = 0; i < kTiles; ++i) {
        int layer = i / 60, cell = i % 60, row = cell / 10, col = cell % 10;
        float x = -280 + col * 62 + layer * 6, y = 250 - row * 84 + layer * 6;
        Image* tile = ui::MakeImage(canvas, "Tile", faces[i % 36], ui::Box::Center(x, y, 62, 84));
        if (i % 7 == 0) tile->color = {0.53f, 0.53f, 0.53f, 1};   // blocked tiles are greyed
    }
    for (int i = 0; i < kTexts; ++i)
        ui::MakeText(canvas, "Label", "Level " + std::to_string(i + 1), ui::Box::Top(-250 + (i % 4) * 170, -60 - (i / 4) * 50, 160, 44), 28);
}

// Arguments: the output's width and height in pixels.
void BM_SoftwareFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BuildBoard();
    SurfaceRenderer out(w, h);
    out.Render();   // uploads pictures and lays out texts once
    for (auto _ : state) out.Render();
    state.counters["commands"] = static_cast<double>(Renderer::BuildFrame(w, h).commands().size());
    SceneManager::Reset();
}
// The design size, and the default window on a 1080-pixel screen (9:16 within 90 % of its height).
BENCHMARK(BM_SoftwareFrame)->Args({720, 1280})->Args({546, 972})->Unit(benchmark::kMillisecond);

void BM_StillFrameCheck(benchmark::State& state) {
    BuildBoard();
    Renderer::BuildFrame(720, 1280);
    for (auto _ : state) benchmark::DoNotOptimize(Renderer::BuildFrame(720, 1280).Hash());
    SceneManager::Reset();
}
BENCHMARK(BM_StillFrameCheck)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
