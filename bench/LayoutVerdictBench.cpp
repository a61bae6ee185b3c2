// How long the layout editor's check takes to say whether a layout can be won: each classic layout the
// game ships (the Turtle's 144 tiles among them) and, where the peers' packages are installed, every
// KMahjongg layout and GNOME Mahjongg map, judged from scratch as after an edit. The target is an answer
// within 100 ms for 144 tiles; the counters say each layout's verdict and tile count.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "editor/EditorLayout.h"
#include "editor/LayoutVerdict.h"
#include "layoutfiles/ClassicLayouts.h"
#include "layoutfiles/LayoutLibrary.h"

namespace {
void Judge(benchmark::State& state, const PeerLayout& layout) {
    // As the editor holds it: in the middle of its grid.
    const std::vector<PeerTile> tiles = EditorLayout::FromLayout(layout).Tiles();
    LayoutVerdict verdict;
    for (auto _ : state) {
        verdict = LayoutVerdict::Judge(tiles);
        benchmark::DoNotOptimize(verdict.state);
    }
    state.counters["tiles"] = static_cast<double>(tiles.size());
    state.counters["canBeWon"] = verdict.state == LayoutVerdict::State::CanBeWon ? 1 : 0;
    state.counters["positions"] = static_cast<double>(verdict.positions);
    state.SetLabel(verdict.Text());
}

const bool kRegistered = [] {
    ConfigureBenchEngine();
    for (const LayoutLibrary::Listing& listed : ClassicLayouts::List())
        if (auto entry = ClassicLayouts::Load(listed.id))
            benchmark::RegisterBenchmark(("BM_Judge/classic/" + listed.id).c_str(), Judge, entry->layout)
                ->Unit(benchmark::kMillisecond);
    for (const auto& folder : LayoutLibrary::InstalledPeerFolders())
        for (const auto& file : LayoutLibrary::Files(folder))
            for (const LayoutLibrary::Entry& entry : LayoutLibrary::ReadFile(file))
                benchmark::RegisterBenchmark(("BM_Judge/peer/" + entry.key).c_str(), Judge, entry.layout)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();
}  // namespace

BENCHMARK_MAIN();
