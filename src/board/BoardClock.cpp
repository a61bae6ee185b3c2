/*
 * Adds up the seconds of play in frames where Runs holds and words them, with the pairs left, for
 * the status line.
 */
#include "board/BoardClock.h"

#include <algorithm>

#include "data/DataBestTimes.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

bool BoardClock::Runs(const Play& play) {
    return play.desktop && play.shown && play.dealt && !play.won && !play.paused && !play.layersOut && !play.dialogOver;
}

void BoardClock::Tick(double seconds, const Play& play) {
    if (Runs(play)) elapsed_ += seconds;
}

// Fractions are dropped, so 75.9 seconds count as 75, and a win at 0.4 counts as 1.
int BoardClock::WinSeconds() const { return std::max(1, static_cast<int>(elapsed_)); }

std::string BoardClock::StatusText(double elapsed, int freePairs, int tilesLeft, bool shuffleUsed) {
    const std::string clock = DataBestTimes::FormatTime(static_cast<int>(elapsed));
    // A cleared board has no free pair either; tilesLeft keeps the advice off it.
    if (freePairs == 0 && tilesLeft > 0)
        return engine::Format(tr("%s  -  no free pair: %s"), {clock, shuffleUsed ? tr("Restart (Ctrl+R)") : tr("Shuffle (S)")});
    return engine::Format(trn("%1$s  -  %2$s pair", "%1$s  -  %2$s pairs", freePairs),
                          {clock, engine::Language::Number(freePairs)});
}
