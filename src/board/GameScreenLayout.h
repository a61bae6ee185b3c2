#pragma once
// The game screen's objects as its template makes them: the background and the board with its layers,
// keyboard focus and pair frame; the top bar (level name, desktop status line, options); the bottom bar
// (hint, shuffle, undo, the desktop's restart) and the bars' switch. The screen itself (UIGame) shows
// the level in play on them. A wide window (BoardFit::SideTools) has them arranged otherwise: a slim top
// bar with the name and the status line side by side, and the tools in a column at the right.
class UIGame;

class GameScreenLayout {
public:
    static constexpr float kNameY = -4.f;        // the level name in the top bar (the phone's place)
    static constexpr float kNameDesktopY = 12.f;  // above the desktop's status line

    static void Build(UIGame& game);
    // Places the bars' objects for the canvas as it is now: across the top and bottom, or (a wide
    // window) the slim top bar and the tool column. The bars' tweens keep their own place.
    static void Arrange(UIGame& game, bool landscape);
};
