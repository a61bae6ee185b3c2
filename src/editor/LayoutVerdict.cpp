#include "editor/LayoutVerdict.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "board/BoardRules.h"
#include "engine/text/Catalogue.h"

namespace {

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

LayoutVerdict StoppedVerdict() {
    LayoutVerdict verdict;
    verdict.state = LayoutVerdict::State::Stopped;
    return verdict;
}

std::string Replace(std::string text, const std::string& mark, const std::string& value) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// The rules over the tiles as a layout file is played: TilePos{z, y, x}, the layout's own size.
BoardRules RulesOf(const std::vector<PeerTile>& tiles) {
    std::vector<TilePos> places;
    int width = 0, depth = 0;
    places.reserve(tiles.size());
    for (const PeerTile& t : tiles) {
        places.push_back({t.z, t.y, t.x});
        width = std::max(width, t.x + PeerLayout::kTileSide);
        depth = std::max(depth, t.z + 1);
    }
    return BoardRules(std::move(places), BoardGeometry::Fitting(width, depth));
}

// The length of the longest chain of tiles each covering the next (a covering tile is never free with
// the one below it, nor with anything under that).
int LongestStack(const std::vector<PeerTile>& tiles, BoardRules& rules) {
    const int n = static_cast<int>(tiles.size());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return tiles[a].z > tiles[b].z; });
    for (int i = 0; i < n; ++i) rules.Remove(i);
    // depth[t]: the longest chain from the top that ends at t.
    std::vector<int> depth(n, 1);
    int best = n ? 1 : 0;
    for (int k = 0; k < n; ++k) {
        const int lower = order[k];
        for (int j = 0; j < k; ++j) {
            const int upper = order[j];
            const PeerTile& a = tiles[upper];
            const PeerTile& b = tiles[lower];
            if (a.z <= b.z || std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1) continue;
            // Near enough to cover it; the rules say whether it does.
            rules.Restore(upper);
            rules.Restore(lower);
            const bool covers = !rules.IsFree(lower);
            rules.Remove(upper);
            rules.Remove(lower);
            if (covers) depth[lower] = std::max(depth[lower], depth[upper] + 1);
        }
        best = std::max(best, depth[lower]);
    }
    for (int i = 0; i < n; ++i) rules.Restore(i);
    return best;
}

// The simple reasons, into `verdict`: a stack higher than the tiles left to pair it with, or a single
// free tile at the start (every other tile under it or held by it), which has nothing to pair with.
bool SimpleReason(const std::vector<PeerTile>& tiles, BoardRules& rules, LayoutVerdict& verdict) {
    const int n = static_cast<int>(tiles.size());
    const int stack = LongestStack(tiles, rules);
    if (stack > n - stack) {
        verdict.reason = LayoutVerdict::Reason::Stack;
        verdict.count = stack;
        verdict.others = n - stack;
        return true;
    }
    for (int i = 0; i < rules.Size(); ++i) rules.Restore(i);
    if (const std::vector<int> free = rules.FreeTiles(); free.size() == 1) {
        verdict.reason = LayoutVerdict::Reason::OneFree;
        verdict.tile = tiles[free[0]];
        return true;
    }
    return false;
}

}  // namespace

std::string LayoutVerdict::Text() const {
    switch (state) {
        case State::CanBeWon: return tr("can be won");
        case State::CannotBeWon: return tr("cannot be won: ") + ReasonText();
        case State::Unsure: return tr("may not be won: ") + ReasonText();
        case State::Checking:
        case State::Stopped: return tr("checking…");
    }
    return "";
}

std::string LayoutVerdict::ReasonText() const {
    switch (reason) {
        case Reason::None: return "";
        case Reason::NoTiles: return tr("no tiles yet");
        case Reason::OddCount:
            return Replace(trn("an odd count ({n} tile)", "an odd count ({n} tiles)", count), "{n}", std::to_string(count));
        case Reason::Stack: {
            const std::string text = others == 0 ? tr("a stack of {n} tiles with no other tile to pair them with")
                                                 : trn("a stack of {n} tiles with only {m} other tile to pair them with",
                                                       "a stack of {n} tiles with only {m} other tiles to pair them with", others);
            return Replace(Replace(text, "{n}", std::to_string(count)), "{m}", std::to_string(others));
        }
        case Reason::OneFree: {
            const std::string where = "x " + std::to_string(tile.x) + ", y " + std::to_string(tile.y) + ", " + tr("layer") +
                                      " " + std::to_string(tile.z);
            return Replace(tr("the tile at {at} is the only one free at the start"), "{at}", where);
        }
        case Reason::NoOrder: return tr("no order of pairs clears it");
        case Reason::BudgetSpent:
            return Replace(tr("no way to clear it found in {n} positions"), "{n}", std::to_string(positions));
    }
    return "";
}

std::string LayoutVerdict::Name() const {
    switch (state) {
        case State::CanBeWon: return "can be won";
        case State::CannotBeWon: return "cannot be won";
        case State::Unsure: return "unsure";
        case State::Checking:
        case State::Stopped: return "checking";
    }
    return "checking";
}

LayoutVerdict LayoutVerdict::Quick(const std::vector<PeerTile>& tiles) {
    LayoutVerdict verdict;
    if (tiles.empty()) {
        verdict.state = State::CannotBeWon;
        verdict.reason = Reason::NoTiles;
    } else if (tiles.size() % 2 != 0) {
        verdict.state = State::CannotBeWon;
        verdict.reason = Reason::OddCount;
        verdict.count = static_cast<int>(tiles.size());
    }
    return verdict;
}

LayoutVerdict LayoutVerdict::Judge(const std::vector<PeerTile>& tiles, const std::atomic<bool>* stop, long budget) {
    LayoutVerdict verdict = Quick(tiles);
    if (verdict.state != State::Checking) return verdict;
    BoardRules rules = RulesOf(tiles);
    // A fixed stream: the same layout gets the same answer, and the same reason.
    std::mt19937 stream(0x6564'6974);
    const BoardRules::RandomSource random = [&stream](int max) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, max - 1)(stream));
    };
    // The backward deal clears most layouts that can be won at its first or second attempt.
    int attempts = BoardRules::kDealAttempts;
    if (rules.Deal(attempts, random).last.outcome == DealOutcome::Cleared) {
        verdict.state = State::CanBeWon;
        return verdict;
    }
    if (Stopped(stop)) return StoppedVerdict();
    if (SimpleReason(tiles, rules, verdict)) {
        verdict.state = State::CannotBeWon;
        return verdict;
    }
    BoardRules::SearchReport report;
    const DealAttempt found = rules.DealBySearch(random, budget, report, stop);
    verdict.searched = true;
    verdict.positions = report.positions;
    if (found.outcome == DealOutcome::Cleared) {
        verdict.state = State::CanBeWon;
        return verdict;
    }
    if (report.stopped) return StoppedVerdict();
    verdict.state = report.complete ? State::CannotBeWon : State::Unsure;
    verdict.reason = report.complete ? Reason::NoOrder : Reason::BudgetSpent;
    return verdict;
}
