#pragma once
// The dialogs of a won level, run by the controller once the game screen says "won", from what the level
// in play answers (its outcome and figures), never from the screen's own state:
// - a chapter's level: the gift (the first win of every tenth level), then the rating prompt when its
//   rules allow, then the result dialog, each after the button of the one before and a pause
//   (LevelEnd::kFlowPause); the new-mode notice opens with the result dialog when the star total names a
//   mode;
// - a daily: the gift, whose button closes the game screen;
// - a layout file: the list's notice with the time, and back to the list.
// The pauses wait on the game screen's object, so leaving the screen drops the steps still to come. The
// interstitial and the level's finish event come before, from the screen's win.
#include <functional>

#include "board/LevelPlay.h"

class UIGame;

class LevelEndFlow {
public:
    // Everything after the win's store for the level the game screen played.
    static void Run(UIGame& game);
    // The rating prompt (when its rules allow), then the result dialog.
    static void ShowRateAndScore(UIGame& game, const LevelPlay::Result& result);
    // The result dialog with the win's figures and what its buttons do, and the new-mode notice.
    static void ShowScore(UIGame& game, const LevelPlay::Result& result);
};
