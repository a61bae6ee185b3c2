/*
 * Runs layouts through the board model and the solver with no screen. Run reads them one by one
 * and hands each to Play, which deals a board and lets the solver loose on it, following a failed
 * run with a shuffle or a restart. Play only gathers figures; Run times them, writes them as a
 * JSON line, adds them to the totals and derives the exit code from the summary.
 */
#include "controller/LayoutAutoplay.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "controller/Autoplay.h"
#include "board/BoardSolver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "layoutfiles/LayoutLibrary.h"

namespace {
// A report lists its attempts, so one call can raise deals by several, while searched rises by one
// at most.
void Count(const Board::DealReport& report, LayoutAutoplay::Stats& stats) {
    stats.deals += static_cast<int>(report.attempts.size());
    stats.searched += report.searched ? 1 : 0;
}
}  // namespace

LayoutAutoplay::Stats LayoutAutoplay::Play(const PeerLayout& layout, const Board::RandomSource& random) {
    Stats stats;
    Board board(random, kFaceCount);
    if (layout.TileCount() % 2 != 0) engine::Log::Info(layout.OddCountLine());
    Board::DealReport report = board.StartPeerLayout(layout);
    Count(report, stats);
    // Read before the first solver run, so it is the dealt number of tiles and not what a failed
    // run left.
    stats.tiles = board.TilesLeft();
    if (report.budgetSpent) return stats;   // no deal can clear this layout
    // A failed round adds one to either shuffles or restarts, so twelve failures with the budget
    // never spent leave those two figures summing to 12.
    for (int round = 0; round < kRounds; ++round) {
        const BoardSolver::Result r = BoardSolver::Solve(board);
        stats.moves += static_cast<int>(r.moves.size());
        stats.undos += r.undos;
        stats.deadEnds += r.deadEnds;
        if (r.cleared) {
            stats.cleared = true;
            break;
        }
        if (!board.ShuffleUsed()) {
            ++stats.shuffles;
            if (auto shuffled = board.Shuffle()) report = *shuffled;
        } else {
            ++stats.restarts;
            report = board.Restart();
        }
        Count(report, stats);
        if (report.budgetSpent) break;
    }
    return stats;
}

int LayoutAutoplay::Run(const std::filesystem::path& path, std::ostream& out) {
    const auto random = [](int max) { return engine::Random::Range(0, max); };
    const auto started = std::chrono::steady_clock::now();
    Autoplay::Totals totals;
    int layouts = 0;
    auto play = [&](const LayoutLibrary::Entry& entry) {
        ++layouts;
        const auto layoutStarted = std::chrono::steady_clock::now();
        const Stats stats = Play(entry.layout, random);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - layoutStarted).count();
        nlohmann::ordered_json line;
        line["kind"] = "file";
        line["file"] = entry.layout.source.string();
        // A map file holds several layouts: the map's scorename tells them apart.
        if (entry.key != entry.layout.id) line["map"] = entry.layout.id;
        line["name"] = entry.layout.name;
        line["tiles"] = stats.tiles;
        line["moves"] = stats.moves;
        line["undos"] = stats.undos;
        line["deals"] = stats.deals;
        line["deadEnds"] = stats.deadEnds;
        line["searched"] = stats.searched;
        line["restarts"] = stats.restarts;
        line["shuffles"] = stats.shuffles;
        // Keeps one decimal: 12.345 ms becomes 123.45, rounds to 123 and is written as 12.3.
        line["ms"] = std::round(ms * 10) / 10;
        line["cleared"] = stats.cleared;
        // A path or name need not be valid UTF-8, and the default handler would throw on it and
        // end the run; replace writes a substitute character instead. The endl flushes, so a
        // reader sees each result as its layout ends.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        totals.Add(line, stats.cleared);
    };
    // File by file: only one file's layouts are held at a time, whatever the folder holds.
    for (const std::filesystem::path& file : LayoutLibrary::Files(path))
        for (const LayoutLibrary::Entry& entry : LayoutLibrary::ReadFile(file)) play(entry);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const nlohmann::ordered_json summary = totals.Summary(seconds);
    out << summary.dump() << std::endl;
    if (layouts == 0) engine::Log::Error("autoplay: no layout could be read from " + engine::Log::Outside(path.string(), 400));
    // The layout count is tested too, because a run that played nothing has no failure to show.
    return layouts > 0 && summary["failed"] == 0 ? 0 : 1;
}
