// The board model's solver over every level of every chapter, with no view and no frames: each level is
// dealt from a seeded stream and cleared, with the shuffle and then a restart when the search gives up.
// One iteration is all 1,560 levels; the counters say how many were cleared and what it took.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "BenchEngine.h"
#include "board/Board.h"
#include "board/BoardSolver.h"
#include "data/DataLevelCsv.h"
#include "engine/Application.h"

namespace {
struct Level {
    const char* kind;
    int chapter;
    int level;
};

std::vector<Level> AllLevels() {
    static const bool loaded = [] {
        ConfigureBenchEngine();
        DataLevelCsv* levels = DataLevelCsv::Instance();
        levels->InitAll();
        return true;
    }();
    (void)loaded;
    std::vector<Level> all;
    for (int chapter = 1; chapter <= 20; ++chapter)
        for (int level = 1; level <= 60; ++level) all.push_back({"normal", chapter, level});
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= 120; ++level) all.push_back({"daily", chapter, level});
    return all;
}

void BM_SolveAllLevels(benchmark::State& state) {
    const std::vector<Level> levels = AllLevels();
    std::vector<BoardRules::Grid> layouts;
    for (const Level& l : levels) layouts.push_back(DataLevelCsv::Instance()->GetLevelData(l.kind, l.chapter, l.level));
    long cleared = 0, undos = 0, shuffles = 0, restarts = 0, runs = 0;
    for (auto _ : state) {
        std::mt19937_64 stream(1);
        auto random = [&stream](int max) { return std::uniform_int_distribution<int>(0, max - 1)(stream); };
        for (const BoardRules::Grid& layout : layouts) {
            Board board(random, 36);
            board.Start(layout);
            for (int round = 0; round < 6; ++round) {
                const BoardSolver::Result r = BoardSolver::Solve(board);
                undos += r.undos;
                if (r.cleared) {
                    ++cleared;
                    break;
                }
                if (!board.ShuffleUsed()) {
                    board.Shuffle();
                    ++shuffles;
                } else {
                    board.Restart();
                    ++restarts;
                }
            }
        }
        ++runs;
    }
    if (runs == 0) return;
    state.counters["levels"] = static_cast<double>(layouts.size());
    state.counters["cleared"] = static_cast<double>(cleared) / runs;
    state.counters["undos"] = static_cast<double>(undos) / runs;
    state.counters["shuffles"] = static_cast<double>(shuffles) / runs;
    state.counters["restarts"] = static_cast<double>(restarts) / runs;
}
BENCHMARK(BM_SolveAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

// The deal alone over every level, for comparison.
void BM_DealAllLevels(benchmark::State& state) {
    const std::vector<Level> levels = AllLevels();
    std::vector<BoardRules::Grid> layouts;
    for (const Level& l : levels) layouts.push_back(DataLevelCsv::Instance()->GetLevelData(l.kind, l.chapter, l.level));
    std::mt19937_64 stream(1);
    auto random = [&stream](int max) { return std::uniform_int_distribution<int>(0, max - 1)(stream); };
    for (auto _ : state)
        for (const BoardRules::Grid& layout : layouts) {
            Board board(random, 36);
            benchmark::DoNotOptimize(board.Start(layout));
        }
}
BENCHMARK(BM_DealAllLevels)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
