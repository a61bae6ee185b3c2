#pragma once
// The dialogs the game screen asks for while a board is in play, opened by the controller so that the
// board's view includes no screen: how to play over a new player's first board in a window
// (UIGuide), the confirmation of a restart that would throw pairs away (UITipRestart) and the ways out
// of a dead end (UITipDeadEnd). The main scene's builder sets them as UIGame's hooks.
class UIGame;

class BoardDialogs {
public:
    // The game screen was shown.
    static void Shown();
    // Asks before a restart; false when there is no dialog to ask with (the restart goes ahead).
    static bool AskRestart(UIGame& game);
    // A board at rest with tiles left and no free pair: its ways out offered.
    static void OfferWayOut(UIGame& game);
};
