#pragma once
// The keys that act on every screen, beside the board's own (BoardKeys): the back key, a new game, the
// guide, full screen and quit. Each is dispatched where it acts (the dialog base, the window, the quit shortcut);
// this table is what the guide lists of them, in its order.
#include <vector>

class GlobalKeys {
public:
    struct Row {
        const char* keys;     // as the guide shows them: "Ctrl+Q"
        const char* action;   // "quit"
        bool beforeBoard;     // listed before the board's keys (the back key, beside the click)
    };
    static const std::vector<Row>& Rows() {
        static const std::vector<Row> rows{
            {"Escape", "back; at home: quit", true},
            {"Ctrl+N", "new game, or a new deal", false},
            {"F1", "this guide", false},
            {"F11", "full screen on or off", false},
            {"Ctrl+Q", "quit", false},
        };
        return rows;
    }
};
