// The board's costs on a full 144-tile board (level 60 of chapter 17): the deal with its marking passes,
// one marking of the whole board, one frame's update with a hint pulsing, and the drawing of the board
// through the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "BenchEngine.h"
#include "controller/GameScenes.h"
#include "base/Singleton.h"
#include "controller/UIControl.h"
#include "controller/BoardAutomation.h"
#include "board/BoardRules.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SurfaceRenderer.h"

namespace {
constexpr int kFullChapter = 17;
constexpr int kFullLevel = 60;

// The whole game, headless, with the full board up and at rest.
UIGame& FullBoard() {
    static UIGame* game = [] {
        ConfigureBenchEngine();
        GameScenes::Register();
        engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
        for (int i = 0; i < 600 && !UIControl::gUIControl; ++i) engine::Application::RunFrame();
        BoardAutomation::Play(Define::GameMode::normal, kFullChapter, kFullLevel);
        UIGame* g = UIControl::gUIControl->uigame.get();
        for (int i = 0; i < 600 && !g->IsBoardSettled(); ++i) engine::Application::RunFrame();
        return g;
    }();
    return *game;
}

std::vector<TilePos> Positions(const UIGame& game) {
    std::vector<TilePos> out;
    for (int tile : game.Model().Tiles()) out.push_back(game.Model().Place(tile));
    return out;
}

// The game's deal: the model's attempts over the level (repeated deals after dead ends included) and the
// log lines the game screen writes for them.
void DealAndLog(Board& board) {
    for (const std::string& line : board.Restart().LogLines()) engine::Log::Info(line);
}

void CheckFull(benchmark::State& state, const UIGame& game) {
    if (game.uiMjList.size() != 144) state.SkipWithError("the board is not full");
}

void BM_DealMj144(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    Board board = game.Model();
    for (auto _ : state) DealAndLog(board);
}
BENCHMARK(BM_DealMj144)->Unit(benchmark::kMicrosecond);

// The same with no log file: what the deal's log lines (about 75, each written and flushed) cost.
void BM_DealMj144NoLogFile(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    engine::Log::SetFile({});
    Board board = game.Model();
    for (auto _ : state) DealAndLog(board);
    engine::Log::SetFile(engine::Application::config().dataDir / engine::Application::kLogFileName);
}
BENCHMARK(BM_DealMj144NoLogFile)->Unit(benchmark::kMicrosecond);

// The rules alone: one attempt over the positions.
void BM_DealRules144(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    const auto positions = Positions(game);
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardRules::DealOnce(positions, [](int max) { return engine::Random::Range(0, max); }));
}
BENCHMARK(BM_DealRules144)->Unit(benchmark::kMicrosecond);

// The rules' tables of one board (built once per deal).
void BM_RulesTables144(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    const auto positions = Positions(game);
    for (auto _ : state) {
        BoardRules rules(positions);
        benchmark::DoNotOptimize(rules.Size());
    }
}
BENCHMARK(BM_RulesTables144)->Unit(benchmark::kMicrosecond);

void BM_CheckMask144(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    for (auto _ : state) game.CheckMask(game.uiMjList);
}
BENCHMARK(BM_CheckMask144)->Unit(benchmark::kMicrosecond);

// One frame of the game with the full board at rest and a hint pulsing (nothing is drawn headless).
void BM_FrameFullBoardWithHint(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    // A free pair to point at (the function runs more than once: the first run's hint is kept).
    const std::vector<int>& tiles = game.Model().Tiles();
    if (std::none_of(tiles.begin(), tiles.end(), [&](int t) { return game.Model().Hinted(t); })) game.ShowPairTip();
    for (int i = 0; i < 60; ++i) engine::Application::RunFrame();   // the bars have settled
    for (auto _ : state) engine::Application::RunFrame();
    int hinted = 0;
    for (UIMahjong* mj : game.uiMjList) hinted += mj->mTip() ? 1 : 0;   // shown by the tile objects
    if (hinted != 2) state.SkipWithError("no hint on the board");
}
BENCHMARK(BM_FrameFullBoardWithHint)->Unit(benchmark::kMicrosecond);

// Drawing the game screen with the full board; arguments: the output's size in pixels.
void BM_DrawFullBoard(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    engine::SurfaceRenderer out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    out.Render();
    for (auto _ : state) out.Render();
    state.counters["commands"] = static_cast<double>(
        engine::Renderer::BuildFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).commands().size());
}
BENCHMARK(BM_DrawFullBoard)->Args({720, 1280})->Args({546, 972})->Unit(benchmark::kMillisecond);

// The same board on the window's software path (pictures resampled and tinted once, partial repaints):
// range(2) 1 repaints the whole surface every frame, 0 repaints what changed (the board at rest).
void BM_DrawFullBoardSoftware(benchmark::State& state) {
    UIGame& game = FullBoard();
    CheckFull(state, game);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                                          static_cast<int>(state.range(1)), 32, SDL_PIXELFORMAT_ARGB8888);
    engine::SoftwareRenderer blitter;
    const bool force = state.range(2) != 0;
    blitter.Render(surface, true);
    for (auto _ : state) benchmark::DoNotOptimize(blitter.Render(surface, force).size());
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawFullBoardSoftware)
    ->Args({720, 1280, 1})
    ->Args({518, 921, 1})
    ->Args({518, 921, 0})
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Application::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(engine::Application::config().dataDir, ec);
    return 0;
}
