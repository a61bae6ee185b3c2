/*
 * Connects a board in play with the dialogs that answer for it. A restart confirmation and the
 * ways out of a dead end are looked up through the current Navigator, given callbacks into the
 * board, then shown. The callbacks hold references instead of raw pointers and look the board up
 * again when they run.
 */
#include "controller/BoardDialogs.h"

#include <functional>
#include <utility>

#include "board/Navigator.h"
#include "board/UIGame.h"
#include "engine/core/Log.h"
#include "screens/UIGuide.h"
#include "screens/UITipDeadEnd.h"
#include "screens/UITipRestart.h"

namespace {
// Taken by value so that the coroutine's own frame keeps the function alive across the wait; a
// reference to the caller's temporary would dangle by the next frame.
engine::Routine NextFrameThen(std::function<void()> then) {
    co_await engine::NextFrame{};
    then();
}
}  // namespace

void BoardDialogs::Shown() { UIGuide::ShowOnFirstLevelIfDue(); }

bool BoardDialogs::AskRestart(UIGame& game) {
    Navigator* control = Navigator::Current();
    // Null when there is no navigator, no such dialog or one of another type; the caller then
    // restarts without asking.
    auto* confirm = control ? dynamic_cast<UITipRestart*>(control->Find(Navigator::Screen::ConfirmRestart)) : nullptr;
    if (!confirm) return false;
    confirm->onYes = [ref = game.RefAs<UIGame>()] {
        if (UIGame* g = ref.get()) g->ReStartGame();
    };
    control->Show(Navigator::Screen::ConfirmRestart, true, nullptr, nullptr);
    return true;
}

void BoardDialogs::OfferWayOut(UIGame& game) {
    Navigator* control = Navigator::Current();
    auto* dialog = control ? dynamic_cast<UITipDeadEnd*>(control->Find(Navigator::Screen::DeadEnd)) : nullptr;
    if (!dialog) return;
    engine::Log::Info("UIGame: no free pair is left; the ways out are offered");
    auto self = game.RefAs<UIGame>();
    auto act = [self](void (UIGame::*way)()) {
        // The dialog runs its choice as it closes, still open: the board takes it a frame later.
        return [self, way] {
            if (UIGame* g = self.get())
                g->StartCoroutine(NextFrameThen([self, way] {
                    if (UIGame* board = self.get()) (board->*way)();
                }));
        };
    };
    UITipDeadEnd::Ways ways;
    ways.undo = act(&UIGame::BackStep);
    ways.shuffle = act(&UIGame::Shuffle);
    ways.restart = act(&UIGame::RestartLevel);
    ways.newGame = act(&UIGame::NewDeal);
    // Read once, as the offer is made: a board whose shuffle is spent still gets the dialog, with
    // canShuffle false.
    ways.canShuffle = !game.Model().ShuffleUsed();
    dialog->Offer(std::move(ways));
    control->Show(Navigator::Screen::DeadEnd, true, nullptr, nullptr);
}
