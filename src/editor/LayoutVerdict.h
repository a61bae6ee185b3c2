#pragma once
// Whether a layout can be won: some deal of faces lets every tile leave the board in pairs of tiles free
// together, under the genre's free-tile rule over the layout's own size (as a layout file is played).
//
// The judgement goes from the cheap to the dear: no tiles or an odd count at once; then the backward
// deal, whose clearing is a proof; then the simple reasons a layout cannot be won (a stack of tiles each
// on the next, more of them than other tiles to pair them with; a single tile free at the start); then
// the search, which either clears it, proves that nothing does, or gives up at its budget. The search
// stops early when asked (the next edit).
#include <atomic>
#include <string>
#include <vector>

#include "layoutfiles/PeerLayout.h"

struct LayoutVerdict {
    enum class State {
        Checking,     // not known yet
        CanBeWon,
        CannotBeWon,  // with a reason
        Unsure,       // the search spent its budget without clearing it
        Stopped,      // asked to stop before an answer
    };
    static constexpr long kSearchBudget = 400'000;   // positions

    // Why it cannot be won (or, for Unsure, why it is not known). Kept as facts rather than text: the
    // judgement runs on a worker thread, and the text is the player's language's, made on the frame.
    enum class Reason {
        None,
        NoTiles,
        OddCount,      // `count` tiles
        Stack,         // a stack of `count` tiles, `others` tiles beside it
        OneFree,       // `tile` is the only one free at the start
        NoOrder,       // the search tried every order
        BudgetSpent,   // the search gave up after `positions`
    };

    State state = State::Checking;
    Reason reason = Reason::None;
    int count = 0;
    int others = 0;
    PeerTile tile;
    long positions = 0;   // the search's, when it ran
    bool searched = false;

    // What the editor shows: "can be won", "cannot be won: REASON", "checking…".
    std::string Text() const;
    // The reason as the player reads it after "cannot be won: ", empty for none.
    std::string ReasonText() const;
    // The state's name for the dump: "checking", "can be won", "cannot be won", "unsure".
    std::string Name() const;

    // The answer that needs no search (no tiles, an odd count), else Checking.
    static LayoutVerdict Quick(const std::vector<PeerTile>& tiles);
    // The whole judgement; `stop` may be raised from another thread.
    static LayoutVerdict Judge(const std::vector<PeerTile>& tiles, const std::atomic<bool>* stop = nullptr,
                               long budget = kSearchBudget);
};
