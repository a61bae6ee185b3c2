// Frames of a full 144-tile board as the game screen shows it: the real "mj01" tile pictures through
// SpriteCache and Image widgets, a full-window background, blocked tiles greyed, one selected tile,
// two hint tiles whose tint pulses every frame, a pair of tiles flying and the layers sliding.
// Each frame is a whole frame of the loop (update, draw, present) through Application::RunFrame.
//
// Arguments of every benchmark: layout (0 typical, 1 largest tiles), output width, height, motion
// (0 still, 1 hint pulsing, 2 hint + pair flying + layers sliding), path (0 the SDL software renderer
// drawing textures, 1 the engine's software blitter). The window benchmarks run only where a display
// is reachable (DISPLAY set, e.g. under Xvfb) and include presenting the frame on the window.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenDisplay.h"
#include "board/BoardRules.h"
#include "engine/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/FrameBuilder.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {
// The board's geometry in design units: a grid column, a grid row, the shift of one layer, the picture
// of one tile, the area the board is fitted into and the height it is centred in.
constexpr float kColumn = 36, kRow = 54, kLayerShift = 9;
constexpr float kTileWidth = 93, kTileHeight = 125;
constexpr float kFitWidth = 720, kFitHeight = 1000, kCentringHeight = 1100;
constexpr float kTopBar = 90;   // the board area starts below the screen's top bar
constexpr int kRowsPerLayer = 16;
constexpr int kLayers = 9;

const Color kBlocked = Color::Rgb255(135, 135, 135);
const Color kSelected = Color::Rgb255(60, 160, 255);
constexpr int kHintLow = -50;   // the hint tint's extra runs 0 .. -50 .. 0, one step a frame

constexpr float kSlideDistance = 40;    // layers slide in from this far left
constexpr float kSlideSeconds = 0.4f;
constexpr float kFlySeconds = 0.8f;

// A 144-tile layout of average tile size (tiles of 55 x 73 pixels in a 518 x 921 window) and the one
// with the largest tiles (fewest columns and rows).
struct LayoutChoice {
    const char* file;
    int line;   // from 1
};
constexpr LayoutChoice kLayouts[] = {{"18.RainbowC", 59}, {"16.Hero", 59}};

enum Motion { kStill = 0, kHint = 1, kBusy = 2 };

BoardRules::Grid ReadLayout(const LayoutChoice& choice) {
    // As the level store reads it: the assets folder holds the layouts compressed.
    Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    std::istringstream in(Resources::LoadText(std::string("Level/normal/") + choice.file).value_or(""));
    std::string line;
    for (int i = 0; i < choice.line && std::getline(in, line);) ++i;
    BoardRules::Grid grid;
    std::string cell;
    for (size_t at = 0; at <= line.size(); ++at) {
        if (at == line.size() || line[at] == ',') {
            std::vector<int> row;
            for (char c : cell) row.push_back(c == '1' ? 1 : 0);
            grid.push_back(row);
            cell.clear();
        } else if (line[at] != '\r') {
            cell += line[at];
        }
    }
    return grid;
}

GameObject* TopLeftObject(GameObject* parent, const std::string& name, Vec2 position, Vec2 size = {0, 0}) {
    GameObject* o = ui::MakeObject(parent, name, ui::Box{{0, 1}, {0, 1}, position, size, {0, 1}});
    return o;
}

// The hint pulse of the game controller, applied late in every frame.
class HintPulse : public Component {
public:
    std::vector<Image*> tiles;
    void LateUpdate() override {
        extra_ += rising_ ? 1 : -1;
        if (extra_ >= 0) rising_ = false;
        if (extra_ <= kHintLow) rising_ = true;
        for (Image* t : tiles) t->color = Color{(60.f + extra_) / 255.f, (160.f + extra_) / 255.f, 1, 1};
    }

private:
    int extra_ = 0;
    bool rising_ = false;
};

// A matched pair flying along arcs towards each other, over and over.
class FlyingPair : public Component {
public:
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    void Update() override {
        t_ = std::fmod(t_ + Time::deltaTime() / kFlySeconds, 1.f);
        float lift = std::sin(t_ * 3.14159f) * 180;
        a->transform.anchoredPosition = {60 + 260 * t_, -700 + lift, 0};
        b->transform.anchoredPosition = {600 - 260 * t_, -700 + lift, 0};
        a->transform.localEulerAngles = {};
    }

private:
    float t_ = 0;
};

struct Board {
    int tiles = 0, blocked = 0;
    float scale = 1;
};

Board BuildBoard(int layoutIndex, Motion motion) {
    SceneManager::Reset();
    Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    Renderer::SetFrameSource(&FrameBuilder::Build);
    std::vector<std::shared_ptr<Sprite>> faces = SpriteCache::GetSet("mj01");
    std::erase_if(faces, [](auto& s) { return !s || s->name() == "g_bg_medium"; });

    GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, Canvas::kWidth, Canvas::kHeight));
    ui::MakeImage(canvas, "Background", SpriteCache::Get("Background/bg_1"), ui::Box::Fill());
    // The board is a 720 x 1100 rectangle scaled about its centre, in the middle of the area below the
    // top bar; layers and tiles hang from its top-left corner.
    GameObject* area = TopLeftObject(canvas, "BoardArea", {0, -kTopBar}, {kFitWidth, kCentringHeight});
    GameObject* board = ui::MakeObject(area, "Board", ui::Box::Center(0, 0, kFitWidth, kCentringHeight));

    std::vector<TilePos> tiles = BoardRules::BuildTiles(ReadLayout(kLayouts[layoutIndex]));
    std::vector<TileMask> masks = BoardRules::CheckMask(tiles);
    GameObject* slides[kLayers];
    GameObject* layers[kLayers];
    for (int l = 0; l < kLayers; ++l) {
        slides[l] = TopLeftObject(board, "BoardLayer" + std::to_string(l), {kLayerShift * l, kLayerShift * l});
        layers[l] = TopLeftObject(slides[l], "Layer", {});
        if (motion == kBusy) {
            auto* tween = slides[l]->AddComponent<TweenPosition>();
            tween->from = {kLayerShift * l - kSlideDistance, kLayerShift * l, 0};
            tween->to = {kLayerShift * l, kLayerShift * l, 0};
            tween->duration = kSlideSeconds;
            tween->SetOnFinished([tween] { tween->Play(!tween->forward()); });
            tween->PlayForward();
        }
    }
    Board result;
    int beginRow = 1000, endRow = -1, beginColumn = 1000, endColumn = -1, usedLayers = 0;
    std::vector<Image*> images, freeTiles;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TilePos& p = tiles[i];
        Image* tile = ui::MakeImage(layers[p.layer], "Mj", faces[i % faces.size()],
                                    ui::Box{{0, 1}, {0, 1}, {kColumn * p.column, -kRow * p.row}, {kTileWidth, kTileHeight}, {0, 1}});
        if (!masks[i].free) {
            tile->color = kBlocked;
            ++result.blocked;
        } else {
            freeTiles.push_back(tile);
        }
        beginRow = std::min(beginRow, p.row);
        endRow = std::max(endRow, p.row);
        beginColumn = std::min(beginColumn, p.column);
        endColumn = std::max(endColumn, p.column);
        usedLayers = std::max(usedLayers, p.layer + 1);
    }
    result.tiles = static_cast<int>(tiles.size());
    // Fitted as the game screen fits it: into 720 x 1000 units, centred vertically as in 1100.
    float depth = (usedLayers - 1) * kLayerShift;
    float width = (endColumn - beginColumn) * kColumn + kTileWidth + depth;
    float height = (endRow - beginRow) * kRow + kTileHeight + depth;
    float scale = std::min(kFitWidth / width, kFitHeight / height);
    result.scale = scale;
    board->transform.localScale = {scale, scale, scale};
    board->transform.anchoredPosition = {scale * ((kFitWidth - width) * 0.5f - beginColumn * kColumn),
                                         -(scale * ((kCentringHeight - height) * 0.5f - beginRow * kRow)), 0};

    if (freeTiles.size() >= 3) freeTiles[0]->color = kSelected;
    if (motion != kStill && freeTiles.size() >= 3) {
        auto* pulse = canvas->AddComponent<HintPulse>();
        pulse->tiles = {freeTiles[1], freeTiles[2]};
    }
    if (motion == kBusy) {
        GameObject* fly = TopLeftObject(board, "Flying", {});
        auto* pair = fly->AddComponent<FlyingPair>();
        ui::Box tileBox{{0, 1}, {0, 1}, {}, {kTileWidth, kTileHeight}, {0, 1}};
        pair->a = ui::MakeImage(fly, "A", faces[3], tileBox)->gameObject();
        pair->b = ui::MakeImage(fly, "B", faces[3], tileBox)->gameObject();
    }
    return result;
}

// The same into a real window, presented: the SDL software renderer on the window, or the engine's
// blitter on the window's own surface.
class BenchWindow : public Display {
public:
    BenchWindow(int w, int h, Path path) : path_(path) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("bench", 0, 0, w, h, 0);
        if (window_ && path == kSdlRenderer) {
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            renderer_ = std::make_unique<Renderer>(sdl_);
        }
    }
    ~BenchWindow() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool ok() const { return window_ && (path_ == kBlitter || sdl_); }
    void PumpEvents() override { SDL_PumpEvents(); }
    void Render() override {
        if (path_ == kSdlRenderer) {
            if (renderer_->Render()) SDL_RenderPresent(sdl_);
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        const std::vector<SDL_Rect>& changed = blitter_.Render(surface);
        if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    }
    double EndFrame() override { return Time::kHeadlessDelta; }
    bool IsHeadless() const override { return true; }   // keeps audio on the null device

private:
    Path path_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SoftwareRenderer blitter_;
};

void RunFrames(benchmark::State& state, std::unique_ptr<Display> display) {
    Board board = BuildBoard(static_cast<int>(state.range(0)), static_cast<Motion>(state.range(3)));
    Application::SetDisplay(std::move(display));
    for (int i = 0; i < 3; ++i) Application::RunFrame();   // pictures decoded, scaled and tinted once
    // TILESTACK_BENCH_SHOTS=DIR writes what is measured, one picture per benchmark.
    if (const char* dir = std::getenv("TILESTACK_BENCH_SHOTS")) {
        std::string name = "layout" + std::to_string(state.range(0));
        for (int i = 1; i < 5; ++i) name += "_" + std::to_string(state.range(i));
        Application::display().SaveScreenshot(std::filesystem::path(dir) / (name + ".png"));
    }
    std::uint64_t repainted = 0, hidden = 0;
    auto* offscreen = dynamic_cast<OffscreenDisplay*>(&Application::display());
    for (auto _ : state) {
        Application::RunFrame();
        if (offscreen) {
            repainted += offscreen->blitter().lastRepaintedPixels();
            hidden += offscreen->blitter().lastHiddenPixels();
        }
    }
    if (offscreen && state.iterations() > 0) {
        // Per frame: pixels repainted, and pixels of pictures skipped under opaque ones drawn later.
        state.counters["repaint_px"] = static_cast<double>(repainted) / state.iterations();
        state.counters["hidden_px"] = static_cast<double>(hidden) / state.iterations();
    }
    state.counters["tiles"] = board.tiles;
    state.counters["blocked"] = board.blocked;
    state.counters["tile_px"] = std::round(kTileWidth * board.scale * Canvas::Fit(static_cast<int>(state.range(1)),
                                                                                   static_cast<int>(state.range(2))).scale);
    Application::SetDisplay(nullptr);
    SceneManager::Reset();
}

void BM_BoardFrame(benchmark::State& state) {
    RunFrames(state, std::make_unique<OffscreenDisplay>(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                                        static_cast<Path>(state.range(4))));
}

void BM_WindowBoardFrame(benchmark::State& state) {
    auto window = std::make_unique<BenchWindow>(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                                static_cast<Path>(state.range(4)));
    if (!window->ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    RunFrames(state, std::move(window));
}

void BoardArguments(benchmark::internal::Benchmark* b) {
    for (int path : {kSdlRenderer, kBlitter})
        for (int motion : {kStill, kHint, kBusy})
            for (auto [w, h] : {std::pair{518, 921}, std::pair{720, 1280}, std::pair{1080, 1920}})
                for (int layout : {0, 1}) b->Args({layout, w, h, motion, path});
    b->ArgNames({"layout", "w", "h", "motion", "path"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BoardFrame)->Apply(BoardArguments);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bool window = std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (window) benchmark::RegisterBenchmark("BM_WindowBoardFrame", BM_WindowBoardFrame)->Apply(BoardArguments);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
