#pragma once
// The keys that act on every screen, beside the board's own (BoardKeys): the back key, a new game, the
// guide, full screen and quit. Each is dispatched where it acts (the dialog base, the window, the quit shortcut);
// this table is what the guide lists of them, in its order.
#include <vector>

#include "engine/text/Catalogue.h"

class GlobalKeys {
public:
    struct Row {
        const char* keys;     // as the guide shows them: "Ctrl+Q"
        const char* action;   // "quit"
        bool beforeBoard;     // listed before the board's keys (the back key, beside the click)
    };
    static const std::vector<Row>& Rows() {
        static const std::vector<Row> rows{
            {trcNoop("keys", "Escape"), trNoop("back; at home: quit"), true},
            {trcNoop("keys", "Ctrl+N"), trNoop("new game, or a new deal"), false},
            {trcNoop("keys", "F1"), trNoop("this guide"), false},
            {trcNoop("keys", "F11"), trNoop("full screen on or off"), false},
            {trcNoop("keys", "Ctrl+Q"), trNoop("quit"), false},
        };
        return rows;
    }
};
