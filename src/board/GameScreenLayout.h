#pragma once
// The game screen's objects as its template makes them: the background and the board with its layers,
// keyboard focus and pair frame; the top bar (level name, desktop status line, options); the bottom bar
// (hint, shuffle, undo, the desktop's restart) and the bars' switch. The screen itself (UIGame) shows
// the level in play on them.
class UIGame;

class GameScreenLayout {
public:
    static constexpr float kNameY = -4.f;        // the level name in the top bar (the phone's place)

    static void Build(UIGame& game);
};
