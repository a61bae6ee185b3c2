/*
 * Holds the chord table and turns one frame's key presses into actions by walking it from top to
 * bottom. The order of the rows is therefore also the order of the actions returned, so moving a
 * row changes both. Nothing is remembered between frames.
 */
#include "board/BoardKeys.h"

#include <algorithm>
#include "engine/text/Catalogue.h"

namespace {
using engine::KeyCode;
using A = BoardKeys::Action;
constexpr unsigned kNone = engine::KeyMod::kNone, kCtrl = engine::KeyMod::kCtrl, kShift = engine::KeyMod::kShift;
}  // namespace

const std::vector<BoardKeys::Row>& BoardKeys::Rows() {
    // Built on the first call and kept from then on, so the returned reference stays valid. The
    // labels are only marked for translation here; whoever shows a row looks the translation up.
    static const std::vector<Row> rows{
        // TRANSLATORS: context "keys" is a key as printed on the keyboard; the other text is what it does.
        {trcNoop("keys", "Arrows"), trNoop("move between free tiles"), false,
         {{KeyCode::Left, kNone, A::FocusLeft},
          {KeyCode::Right, kNone, A::FocusRight},
          {KeyCode::Up, kNone, A::FocusUp},
          {KeyCode::Down, kNone, A::FocusDown}}},
        {trcNoop("keys", "Enter, Space"), trNoop("take the focused tile"), false, {{KeyCode::Return, kNone, A::Take}, {KeyCode::Space, kNone, A::Take}}},
        {trcNoop("keys", "H"), trNoop("hint"), false, {{KeyCode::H, kNone, A::Hint}}},
        {trcNoop("keys", "S"), trNoop("shuffle"), false, {{KeyCode::S, kNone, A::Shuffle}}},
        {trcNoop("keys", "Ctrl+Z"), trNoop("undo"), false, {{KeyCode::Z, kCtrl, A::Undo}}},
        {trcNoop("keys", "Ctrl+Y"), trNoop("redo"), true, {{KeyCode::Y, kCtrl, A::Redo}, {KeyCode::Z, kCtrl | kShift, A::Redo}}},
        {trcNoop("keys", "Ctrl+R"), trNoop("restart the level"), true, {{KeyCode::R, kCtrl, A::Restart}}},
        {trcNoop("keys", "P, Pause"), trNoop("pause or resume"), true, {{KeyCode::P, kNone, A::Pause}, {KeyCode::Pause, kNone, A::Pause}}},
    };
    return rows;
}

// True does not promise an action: Shift+H, or Ctrl+R outside the desktop, gets past this look and
// still leaves Pressed empty.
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
