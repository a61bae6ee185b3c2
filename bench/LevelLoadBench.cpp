// Reading and splitting all 23 layout chapters, as the loading screen does at start-up.
#include <benchmark/benchmark.h>

#include "base/Singleton.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/core/Scene.h"

namespace {

// Each iteration adds a new store to the same object, so InitAll never runs on one filled by an
// earlier pass; adding and removing the component are timed too.
void BM_LoadAllChapters(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    auto* object = engine::GameObject::Create("bench");
    for (auto _ : state) {
        auto* store = object->AddComponent<DataLevelCsv>();
        store->InitAll();
        benchmark::DoNotOptimize(store->normalLevelData.data());
        // The size test comes first: a store without 20 chapters short-circuits before [0] is
        // read.
        if (store->normalLevelData.size() != 20 || store->normalLevelData[0].empty()) state.SkipWithError("no layouts");
        object->RemoveComponent(store);
        engine::GameObject::FlushDestroyed();
    }
}
BENCHMARK(BM_LoadAllChapters)->Unit(benchmark::kMillisecond);

// Loading happens once, ahead of the loop, so the time covers lookups alone.
void BM_GetLevelData(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    auto* store = engine::GameObject::Create("bench")->AddComponent<DataLevelCsv>();
    store->InitAll();
    int level = 0;
    // Levels cycle through 1 to 60: counts 0, 59 and 60 ask for levels 1, 60 and 1.
    for (auto _ : state) benchmark::DoNotOptimize(store->GetLevelData("normal", 20, 1 + (level++ % 60)));
}
BENCHMARK(BM_GetLevelData)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
