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

    State state = State::Checking;
    std::string reason;   // for CannotBeWon (and Unsure): what the player reads after "cannot be won: "
    long positions = 0;   // the search's, when it ran
    bool searched = false;

    // What the editor shows: "can be won", "cannot be won: REASON", "checking…".
    std::string Text() const;
    // The state's name for the dump: "checking", "can be won", "cannot be won", "unsure".
    std::string Name() const;

    // The answer that needs no search (no tiles, an odd count), else Checking.
    static LayoutVerdict Quick(const std::vector<PeerTile>& tiles);
    // The whole judgement; `stop` may be raised from another thread.
    static LayoutVerdict Judge(const std::vector<PeerTile>& tiles, const std::atomic<bool>* stop = nullptr,
                               long budget = kSearchBudget);
};
