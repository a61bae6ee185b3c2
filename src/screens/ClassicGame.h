#pragma once
// A classic game in one step, on the desktop: Ctrl+N from any screen, and the home screen's entry,
// deal the classic layout played last (the Turtle the first time, ClassicLayouts::Last). Every open
// dialog closes at once and the board comes up; back (and a win) then lead to the layout chooser, and
// from there to the screen the game was started from. Ctrl+N on a board deals that board's layout
// afresh: a new deal, the board in play given up. The key acts only while its screen is alone (no
// prompt or menu above it) and, on a board, while the board takes taps.
class UIDialog;

class ClassicGame {
public:
    // Deals the last classic layout, from the screen `from` (where back leads after the chooser). False,
    // with a log line, when there is no layout to deal or no game screen.
    static bool DealLast(UIDialog* from);
    // What Ctrl+N does now: a new deal on a board, else the last classic from the screen that is up.
    // False when the key does not act (a phone, a prompt open, the board busy).
    static bool NewGame();
};
