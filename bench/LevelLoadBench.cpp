// Reading and splitting all 23 layout chapters, as the loading screen does at start-up.
#include <benchmark/benchmark.h>

#include "app/Singleton.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/core/Scene.h"

namespace {
const char* const kNormal[] = {DataLevelCsv::nconf1,  DataLevelCsv::nconf2,  DataLevelCsv::nconf3,  DataLevelCsv::nconf4,
                               DataLevelCsv::nconf5,  DataLevelCsv::nconf6,  DataLevelCsv::nconf7,  DataLevelCsv::nconf8,
                               DataLevelCsv::nconf9,  DataLevelCsv::nconf10, DataLevelCsv::nconf11, DataLevelCsv::nconf12,
                               DataLevelCsv::nconf13, DataLevelCsv::nconf14, DataLevelCsv::nconf15, DataLevelCsv::nconf16,
                               DataLevelCsv::nconf17, DataLevelCsv::nconf18, DataLevelCsv::nconf19, DataLevelCsv::nconf20};
const char* const kDaily[] = {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3};

void BM_LoadAllChapters(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    auto* object = engine::GameObject::Create("bench");
    for (auto _ : state) {
        auto* store = object->AddComponent<DataLevelCsv>();
        for (const char* name : kNormal) store->InitData("normal", name);
        for (const char* name : kDaily) store->InitData("daily", name);
        benchmark::DoNotOptimize(store->normalLevelData.data());
        if (store->normalLevelData.size() != 20 || store->normalLevelData[0].empty()) state.SkipWithError("no layouts");
        object->RemoveComponent(store);
        engine::GameObject::FlushDestroyed();
    }
}
BENCHMARK(BM_LoadAllChapters)->Unit(benchmark::kMillisecond);

void BM_GetLevelData(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Resources::SetRoot(TILESTACK_BENCH_ASSETS);
    auto* store = engine::GameObject::Create("bench")->AddComponent<DataLevelCsv>();
    for (const char* name : kNormal) store->InitData("normal", name);
    int level = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetLevelData("normal", 20, 1 + (level++ % 60)));
}
BENCHMARK(BM_GetLevelData)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
