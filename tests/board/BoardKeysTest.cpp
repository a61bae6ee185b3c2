// The board's keys: which chords act (exactly their modifiers), in what order, once each, the desktop's
// only in a window; and the guide lists the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardKeys.h"
#include "screens/UIGuide.h"

namespace {
using A = BoardKeys::Action;
using engine::Input;
using engine::KeyChord;

// The frame in which these chords went down.
void Press(const std::vector<std::string>& chords) {
    Input::Reset();
    for (const std::string& name : chords) {
        const auto chord = Input::ParseChord(name);
        ASSERT_TRUE(chord) << name;
        Input::QueueKeyDown(chord->key, chord->mods);
    }
    Input::BeginFrame();
}

struct BoardKeysTest : ::testing::Test {
    void TearDown() override { Input::Reset(); }
};
}  // namespace

TEST_F(BoardKeysTest, ChordsGiveTheirActionsInTheTablesOrderOnceEach) {
    struct Case {
        std::vector<std::string> chords;
        bool desktop;
        std::vector<A> actions;
    };
    const Case cases[] = {
        {{"left"}, false, {A::FocusLeft}},
        {{"down", "up", "right", "left"}, true, {A::FocusLeft, A::FocusRight, A::FocusUp, A::FocusDown}},
        {{"enter", "space"}, true, {A::Take}},
        {{"s", "h"}, false, {A::Hint, A::Shuffle}},
        {{"ctrl+z"}, false, {A::Undo}},
        {{"ctrl+shift+z"}, true, {A::Redo}},
        {{"ctrl+y"}, true, {A::Redo}},
        {{"ctrl+r"}, true, {A::Restart}},
        // A phone has no redo and no restart key; its other keys act as in a window.
        {{"ctrl+y"}, false, {}},
        {{"ctrl+shift+z"}, false, {}},
        {{"ctrl+r", "h"}, false, {A::Hint}},
        // Only the exact chord acts.
        {{"shift+h", "ctrl+s", "z", "y", "r", "ctrl+left", "alt+enter"}, true, {}},
        {{"ctrl+r", "ctrl+y", "ctrl+z", "s", "h", "space", "up"}, true,
         {A::FocusUp, A::Take, A::Hint, A::Shuffle, A::Undo, A::Redo, A::Restart}},
    };
    for (const Case& c : cases) {
        std::ostringstream trace;
        for (const std::string& k : c.chords) trace << k << " ";
        SCOPED_TRACE(trace.str() + (c.desktop ? "(window)" : "(phone)"));
        Press(c.chords);
        EXPECT_TRUE(BoardKeys::AnyDown());
        EXPECT_EQ(BoardKeys::Pressed(c.desktop), c.actions);
    }
    // Keys that are not the board's leave the board alone, without a look at its dialogs.
    Press({"escape", "f1", "f11", "ctrl+q", "m", "u"});
    EXPECT_FALSE(BoardKeys::AnyDown());
    Press({});
    EXPECT_FALSE(BoardKeys::AnyDown());
}

// Each row's caption names its chords ("Arrows" the four arrows), and the guide lists every row, in order.
TEST_F(BoardKeysTest, TheGuideListsTheKeysTheBoardDispatches) {
    for (const BoardKeys::Row& row : BoardKeys::Rows()) {
        SCOPED_TRACE(row.keys);
        std::vector<KeyChord> named;
        std::stringstream names(row.keys);
        for (std::string name; std::getline(names >> std::ws, name, ',');) {
            if (name == "Arrows") {
                for (const char* arrow : {"left", "right", "up", "down"}) named.push_back(*Input::ParseChord(arrow));
                continue;
            }
            const auto chord = Input::ParseChord(name);
            ASSERT_TRUE(chord) << name;
            named.push_back(*chord);
        }
        ASSERT_FALSE(named.empty());
        // The caption may leave out a second chord of the same action (Ctrl+Shift+Z beside Ctrl+Y).
        for (const KeyChord& chord : named)
            EXPECT_TRUE(std::any_of(row.chords.begin(), row.chords.end(),
                                    [&](const BoardKeys::Chord& c) { return c.key == chord.key && c.mods == chord.mods; }));
        for (const BoardKeys::Chord& c : row.chords)
            EXPECT_TRUE(std::any_of(row.chords.begin(), row.chords.end(), [&](const BoardKeys::Chord& d) {
                return d.action == c.action &&
                       std::any_of(named.begin(), named.end(), [&](const KeyChord& k) { return k.key == d.key && k.mods == d.mods; });
            })) << "an action of the row has no chord in its caption";
    }

    const auto& guide = UIGuide::Keys();
    const auto& rows = BoardKeys::Rows();
    auto first = std::find_if(guide.begin(), guide.end(), [&](const UIGuide::KeyRow& g) { return std::string(g.key) == rows[0].keys; });
    ASSERT_NE(first, guide.end());
    ASSERT_GE(static_cast<size_t>(guide.end() - first), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(first[i].key, rows[i].keys);
        EXPECT_STREQ(first[i].action, rows[i].action);
    }
}
