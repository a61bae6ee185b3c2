// A line of typed text: whole UTF-8 characters in, Backspace a whole character out, the limit in
// characters, control characters and broken bytes kept out; the focus turns the text input on and off.
#include "engine/input/TextEdit.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {
using engine::Input;
using engine::TextEdit;
using Outcome = TextEdit::Outcome;

struct TextEditTest : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(TextEditTest, TypedTextGoesInWholeAndBackspaceTakesWholeCharacters) {
    struct Case {
        const char* start;
        const char* typed;
        int backspaces;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {"", "Tower", 0, 40, "Tower"},
        {"Caf", "\xC3\xA9", 0, 40, "Caf\xC3\xA9"},                                // é, two bytes
        {"Caf\xC3\xA9", "", 1, 40, "Caf"},                                        // its two bytes go together
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "", 1, 40, "\xE6\x9D\xB1"},                  // 東京 less one
        {"a", "\xF0\x9F\x80\x84", 0, 40, "a\xF0\x9F\x80\x84"},                    // a tile of four bytes
        {"a\xF0\x9F\x80\x84", "", 1, 40, "a"},
        {"", "", 3, 40, ""},                                                      // nothing to take
        {"", "abcdef", 0, 4, "abcd"},                                             // the limit
        {"", "\xC3\xA9\xC3\xA9\xC3\xA9", 0, 2, "\xC3\xA9\xC3\xA9"},               // counted in characters
        {"", "a\tb\nc\x7F" "d\xC2\x85" "e", 0, 40, "abcde"},                     // controls, C1 too
        {"", "a\xC3" "b\x80" "c\xE6\x9D" "d\xED\xA0\x80" "e\xC0\xAF", 0, 40, "abcde"},   // broken, surrogate, overlong
        {"too long to keep", "", 0, 3, "too"},                                    // the start is cut too
    };
    for (const Case& c : cases) {
        TextEdit edit(c.limit);
        edit.Begin(c.start);
        EXPECT_EQ(edit.Apply(c.typed, false, false, false), Outcome::None);
        for (int i = 0; i < c.backspaces; ++i) edit.Apply("", true, false, false);
        EXPECT_EQ(edit.Text(), c.expected) << "start \"" << c.start << "\", typed \"" << c.typed << "\"";
    }
    EXPECT_EQ(TextEdit::CountChars("Caf\xC3\xA9 \xE6\x9D\xB1"), 6u);
}

TEST_F(TextEditTest, EnterConfirmsEscapeCancelsAndTheFocusTurnsTextInputOnAndOff) {
    EXPECT_FALSE(Input::TextInputWanted());
    Input::QueueText("lost");   // no field has the focus: nothing is kept for later
    {
        TextEdit edit(20);
        edit.Begin("My layout");
        EXPECT_TRUE(Input::TextInputWanted());
        Input::BeginFrame();
        EXPECT_EQ(Input::TextTyped(), "");
        // Through Input, as the window and the scripts feed it.
        Input::QueueText(" 2");
        Input::BeginFrame();
        EXPECT_EQ(edit.Update(), Outcome::None);
        EXPECT_EQ(edit.Text(), "My layout 2");
        // An input method composing: its keys are its own, its text shows but is not in yet.
        Input::QueueComposition("\xE3\x81\x8B");
        Input::QueueKeyDown(engine::KeyCode::Return);
        Input::BeginFrame();
        EXPECT_EQ(edit.Update(), Outcome::None);
        EXPECT_EQ(edit.Composing(), "\xE3\x81\x8B");
        EXPECT_EQ(edit.Text(), "My layout 2");
        Input::QueueText("\xE5\xAE\xB6");   // committed: the composition ends
        Input::BeginFrame();
        edit.Update();
        EXPECT_EQ(edit.Composing(), "");
        EXPECT_EQ(edit.Text(), "My layout 2\xE5\xAE\xB6");
        Input::QueueKeyDown(engine::KeyCode::Return);
        Input::BeginFrame();
        EXPECT_EQ(edit.Update(), Outcome::Confirmed);
        Input::QueueKeyDown(engine::KeyCode::Escape);
        Input::BeginFrame();
        EXPECT_EQ(edit.Update(), Outcome::Cancelled);
        edit.End();
        EXPECT_FALSE(Input::TextInputWanted());
        EXPECT_FALSE(edit.Active());
        EXPECT_EQ(edit.Update(), Outcome::None);
        edit.Begin("x");
    }
    EXPECT_FALSE(Input::TextInputWanted()) << "a field that goes away lets the focus go";
}

}  // namespace
