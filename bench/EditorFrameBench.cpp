// Frames of the layout editor with a 228-tile layout on its board, in a 1280 x 800 landscape picture
// drawn by the SDL software renderer: each frame one edit (a tile placed, then taken away again), so
// every frame redraws the board, updates the side panel and starts the check of whether the layout can
// be won, which runs on its own thread. The target is a frame under 16 ms. A second benchmark times the
// check's answer after an edit, as the player waits for it: for the Turtle's 144 tiles (target 100 ms)
// and for the 228-tile layout.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BenchEngine.h"
#include "OffscreenDisplay.h"
#include "base/DialogTemplate.h"
#include "editor/EditorLayout.h"
#include "editor/LayoutCheck.h"
#include "engine/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FrameBuilder.h"
#include "engine/ui/Widgets.h"
#include "layoutfiles/ClassicLayouts.h"
#include "screens/UILayoutEditor.h"

using namespace engine;

namespace {
// 228 tiles in four layers: 16 x 8, 12 x 6, 6 x 4 and 2 x 2 tiles, each layer centred on the one below.
PeerLayout Pyramid() {
    PeerLayout layout;
    layout.name = "Pyramid";
    const int sizes[4][2] = {{16, 8}, {12, 6}, {6, 4}, {2, 2}};
    for (int z = 0; z < 4; ++z)
        for (int row = 0; row < sizes[z][1]; ++row)
            for (int col = 0; col < sizes[z][0]; ++col)
                layout.tiles.push_back({(16 - sizes[z][0]) + 2 * col, (8 - sizes[z][1]) + 2 * row, z});
    std::sort(layout.tiles.begin(), layout.tiles.end());
    layout.width = 32;
    layout.height = 16;
    layout.depth = 4;
    return layout;
}

void BM_EditorFrame228(benchmark::State& state) {
    ConfigureBenchEngine();
    SceneManager::Reset();
    Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    Renderer::SetFrameSource(&FrameBuilder::Build);
    Canvas::SetFollowsWindow(true);
    Canvas::SetOutputSize(1280, 800);
    UILayoutEditor::RegisterTemplate();
    GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Fill());
    UILayoutEditor* editor = UIDialog::Create<UILayoutEditor>(canvas);
    if (!editor) {
        state.SkipWithError("no editor");
        return;
    }
    LayoutLibrary::Entry entry;
    entry.layout = Pyramid();
    editor->OpenEntry(entry, true);
    editor->Show(false, nullptr, nullptr);
    Application::SetDisplay(std::make_unique<OffscreenDisplay>(1280, 800, kSdlRenderer));
    for (int i = 0; i < 5; ++i) Application::RunFrame();   // pictures decoded and scaled once
    EditorLayout& model = editor->Model();
    model.SetLayer(4);   // the top of the pyramid is layer 3: a tile goes on it and comes off again
    model.SetCursor(model.Tiles().back().x, model.Tiles().back().y);
    bool place = true;
    for (auto _ : state) {
        if (place)
            editor->PlaceAtCursor();
        else
            editor->RemoveAtCursor();
        place = !place;
        Application::RunFrame();
    }
    state.counters["tiles"] = static_cast<double>(model.Count());
    Application::SetDisplay(nullptr);
    SceneManager::Reset();
    Canvas::SetFollowsWindow(false);
}
BENCHMARK(BM_EditorFrame228)->Unit(benchmark::kMillisecond);

// From an edit to the check's answer, through the worker thread, as the editor's frame sees it.
void CheckAnswer(benchmark::State& state, const std::vector<PeerTile>& tiles) {
    LayoutCheck check;
    for (auto _ : state) {
        check.Start(tiles);
        while (check.Pending()) std::this_thread::yield();
    }
    state.SetLabel(check.Current().Text());
    state.counters["tiles"] = static_cast<double>(tiles.size());
}

void BM_CheckAnswerTurtle(benchmark::State& state) {
    ConfigureBenchEngine();
    Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    const auto turtle = ClassicLayouts::Load(ClassicLayouts::kFirst);
    if (!turtle) {
        state.SkipWithError("no Turtle");
        return;
    }
    CheckAnswer(state, EditorLayout::FromLayout(turtle->layout).Tiles());
}
BENCHMARK(BM_CheckAnswerTurtle)->Unit(benchmark::kMillisecond);

void BM_CheckAnswer228(benchmark::State& state) { CheckAnswer(state, EditorLayout::FromLayout(Pyramid()).Tiles()); }
BENCHMARK(BM_CheckAnswer228)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
