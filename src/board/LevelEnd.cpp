/*
 * Turns one win into a plain result without touching a store or a dialog. A daily leaves early
 * with at most the gift dialog, while a game mode goes on to the finish flags, the star count and
 * the dialog chain. The caller can therefore write and open things in the order it needs.
 */
#include "board/LevelEnd.h"

LevelEnd::DailyTask LevelEnd::DailyOf(const std::string& modeName) {
    if (modeName == "DailyEasy") return DailyTask::easy;
    if (modeName == "DailyNormal") return DailyTask::normal;
    if (modeName == "DailyHard") return DailyTask::hard;
    return DailyTask::none;
}

LevelEnd::Outcome LevelEnd::Of(const Win& win) {
    Outcome out;
    out.starsAfter = win.starsBefore;
    if (win.kind == Define::GameMode::daily) {
        out.giftClosesScreen = true;
        if (win.finishedBefore) {
            out.hasGift = true;
            out.gift = {0, kDailyDoneText};
        } else {
            out.finishTask = DailyOf(win.modeName);
            switch (out.finishTask) {
                case DailyTask::easy: out.gift = {kEasyGiftHints, kGiftText}; break;
                case DailyTask::normal: out.gift = {kNormalGiftHints, kGiftText}; break;
                case DailyTask::hard: out.gift = {kHardGiftHints, kGiftText}; break;
                case DailyTask::none: break;
            }
            out.hasGift = out.finishTask != DailyTask::none;
        }
        if (out.hasGift) out.dialogs.push_back(Dialog::gift);
        return out;
    }
    out.reportFinish = true;
    out.markFinished = true;
    const bool firstWin = !win.finishedBefore;
    if (firstWin) ++out.starsAfter;
    // Level 20 won for the first time gives 1 hint; level 20 won again, or level 25, gives none.
    if (firstWin && win.level >= kGiftLevelStep && win.level % kGiftLevelStep == 0) {
        out.hasGift = true;
        out.gift = {kLevelGiftHints, kGiftText};
        out.dialogs.push_back(Dialog::gift);
    }
    out.dialogs.push_back(Dialog::rate);
    out.dialogs.push_back(Dialog::score);
    // The key is the total after this win: 29 stars and a first win look up 30, and only an exact
    // match unlocks.
    if (win.modeDic)
        if (auto it = win.modeDic->find(out.starsAfter); it != win.modeDic->end()) {
            out.unlockMode = it->second;
            out.dialogs.push_back(Dialog::newMode);
        }
    return out;
}
