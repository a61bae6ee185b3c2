/*
 * Reads the layout files, checks each layout and sums up the results per chapter. Validate first
 * parses the files into a list of jobs, then worker threads run them, and after the join one
 * thread gathers violations and statistics. RunJob checks the structure, then optionally runs the
 * solver, then plays seeded deals. Deal seeds come from file, line and deal number, so the report
 * does not depend on the number of threads. Print writes one row per chapter and then the
 * violations.
 */
#include "LayoutValidator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <ostream>
#include <thread>

#include "LayoutFile.h"
#include "LayoutSolver.h"
#include "SeededRandom.h"

namespace {

std::string Where(const TilePos& t) {
    return "layer " + std::to_string(t.layer) + ", row " + std::to_string(t.row) + ", column " +
           std::to_string(t.column);
}

// Tiles are two cells wide and high: in the same row, columns 0 and 1 overlap, while 0 and 2 only
// touch.
bool Overlap(const TilePos& a, const TilePos& b) {
    return a.layer == b.layer && std::abs(a.row - b.row) < 2 && std::abs(a.column - b.column) < 2;
}

// A grid cell (row, column) of a layer lies under some tile of that layer.
bool CellCovered(const std::vector<TilePos>& tiles, int layer, int row, int column) {
    // A tile covers its own row and column and the next ones, so the cell may also belong to a
    // tile starting one earlier.
    for (const TilePos& t : tiles)
        if (t.layer == layer && (t.row == row || t.row == row - 1) && (t.column == column || t.column == column - 1))
            return true;
    return false;
}

const char* OutcomeText(DealOutcome outcome) {
    switch (outcome) {
        case DealOutcome::Cleared: return "cleared";
        case DealOutcome::DeadEnd: return "a dead end";
        case DealOutcome::NoFreeTile: return "no free tile";
        case DealOutcome::OddTile: return "an odd tile";
        case DealOutcome::Unfinished: return "tiles left over";
    }
    return "?";
}

// One layout to check. The fields from reasons on are filled by the one thread that runs the job
// and read after the threads have joined.
struct Job {
    size_t chapter;
    std::string file;
    int line;
    std::vector<TilePos> tiles;
    // results
    std::vector<std::string> reasons;
    long attempts = 0, deadEnds = 0, failed = 0;
};

void RunJob(Job& job, const LayoutValidator::Options& options) {
    job.reasons = LayoutValidator::CheckStructure(job.tiles);
    // A broken structure ends the job here, before solver and deals, and its counters stay 0.
    if (!job.reasons.empty()) return;
    if (options.solve) {
        // A solver that gives up counts as a violation too, although it proves nothing, and the
        // deals run either way.
        const auto solved = LayoutSolver::Solve(job.tiles);
        if (solved.gaveUp)
            job.reasons.push_back("solver gave up after " + std::to_string(solved.states) + " positions");
        else if (!solved.solved)
            job.reasons.push_back("cannot be cleared: every order of pairs ends with a single free tile");
    }
    BoardRules rules(job.tiles);
    std::string oddEnding;
    for (int d = 0; d < options.deals; ++d) {
        // A fresh seed per deal makes each one repeatable on its own. The line is multiplied by
        // 1,000,003 so that the numbers of neighbouring lines do not run into each other below
        // that many deals.
        SeededRandom random(SeededRandom::Hash(job.file, static_cast<uint64_t>(job.line) * 1'000'003ull + d));
        int attemptsLeft = BoardRules::kDealAttempts;
        const DealResult result = rules.Deal(attemptsLeft, [&random](int max) { return random.Below(max); });
        job.attempts += result.attempts;
        job.deadEnds += result.deadEnds;
        if (result.budgetSpent) ++job.failed;
        const DealOutcome end = result.last.outcome;
        // A spent budget is counted and judged against the allowance below; another ending that is
        // not Cleared is a violation by itself, and the first one stands for the layout.
        if (!result.budgetSpent && end != DealOutcome::Cleared && oddEnding.empty()) oddEnding = OutcomeText(end);
    }
    if (!oddEnding.empty()) job.reasons.push_back("a deal ended with " + oddEnding);
    // Integer division rounds down, so a small run may allow no lost deal at all.
    const long allowed = static_cast<long>(options.deals) * LayoutValidator::kFailuresPerThousand / 1000;
    if (job.failed > allowed)
        job.reasons.push_back("the deal met a dead end in all " + std::to_string(BoardRules::kDealAttempts) +
                              " attempts in " + std::to_string(job.failed) + " of " + std::to_string(options.deals) +
                              " deals");
}

}  // namespace

// Goes on after a finding, so one layout can yield several reasons; an empty result means the
// structure passed.
std::vector<std::string> LayoutValidator::CheckStructure(const std::vector<TilePos>& tiles) {
    std::vector<std::string> reasons;
    const int count = static_cast<int>(tiles.size());
    if (count == 0) reasons.push_back("no tiles");
    if (count % 2 == 1) reasons.push_back("odd number of tiles (" + std::to_string(count) + ")");
    if (count > kMaxTiles) reasons.push_back("more than 144 tiles (" + std::to_string(count) + ")");
    std::vector<int> perLayer(BoardRules::kLayers, 0);
    for (const TilePos& t : tiles) {
        // The tile also fills the next row and column, hence the + 1: the last row and column
        // cannot hold its upper left cell.
        if (t.layer < 0 || t.layer >= BoardRules::kLayers || t.row < 0 || t.row + 1 >= BoardRules::kRowsPerLayer ||
            t.column < 0 || t.column + 1 >= BoardRules::kColumns) {
            reasons.push_back("tile at " + Where(t) + " reaches outside the grid");
            // Skips the count below, where a bad layer would index perLayer out of range.
            continue;
        }
        ++perLayer[t.layer];
    }
    for (int l = 1; l < BoardRules::kLayers; ++l)
        if (perLayer[l] > 0 && perLayer[l - 1] == 0)
            reasons.push_back("layer " + std::to_string(l - 1) + " is empty under tiles on layer " + std::to_string(l));
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (Overlap(tiles[i], tiles[j]))
                reasons.push_back("tile at " + Where(tiles[i]) + " overlaps the tile at row " +
                                  std::to_string(tiles[j].row) + ", column " + std::to_string(tiles[j].column));
    for (const TilePos& t : tiles) {
        if (t.layer == 0) continue;
        bool supported = true;
        // The four cells may be held by different tiles: a tile at row 1, column 1 on layer 1 is
        // fully carried by tiles at (0,0), (0,2), (2,0) and (2,2) on layer 0.
        for (int r = t.row; r <= t.row + 1; ++r)
            for (int c = t.column; c <= t.column + 1; ++c)
                if (!CellCovered(tiles, t.layer - 1, r, c)) supported = false;
        if (!supported) reasons.push_back("tile at " + Where(t) + " does not rest fully on the layer below");
    }
    return reasons;
}

LayoutValidator::Report LayoutValidator::Validate(const std::filesystem::path& dir, const Options& options) {
    Report report;
    std::vector<Job> jobs;
    std::map<std::string, std::pair<std::string, int>> seen;  // line text -> first file and line
    const auto& chapters = LayoutFile::Chapters();
    for (size_t ci = 0; ci < chapters.size(); ++ci) {
        const ChapterInfo& info = chapters[ci];
        ChapterStats stats;
        stats.name = info.name;
        // Added before the file is read, so that report.chapters keeps the same index as chapters
        // even when reading fails.
        report.chapters.push_back(stats);
        const std::string file = info.kind + "/" + info.name + ".txt";
        std::string error;
        const auto lines = LayoutFile::ReadLines(LayoutFile::PathOf(dir, info), &error);
        if (!lines) {
            report.violations.push_back({file, 0, error});
            continue;
        }
        if (static_cast<int>(lines->size()) != info.levels)
            report.violations.push_back({file, 0, "holds " + std::to_string(lines->size()) + " layouts, not " +
                                                      std::to_string(info.levels)});
        for (size_t i = 0; i < lines->size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            const std::string& text = (*lines)[i];
            const auto grid = LayoutFile::Parse(text, &error);
            if (!grid) {
                report.violations.push_back({file, lineNo, error});
                continue;
            }
            // Compares the text of the line and keeps the first place it was seen; a repeat is
            // reported but still checked as a job of its own.
            const auto [first, fresh] = seen.emplace(text, std::make_pair(file, lineNo));
            if (!fresh)
                report.violations.push_back({file, lineNo, "same layout as " + first->second.first + " line " +
                                                               std::to_string(first->second.second)});
            jobs.push_back({ci, file, lineNo, BoardRules::BuildTiles(*grid), {}, 0, 0, 0});
        }
    }

    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0, hence the minimum of one thread.
    const unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic counter hands each index to one thread, so the jobs need no lock; the
            // vector itself must not change size while the threads run.
            for (size_t i = next++; i < jobs.size(); i = next++) RunJob(jobs[i], options);
        });
    for (auto& thread : pool) thread.join();

    std::vector<std::vector<const Job*>> byChapter(chapters.size());
    for (const Job& job : jobs) {
        byChapter[job.chapter].push_back(&job);
        for (const std::string& reason : job.reasons) report.violations.push_back({job.file, job.line, reason});
    }
    for (size_t ci = 0; ci < chapters.size(); ++ci) {
        ChapterStats& stats = report.chapters[ci];
        long tileSum = 0, layerSum = 0;
        for (const Job* job : byChapter[ci]) {
            const int count = static_cast<int>(job->tiles.size());
            int layers = 0;
            for (const TilePos& t : job->tiles) layers = std::max(layers, t.layer + 1);
            // The first layout sets both ends of the ranges, since a minimum starting at 0 would
            // never rise.
            if (stats.levels == 0) {
                stats.minTiles = stats.maxTiles = count;
                stats.minLayers = stats.maxLayers = layers;
            }
            ++stats.levels;
            stats.minTiles = std::min(stats.minTiles, count);
            stats.maxTiles = std::max(stats.maxTiles, count);
            stats.minLayers = std::min(stats.minLayers, layers);
            stats.maxLayers = std::max(stats.maxLayers, layers);
            tileSum += count;
            layerSum += layers;
            stats.deals += options.deals;
            stats.attempts += job->attempts;
            stats.deadEnds += job->deadEnds;
            stats.failedDeals += job->failed;
            const double rate = job->attempts ? static_cast<double>(job->deadEnds) / job->attempts : 0;
            // Strictly greater, so the earlier line wins a tie.
            if (rate > stats.worstRate) stats.worstRate = rate, stats.worstLine = job->line;
        }
        // A chapter without a parsed layout skips the means instead of dividing by zero.
        if (stats.levels) {
            stats.meanTiles = static_cast<double>(tileSum) / stats.levels;
            stats.meanLayers = static_cast<double>(layerSum) / stats.levels;
        }
        report.layouts += stats.levels;
    }
    std::stable_sort(report.violations.begin(), report.violations.end(),
                     [](const Violation& a, const Violation& b) { return a.file == b.file ? a.line < b.line : a.file < b.file; });
    return report;
}

void LayoutValidator::Print(const Report& report, std::ostream& out) {
    // snprintf cuts a longer row at the buffer size instead of writing past it.
    char buffer[320];
    for (const ChapterStats& s : report.chapters) {
        std::snprintf(buffer, sizeof buffer,
                      "%-15s %3d levels  tiles %3d-%3d mean %5.1f  layers %d-%d mean %.2f  dead ends %5.2f%% of %ld "
                      "attempts (worst line %d: %.1f%%)  deals lost %ld of %ld\n",
                      s.name.c_str(), s.levels, s.minTiles, s.maxTiles, s.meanTiles, s.minLayers, s.maxLayers,
                      s.meanLayers, s.DeadEndRate() * 100, s.attempts, s.worstLine, s.worstRate * 100, s.failedDeals,
                      s.deals);
        out << buffer;
    }
    for (const Violation& v : report.violations) out << v.file << ":" << v.line << ": " << v.reason << "\n";
    if (report.Ok())
        out << "OK: " << report.layouts << " layouts\n";
    else
        out << report.violations.size() << " violations in " << report.layouts << " layouts\n";
}
