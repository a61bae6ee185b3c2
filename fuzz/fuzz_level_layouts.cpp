// Fuzzes a chapter file of level layouts: the line split, the grid read of every layout, and the board rules
// a layout feeds (tiles from the grid, the free-tile marks, one deal). Besides crashes it checks what the
// rest of the game relies on: grids hold digit values only, the marks agree with the live free-tile rule, and
// a deal that reports a cleared board really clears it pair by pair.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "board/BoardRules.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"

namespace {

// Deals only the first layouts of an input: each is a full board's work, and more of them teach nothing new.
constexpr int kMaxDealtLayouts = 8;

// splitmix64 seeded from the input, so a test case always deals the same way.
class InputRandom {
public:
    explicit InputRandom(const std::string& text) {
        for (unsigned char c : text) state_ = (state_ ^ c) * 0x100000001b3ULL;
    }
    int operator()(int max) {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return max <= 1 ? 0 : static_cast<int>(z % static_cast<std::uint64_t>(max));
    }

private:
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

void CheckGrid(const std::string& line, const BoardRules::Grid& grid) {
    size_t commas = 0;
    for (char c : line) commas += c == ',';
    FUZZ_CHECK(grid.size() == commas + 1);
    for (const auto& row : grid)
        for (int value : row) FUZZ_CHECK(value >= 0 && value <= 9);
}

void CheckBoard(const BoardRules::Grid& grid, const std::string& text) {
    const std::vector<TilePos> tiles = BoardRules::BuildTiles(grid);
    for (const TilePos& t : tiles) FUZZ_CHECK(t.layer >= 0 && t.layer < BoardRules::kLayers && t.row >= 0 && t.column >= 0);

    const std::vector<TileMask> marks = BoardRules::CheckMask(tiles);
    FUZZ_CHECK(marks.size() == tiles.size());
    BoardRules rules(tiles);
    for (int i = 0; i < rules.Size(); ++i) {
        FUZZ_CHECK(marks[i].free == rules.IsFree(i));
        FUZZ_CHECK(marks[i].blockers.size() <= 3);
        for (int b : marks[i].blockers) FUZZ_CHECK(b >= 0 && b < rules.Size() && b != i);
    }

    InputRandom random(text);
    const DealAttempt deal = rules.DealOnce([&random](int max) { return random(max); });
    FUZZ_CHECK(rules.PresentCount() == rules.Size());
    std::vector<char> dealt(tiles.size(), 0);
    for (auto [a, b] : deal.pairs) {
        FUZZ_CHECK(a >= 0 && a < rules.Size() && b >= 0 && b < rules.Size() && a != b);
        FUZZ_CHECK(!dealt[a] && !dealt[b]);
        dealt[a] = dealt[b] = 1;
    }
    if (deal.outcome == DealOutcome::Cleared) {
        FUZZ_CHECK(deal.pairs.size() * 2 == tiles.size());
        // Taking the pairs off in deal order must always find both tiles free.
        for (auto [a, b] : deal.pairs) {
            FUZZ_CHECK(rules.IsPresent(a) && rules.IsPresent(b));
            FUZZ_CHECK(rules.IsFree(a) && rules.IsFree(b));
            rules.Remove(a);
            rules.Remove(b);
        }
        FUZZ_CHECK(rules.PresentCount() == 0);
    }
    if (deal.outcome == DealOutcome::OddTile) FUZZ_CHECK(deal.oddTile >= 0 && deal.oddTile < rules.Size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = DataLevelCsv::SplitLines(text);
    for (const std::string& line : lines) FUZZ_CHECK(!line.empty() && line.find('\n') == std::string::npos);

    DataLevelCsv* store = DataLevelCsv::Instance();
    store->normalLevelData.clear();
    store->dailyLevelData.clear();
    store->normalLevelData.push_back(lines);

    // Levels and chapters just outside the chapter answer with an empty grid.
    const int count = static_cast<int>(lines.size());
    FUZZ_CHECK(store->GetLevelData("normal", 1, 0).empty());
    FUZZ_CHECK(store->GetLevelData("normal", 1, count + 1).empty());
    FUZZ_CHECK(store->GetLevelData("normal", 2, 1).empty());
    FUZZ_CHECK(store->GetLevelData("daily", 1, 1).empty());

    for (int level = 1; level <= count; ++level) {
        const BoardRules::Grid grid = store->GetLevelData("normal", 1, level);
        CheckGrid(lines[level - 1], grid);
        if (level <= kMaxDealtLayouts) CheckBoard(grid, lines[level - 1]);
    }
    return 0;
}
