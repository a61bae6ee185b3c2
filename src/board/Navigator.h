#pragma once
// What the screens, the board's view, the ads and the services ask of the controller: open a screen,
// find a screen's dialog, the player's choice of what to play, the star counts, and playing the choice.
// The controller implements it (UIControl); nothing below the controller includes the controller, and
// the screens reach each other through it instead of through each other's headers where that closed a
// loop. It stands with the board model (it names what is played and the record to continue) and holds no
// behaviour of its own. Current() is null until the main scene's controller has started.
#include <string>

#include "base/Define.h"
#include "base/UIDialog.h"
#include "board/LevelRequest.h"
#include "board/SavedBoard.h"

struct DataGameModeSave;
struct DataGameLevelSave;

class Navigator {
public:
    enum class Screen {
        Home, Menu, Level, Daily, Game, Option, Statistics, Guide, MyLayouts, More, QuitWindow,
        TipTheme, TipDailyLogin, TipVideoOpen, TipVideoUnavailable, TipVideoAddHints, TipSolved, TipTop, TipScore,
        TipGetGift, Shuffle, DeadEnd, ConfirmRestart, LayoutEditor
    };

    virtual ~Navigator() = default;
    static Navigator* Current() { return current_ ? current_() : nullptr; }
    static void SetCurrent(Navigator* (*current)()) { current_ = current; }

    virtual void Show(Screen screen, bool playAni, UIDialog* last, UIDialog::Callback callback) = 0;
    // The screen's dialog, or null when the scene has none.
    virtual UIDialog* Find(Screen screen) const = 0;

    // --- The player's choice (the controller keeps it; it is not stored) ---
    virtual Define::GameMode ChosenKind() const = 0;
    virtual DataGameModeSave* ChosenMode() const = 0;
    virtual int ChosenLevel() const = 0;
    virtual void ChooseKind(Define::GameMode kind) = 0;
    virtual void ChooseMode(DataGameModeSave* mode) = 0;
    virtual void ChooseLevel(int level) = 0;
    virtual void ChooseDaily(DataGameLevelSave* task) = 0;
    // The choice as the game screen plays it.
    virtual LevelRequest ChosenRequest() const = 0;
    // Plays the choice (or a layout file's request) on the game screen, opened over `from`.
    virtual void PlayChosen(UIDialog* from) = 0;
    virtual void Play(const LevelRequest& request, UIDialog* from) = 0;
    // The next start of the chosen level shows this stored board (Continue) instead of a fresh deal.
    virtual void ContinueBoard(const SavedBoard::Record& record) = 0;
    // Forgets a layout file chosen in My layouts: the choice is a chapter's level again.
    virtual void ForgetLayout() = 0;

    // Finished levels over all modes, and of one mode (0 for a mode that does not exist).
    virtual int Stars() const = 0;
    virtual int ModeStars(const std::string& modeName) const = 0;
    // The level number the analytics use (LevelRequest::LevelNumber of the choice).
    virtual std::string PresentLevelNumber() const = 0;

    // A classic game in one step (ClassicGame): the last classic layout dealt from `from`, and what
    // Ctrl+N does now. False when nothing was dealt.
    virtual bool DealLastClassic(UIDialog* from) = 0;
    virtual bool NewClassicGame() = 0;

    // --- What a screen asks of the board in play ---
    // The board takes the theme chosen in the options, when it is shown.
    virtual void ReskinBoard() = 0;
    // The options show the theme just chosen.
    virtual void ShowChosenTheme() = 0;
    // The board deals its tiles again (the shuffle's answer).
    virtual void ReDealBoard() = 0;

private:
    static inline Navigator* (*current_)() = nullptr;
};
