#pragma once
// What winning a level earns, as a function of the level and what the stores said before the win: the
// gift and its hints, the progress to write, the daily task to close and the dialogs in the order they
// follow each other. The game screen asks, then stores and opens what it is told; the rule and every
// number of it live here. Every win also offers an interstitial and counts a won game; a game mode's
// win (not a daily's) reports the level's finish.
#include <map>
#include <string>
#include <vector>

#include "base/Define.h"

class LevelEnd {
public:
    // Every tenth level of a game mode gives a gift on its first win.
    static constexpr int kGiftLevelStep = 10;
    static constexpr int kLevelGiftHints = 1;
    // A daily challenge's first win, by difficulty.
    static constexpr int kEasyGiftHints = 3;
    static constexpr int kNormalGiftHints = 5;
    static constexpr int kHardGiftHints = 10;
    static constexpr const char* kGiftText = "Congratulations!\nGot a gift!";
    static constexpr const char* kDailyDoneText = "Congratulations!\nCompleted the Daily level!";
    // Between one dialog of the win and the next.
    static constexpr float kFlowPause = 0.3f;

    enum class DailyTask { none, easy, normal, hard };
    enum class Dialog {
        gift,      // the gift dialog (`gift` says what it holds)
        rate,      // the rating prompt, when its own rules allow it at that moment
        score,     // the result dialog
        newMode,   // the new-mode notice, opened together with the result dialog
    };

    struct Win {
        Define::GameMode kind = Define::GameMode::normal;
        std::string modeName;   // the mode's name; for a daily "DailyEasy", "DailyNormal" or "DailyHard"
        int level = 0;
        // The level's record (a daily's: its task) was finished before this win. A game-mode level
        // without a record counts as finished: it earns no gift and no star.
        bool finishedBefore = false;
        int starsBefore = 0;   // the star total over all modes before this win
        // Star totals that unlock a mode, and the mode each unlocks.
        const std::map<int, std::string>* modeDic = nullptr;
    };

    struct Gift {
        int hints = 0;
        std::string text;
    };

    struct Outcome {
        bool reportFinish = false;   // a game mode's win is reported with the level number
        bool markFinished = false;   // mark the level finished and open the next one
        DailyTask finishTask = DailyTask::none;
        bool hasGift = false;
        Gift gift;
        // The dialogs in order; each opens after the previous one's button with kFlowPause between,
        // except newMode, which opens with the result dialog.
        std::vector<Dialog> dialogs;
        // The gift's button closes the game screen (a daily) instead of going on to the next dialog.
        bool giftClosesScreen = false;
        int starsAfter = 0;
        std::string unlockMode;   // the mode the new total unlocks, empty for none
    };

    static Outcome Of(const Win& win);
    // The daily task of a daily mode's name, none for any other name.
    static DailyTask DailyOf(const std::string& modeName);
};
