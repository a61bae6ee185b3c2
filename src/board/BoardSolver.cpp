/*
 * Searches depth first by making each move on the caller's own board and undoing it when the rest
 * fails, so a win leaves the board cleared. The search keeps three records of the same position in
 * step: the board itself, a copy of its rules for trying moves, and a running key. Run asks
 * Candidates for moves in order, applies one to all three records, recurses, and takes it back
 * from all three before trying the next.
 */
#include "board/BoardSolver.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace {
// One more free pair (8) outweighs two more blocked tiles (6) but not three (9). Layers are added
// unweighted, so height mostly separates moves that are otherwise close.
constexpr int kMobilityWeight = 8;
constexpr int kBlockWeight = 3;

class Search {
public:
    Search(Board& board, BoardSolver::Options options, BoardSolver::Result& result)
        : board_(board), options_(options), result_(result), look_(board.Rules()), keys_(board.Size()) {
        // Positions are told apart by a 64-bit key of the tiles on the board.
        std::mt19937_64 random(0x7175'6c65);
        // The generator's seed is a constant, so tile keys, and with them the search, do not vary
        // from run to run.
        for (auto& key : keys_) key = random();
        for (int t : board_.Tiles()) key_ ^= keys_[t];
    }

    bool Run() {
        if (board_.Won()) return true;
        if (result_.undos >= options_.undoBudget) return false;
        // The same tiles can be left after pairs are taken in another order; such a position is
        // dropped before it counts as searched, though the move into it still costs an undo.
        if (failed_.count(key_)) return false;
        ++result_.positions;
        const std::vector<std::pair<int, int>> candidates = Candidates();
        if (candidates.empty()) ++result_.deadEnds;
        for (const auto& [a, b] : candidates) {
            if (!board_.Match(a, b)) continue;   // cannot happen: the candidates are free pairs of one face
            Take(a, b, true);
            result_.moves.push_back({a, b});
            if (Run()) return true;
            result_.moves.pop_back();
            board_.Undo();
            Take(a, b, false);
            // Leaves before the position is noted as failed, since its other candidates are
            // untried. Each caller still undoes its own move on the way out, so the count can pass
            // the budget: reaching 2000 with four moves still on the stack ends at 2004.
            if (++result_.undos >= options_.undoBudget) return false;
        }
        failed_.insert(key_);
        return false;
    }

private:
    void Take(int a, int b, bool off) {
        // XOR is its own inverse, so the same line serves for taking the pair and for putting it
        // back.
        key_ ^= keys_[a] ^ keys_[b];
        if (off) {
            look_.Remove(a);
            look_.Remove(b);
        } else {
            look_.Restore(a);
            look_.Restore(b);
        }
    }

    int FreePairs() const {
        std::unordered_map<int, int> byFace;
        int pairs = 0;
        // Adds one at every second free tile of a face: three tiles give one pair, four give two.
        for (int t : look_.FreeTiles()) pairs += byFace[board_.Face(t)]++ % 2 == 1 ? 1 : 0;
        return pairs;
    }

    std::vector<std::pair<int, int>> Candidates() {
        std::unordered_map<int, std::vector<int>> freeByFace;
        std::unordered_map<int, int> countByFace;
        std::vector<int> faces;
        for (int t : board_.Tiles()) {
            const int face = board_.Face(t);
            if (countByFace[face]++ == 0) faces.push_back(face);
            if (board_.IsFree(t)) freeByFace[face].push_back(t);
        }
        // How many tiles each tile blocks, by the marking of the whole board (first blockers only).
        std::vector<TilePos> positions;
        positions.reserve(board_.Tiles().size());
        for (int t : board_.Tiles()) positions.push_back(board_.Place(t));
        BoardRules::CheckMask(positions, marks_, board_.Rules().Geom());
        blocks_.assign(board_.Size(), 0);
        // Blockers index the positions list, which follows the order of board_.Tiles(), so they
        // are mapped back to tile numbers before counting.
        for (const TileMark& mark : marks_)
            for (int k = 0; k < mark.count; ++k) ++blocks_[board_.Tiles()[mark.blockers[k]]];
        // Undo can reorder the board's tiles, so sorting keeps the order of faces independent of
        // the moves tried before.
        std::sort(faces.begin(), faces.end());
        std::vector<std::pair<int, std::pair<int, int>>> scored;
        for (int face : faces) {
            const std::vector<int>& tiles = freeByFace[face];
            if (tiles.size() < 2) continue;
            // Drops the pairs scored so far and returns this one alone, so Run has no alternative
            // to try here.
            if (static_cast<int>(tiles.size()) == countByFace[face]) return {{tiles[0], tiles[1]}};
            for (size_t i = 0; i < tiles.size(); ++i)
                for (size_t j = i + 1; j < tiles.size(); ++j) {
                    const int a = tiles[i], b = tiles[j];
                    // The trial runs on the copy, and both tiles must go back before the next pair
                    // is scored or the copy would no longer match the board.
                    look_.Remove(a);
                    look_.Remove(b);
                    const int mobility = FreePairs();
                    look_.Restore(a);
                    look_.Restore(b);
                    const int score = kMobilityWeight * mobility +
                                      kBlockWeight * (blocks_[a] + blocks_[b]) +
                                      board_.Place(a).layer + board_.Place(b).layer;
                    scored.push_back({score, {a, b}});
                }
        }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        std::vector<std::pair<int, int>> out;
        out.reserve(scored.size());
        for (const auto& s : scored) out.push_back(s.second);
        return out;
    }

    Board& board_;
    BoardSolver::Options options_;
    BoardSolver::Result& result_;
    BoardRules look_;   // a copy of the board's rules, one move ahead
    std::vector<std::uint64_t> keys_;
    std::uint64_t key_ = 0;
    std::unordered_set<std::uint64_t> failed_;
    std::vector<TileMark> marks_;
    std::vector<int> blocks_;
};
}  // namespace

BoardSolver::Result BoardSolver::Solve(Board& board, Options options) {
    Result result;
    result.cleared = Search(board, options, result).Run();
    return result;
}
