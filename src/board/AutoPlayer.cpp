/*
 * Solves the board on screen by depth-first search, using the live game as the working position
 * and a private rules model to look one move ahead. The main loop taps the next candidate pair,
 * pushes the position it leads to, and undoes the last match when a position has nothing left to
 * try. The search stack and the game's undo history must stay in step, with one match per push and
 * one undo per pop until a reset empties the stack. After a shuffle or a restart the tiles are
 * numbered afresh and the search begins again.
 */
#include "board/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/UIControl.h"
#include "board/BoardRules.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "engine/core/Log.h"

namespace {
constexpr long kSettleFrames = 1200;   // the longest wait for the layers (20 s of game time)
constexpr int kBlockWeight = 10;
constexpr int kMobilityWeight = 25;   // free pairs left after the move

// The tiles present, as bits over the tiles the level was dealt with.
struct Key {
    // Three words of 64 bits give room for tile numbers 0 to 191.
    std::array<std::uint64_t, 3> bits{};
    bool operator==(const Key&) const = default;
};
// The multipliers spread the words before they are combined. A collision costs only time, because
// the set still compares whole keys.
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<std::uint64_t>()(k.bits[0] * 0x9E3779B97F4A7C15ULL ^ k.bits[1] * 0xC2B2AE3D27D4EB4FULL ^ k.bits[2]);
    }
};

using Pair = std::pair<UIMahjong*, UIMahjong*>;

// One position on the current line of play. Candidates before `next` have been tried, so coming
// back to the node by an undo goes on with the following one.
struct Node {
    std::vector<Pair> candidates;
    size_t next = 0;
    Key key;
};

class Search {
public:
    Search(UIGame& game, const std::function<void()>& frame, AutoPlayer::Options options, AutoPlayer::Stats& stats)
        : game_(game), frame_(frame), options_(options), stats_(stats) {}

    // Each pass does at most one match or one undo and then runs a frame. Every early return
    // leaves `cleared` false; it becomes true only when the tile list is found empty.
    void Run() {
        if (!Settle()) return;
        stats_.tiles = static_cast<int>(game_.uiMjList.size());
        Reset();
        int undosSinceReset = 0;
        while (stats_.frames < options_.maxFrames) {
            if (game_.uiMjList.empty()) {
                stats_.cleared = true;
                return;
            }
            if (!game_.IsShow()) return;
            // While the screen takes no input, time passes but no candidate is used up, so the
            // same move is tried again later.
            if (!game_.TakesTileTaps() || !game_.TakesBoardButtons()) {
                Step();
                continue;
            }
            Node& node = stack_.back();
            if (node.next < node.candidates.size()) {
                const Pair pair = node.candidates[node.next++];
                pair.first->Onclick();
                pair.second->Onclick();
                // A tap reports nothing back, so the game's history is the proof: its last entry
                // must be exactly these two tiles in tap order. Going on without it would put the
                // stack out of step with the board.
                const bool matched = !game_.mjPairList.empty() && game_.mjPairList.back().size() == 2 &&
                                     game_.mjPairList.back()[0] == pair.first && game_.mjPairList.back()[1] == pair.second;
                if (!matched) {
                    engine::Log::Error("AutoPlayer: a move of two free tiles was not taken; giving up");
                    return;
                }
                ++stats_.moves;
                // This may move the stack's storage, so `node` must not be used after it.
                Push();
            } else {
                // The key is stored before the pop, which destroys the node it belongs to.
                failed_.insert(node.key);
                stack_.pop_back();
                // An empty stack means that the starting position itself is exhausted, so there is
                // no match of this search left to undo.
                if (stack_.empty() || undosSinceReset >= options_.undoBudget) {
                    if (!LastResort()) return;
                    undosSinceReset = 0;
                    continue;
                }
                game_.BackStep();
                ++stats_.undos;
                ++undosSinceReset;
            }
            Step();
        }
    }

private:
    void Step() {
        frame_();
        ++stats_.frames;
    }

    // The wait also ends when the screen goes away, hence the second look at IsShow before
    // reporting success.
    bool Settle() {
        long ran = 0;
        const bool ok = AutoPlayer::RunUntil([this] { return !game_.IsShow() || game_.IsBoardSettled(); },
                                             kSettleFrames, frame_, &ran);
        stats_.frames += ran;
        return ok && game_.IsShow();
    }

    // A fresh search from the present board.
    void Reset() {
        // Numbers the tiles from 0 in list order. The same number is used in index_, tiles_, the
        // model and the key bits, so these have to be rebuilt together. Failed positions go too,
        // since a key records which tiles are present but not their faces.
        index_.clear();
        tiles_.clear();
        std::vector<TilePos> positions;
        for (UIMahjong* mj : game_.uiMjList) {
            index_.emplace(mj, static_cast<int>(index_.size()));
            tiles_.push_back(mj);
            positions.push_back({mj->mLayer(), mj->mRowindex(), mj->mColumnindex()});
        }
        model_ = std::make_unique<BoardRules>(std::move(positions));
        failed_.clear();
        stack_.clear();
        Push();
    }

    Key CurrentKey() const {
        Key key;
        for (UIMahjong* mj : game_.uiMjList) {
            auto it = index_.find(mj);
            if (it == index_.end()) continue;
            // Tile 70, for example, is bit 6 of word 1.
            key.bits[it->second / 64] |= std::uint64_t{1} << (it->second % 64);
        }
        return key;
    }

    void Push() {
        Node node;
        node.key = CurrentKey();
        // A position known to have failed gets no candidates, so the main loop undoes it on its
        // next turn. It is not counted again as a dead end.
        if (!failed_.count(node.key)) node.candidates = Candidates();
        if (node.candidates.empty() && !game_.uiMjList.empty() && !failed_.count(node.key)) ++stats_.deadEnds;
        stack_.push_back(std::move(node));
    }

    // Free pairs of equal faces in the model as it stands.
    int FreePairs() const {
        std::unordered_map<int, int> freeByFace;
        int pairs = 0;
        // Every second free tile of a face completes a pair, so five free tiles of one face count
        // as two pairs.
        for (int i : model_->FreeTiles()) pairs += freeByFace[tiles_[i]->mSuit()]++ % 2 == 1 ? 1 : 0;
        return pairs;
    }

    // The free pairs, best first: by the free pairs the move leaves, the tiles it uncovers and height. A
    // pair that cannot spoil the board (every tile left of its face is free) is the only candidate.
    std::vector<Pair> Candidates() const {
        // The model follows the board: present exactly when on it.
        for (int i = 0; i < model_->Size(); ++i) model_->Remove(i);
        // Everything was removed above and is restored here, so matches and undos since the last
        // call need no tracking.
        for (UIMahjong* mj : game_.uiMjList)
            if (auto it = index_.find(mj); it != index_.end()) model_->Restore(it->second);
        std::map<int, std::vector<UIMahjong*>> freeByFace;
        std::unordered_map<int, int> countByFace;
        std::unordered_map<const UIMahjong*, int> blocks;
        for (UIMahjong* mj : game_.uiMjList) {
            ++countByFace[mj->mSuit()];
            if (mj->mCanMatch()) freeByFace[mj->mSuit()].push_back(mj);
            // Counts, for a tile, how many others on the board name it as a partner.
            for (UIMahjong* p : mj->uiMjPartner())
                if (p != mj) ++blocks[p];
        }
        std::vector<std::pair<int, Pair>> scored;
        for (auto& [face, tiles] : freeByFace) {
            if (tiles.size() < 2) continue;
            // Compares the free tiles of the face with all of its tiles still on the board.
            const bool safe = static_cast<int>(tiles.size()) == countByFace[face];
            for (size_t i = 0; i < tiles.size(); ++i)
                for (size_t j = i + 1; j < tiles.size(); ++j) {
                    UIMahjong* a = tiles[i];
                    UIMahjong* b = tiles[j];
                    auto blocked = [&](const UIMahjong* t) {
                        auto it = blocks.find(t);
                        return it == blocks.end() ? 0 : it->second;
                    };
                    if (safe) return {{a, b}};
                    int mobility = 0;
                    auto ia = index_.find(a), ib = index_.find(b);
                    if (ia != index_.end() && ib != index_.end()) {
                        // Tries the move on the model alone and puts both tiles back, so the next
                        // pair is judged from the same position.
                        model_->Remove(ia->second);
                        model_->Remove(ib->second);
                        mobility = FreePairs();
                        model_->Restore(ia->second);
                        model_->Restore(ib->second);
                    }
                    // With 4 pairs left, 1 and 2 tiles blocked, and layers 2 and 0, the score is
                    // 25*4 + 10*3 + 2 = 132.
                    const int score = kMobilityWeight * mobility + kBlockWeight * (blocked(a) + blocked(b)) +
                                      a->mLayer() + b->mLayer();
                    scored.push_back({score, {a, b}});
                }
        }
        // Equal scores keep their order, which follows the face number and then the board list.
        std::stable_sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        std::vector<Pair> out;
        out.reserve(scored.size());
        for (auto& s : scored) out.push_back(s.second);
        return out;
    }

    // The one shuffle, then restarts.
    bool LastResort() {
        UIControl* control = UIControl::gUIControl.get();
        engine::GameObject* mask = game_.mShuffleBtnMask.get();
        // Read before the shuffle or restart, so that the wait below can tell the new deal from
        // the present one.
        const int deals = game_.DealCount();
        const bool canShuffle = mask && !mask->activeSelf() && control && control->uiShuffle;
        if (canShuffle) {
            game_.Shuffle();
            UIShuffle* dialog = control->uiShuffle.get();
            if (!dialog || !dialog->IsShow()) return false;
            dialog->Yes();
            ++stats_.shuffles;
        } else {
            if (stats_.restarts >= options_.maxRestarts) return false;
            game_.ReStartGame();
            ++stats_.restarts;
        }
        // The faces change once the layers are out: wait for the deal, then for the layers to come in.
        long ran = 0;
        const bool dealt = AutoPlayer::RunUntil([&] { return !game_.IsShow() || game_.DealCount() > deals; },
                                                kSettleFrames, frame_, &ran);
        stats_.frames += ran;
        // If the screen closed during the wait, `dealt` is still true; Settle then returns false
        // and the search stops.
        if (!dealt || !Settle()) return false;
        Reset();
        return true;
    }

    UIGame& game_;
    // Held by reference, as are the game and the stats, so the caller's objects must outlive the
    // search.
    const std::function<void()>& frame_;
    AutoPlayer::Options options_;
    AutoPlayer::Stats& stats_;
    std::unordered_map<const UIMahjong*, int> index_;
    std::vector<UIMahjong*> tiles_;
    std::unique_ptr<BoardRules> model_;   // the same rules, for looking one move ahead
    std::unordered_set<Key, KeyHash> failed_;
    std::vector<Node> stack_;
};
}  // namespace

// The condition is tested before each frame, so one that already holds runs none. It is asked once
// more at the end, so it should give the same answer when repeated.
bool AutoPlayer::RunUntil(const std::function<bool()>& done, long maxFrames, const std::function<void()>& frame,
                          long* framesRun) {
    long ran = 0;
    while (!done()) {
        if (ran >= maxFrames) break;
        frame();
        ++ran;
    }
    if (framesRun) *framesRun = ran;
    return done();
}

AutoPlayer::Stats AutoPlayer::Solve(UIGame& game, const std::function<void()>& frame, Options options) {
    Stats stats;
    // The search's moves and undos are no player's: the board it leaves is written once, at the end.
    game.SetBoardWritesHeld(true);
    Search(game, frame, options, stats).Run();
    // Reached whichever way Run returned, so a search that gave up also releases the hold.
    game.SetBoardWritesHeld(false);
    return stats;
}
