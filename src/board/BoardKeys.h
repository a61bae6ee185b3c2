#pragma once
// The board's keys: which chord does what, in one table that the game screen dispatches and the
// guide lists. A chord is a key with exactly its modifiers (Shift+H is no hint). The desktop's rows
// (redo, restart) act only in a desktop window. In a frame the actions come in the table's order, each
// at most once (Enter and Space together take the focused tile once); the screen asks before each one
// whether the board still takes keys, since an action may open a dialog or start a hide.
#include <vector>

#include "engine/input/Input.h"

class BoardKeys {
public:
    enum class Action { FocusLeft, FocusRight, FocusUp, FocusDown, Take, Hint, Shuffle, Undo, Redo, Restart, Pause };

    struct Chord {
        engine::KeyCode key;
        unsigned mods;
        Action action;
    };
    // One row of the guide's key list and the chords it stands for.
    struct Row {
        const char* keys;     // as the guide shows them: "Ctrl+Z"
        const char* action;   // "undo"
        bool desktopOnly;
        std::vector<Chord> chords;
    };
    static const std::vector<Row>& Rows();

    // Whether any key of the table went down this frame, with any modifiers: the cheap look that comes
    // before asking whether the board takes keys.
    static bool AnyDown();
    // The actions whose chords went down this frame, in the table's order, each once; the desktop's
    // rows only when `desktop`.
    static std::vector<Action> Pressed(bool desktop);
};
