#include "controller/AutoPlayer.h"

#include "controller/UIControl.h"
#include "board/BoardSolver.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "engine/core/Log.h"

namespace {
constexpr long kSettleFrames = 1200;   // the longest wait for the layers (20 s of game time)

class Play {
public:
    Play(UIGame& game, const std::function<void()>& frame, AutoPlayer::Options options, AutoPlayer::Stats& stats)
        : game_(game), frame_(frame), options_(options), stats_(stats) {}

    void Run() {
        if (!Settle()) return;
        stats_.tiles = game_.Model().TilesLeft();
        for (;;) {
            // The search runs on a copy of the model; only the moves that clear it are played on the board.
            Board look = game_.Model();
            const BoardSolver::Result found = BoardSolver::Solve(look, BoardSolver::Options{options_.undoBudget});
            stats_.undos += found.undos;
            stats_.deadEnds += found.deadEnds;
            if (found.cleared) {
                for (const auto& [a, b] : found.moves) {
                    if (!Take(a, b)) {
                        engine::Log::Error("AutoPlayer: a move of two free tiles was not taken; giving up");
                        return;
                    }
                    ++stats_.moves;
                    // Seen at once: a layout file's win leaves for its list, and takes the board along,
                    // while the pace's frames run.
                    stats_.cleared = game_.Model().Won();
                    for (int i = 0; i < options_.pace; ++i) frame_();
                    stats_.frames += options_.pace;
                }
                return;
            }
            if (!LastResort()) return;
        }
    }

private:
    // Both tiles tapped as a player taps them, in one frame: the pair flies while the next is taken.
    bool Take(int a, int b) {
        if (!game_.IsShow() || !game_.TakesTileTaps()) return false;
        for (int tile : {a, b})
            if (UIMahjong* mj = game_.View(tile)) mj->Onclick();
        const auto& history = game_.Model().History();
        return !history.empty() && history.back() == std::vector<int>{a, b};
    }

    // Until the board takes taps: the layers may still be sliding in, the tiles take their taps all the
    // same (the pairs fly from where they are).
    bool Settle() {
        long ran = 0;
        const bool ok = AutoPlayer::RunUntil([this] { return !game_.IsShow() || game_.TakesTileTaps(); },
                                             kSettleFrames, frame_, &ran);
        stats_.frames += ran;
        return ok && game_.IsShow();
    }

    // The one shuffle, then restarts, as a player would: through the buttons and the confirmation.
    bool LastResort() {
        UIControl* control = UIControl::gUIControl.get();
        const int deals = game_.DealCount();
        if (!game_.Model().ShuffleUsed() && control && control->uiShuffle) {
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
        return dealt && Settle();
    }

    UIGame& game_;
    const std::function<void()>& frame_;
    AutoPlayer::Options options_;
    AutoPlayer::Stats& stats_;
};
}  // namespace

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
    // The moves are no player's: the board they leave is written once, at the end.
    game.SetBoardWritesHeld(true);
    Play(game, frame, options, stats).Run();
    game.SetBoardWritesHeld(false);
    return stats;
}
