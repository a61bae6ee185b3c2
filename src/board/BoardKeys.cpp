#include "board/BoardKeys.h"

#include <algorithm>

namespace {
using engine::KeyCode;
using A = BoardKeys::Action;
constexpr unsigned kNone = engine::KeyMod::kNone, kCtrl = engine::KeyMod::kCtrl, kShift = engine::KeyMod::kShift;
}  // namespace

const std::vector<BoardKeys::Row>& BoardKeys::Rows() {
    static const std::vector<Row> rows{
        {"Arrows", "move between free tiles", false,
         {{KeyCode::Left, kNone, A::FocusLeft},
          {KeyCode::Right, kNone, A::FocusRight},
          {KeyCode::Up, kNone, A::FocusUp},
          {KeyCode::Down, kNone, A::FocusDown}}},
        {"Enter, Space", "take the focused tile", false, {{KeyCode::Return, kNone, A::Take}, {KeyCode::Space, kNone, A::Take}}},
        {"H", "hint", false, {{KeyCode::H, kNone, A::Hint}}},
        {"S", "shuffle", false, {{KeyCode::S, kNone, A::Shuffle}}},
        {"Ctrl+Z", "undo", false, {{KeyCode::Z, kCtrl, A::Undo}}},
        {"Ctrl+Y", "redo", true, {{KeyCode::Y, kCtrl, A::Redo}, {KeyCode::Z, kCtrl | kShift, A::Redo}}},
        {"Ctrl+R", "restart the level", true, {{KeyCode::R, kCtrl, A::Restart}}},
        {"P, Pause", "pause or resume", true, {{KeyCode::P, kNone, A::Pause}, {KeyCode::Pause, kNone, A::Pause}}},
    };
    return rows;
}

bool BoardKeys::AnyDown() {
    for (const Row& row : Rows())
        for (const Chord& chord : row.chords)
            if (engine::Input::GetKeyDown(chord.key)) return true;
    return false;
}

std::vector<BoardKeys::Action> BoardKeys::Pressed(bool desktop) {
    std::vector<Action> actions;
    for (const Row& row : Rows()) {
        if (row.desktopOnly && !desktop) continue;
        for (const Chord& chord : row.chords)
            if (engine::Input::GetKeyDown(chord.key, chord.mods) &&
                std::find(actions.begin(), actions.end(), chord.action) == actions.end())
                actions.push_back(chord.action);
    }
    return actions;
}
