/*
 * Edits one line of UTF-8 text from per-frame input. Begin passes the starting text through the
 * same filter as typing, then Update hands each frame's input to Apply, which changes the text and
 * reports an outcome. A Confirmed or Cancelled outcome leaves the edit active until End runs.
 */
#include "engine/input/TextEdit.h"

#include "engine/core/Utf8.h"
#include "engine/input/Input.h"

namespace engine {

std::size_t TextEdit::CountChars(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8::CharLength(text, at);
        at += n ? n : 1;
        count += n ? 1 : 0;
    }
    return count;
}

void TextEdit::Begin(const std::string& text) {
    text_.clear();
    composing_.clear();
    Insert(text);
    active_ = true;
    Input::StartTextInput();
}

void TextEdit::End() {
    // Keeps the destructor from stopping text input for an edit that is not active; text_ stays
    // readable after End.
    if (!active_) return;
    active_ = false;
    composing_.clear();
    Input::StopTextInput();
}

void TextEdit::Insert(const std::string& typed) {
    std::size_t count = CountChars(text_);
    for (std::size_t at = 0; at < typed.size();) {
        std::uint32_t code = 0;
        const std::size_t n = Utf8::CharLength(typed, at, &code);
        // A length of 0 marks a broken byte: stepping over it alone keeps the loop moving.
        if (n == 0) {
            ++at;
            continue;
        }
        if (!Utf8::IsControl(code) && count < maxChars_) {
            text_.append(typed, at, n);
            ++count;
        }
        at += n;
    }
}

TextEdit::Outcome TextEdit::Apply(const std::string& typed, bool backspace, bool enter, bool escape) {
    if (!active_) return Outcome::None;
    Insert(typed);
    if (backspace && !text_.empty()) {
        // Back over continuation bytes to the start of the last character.
        std::size_t at = text_.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
        // For "aé" (61 C3 A9), at goes from 2 to 1 and "a" remains.
        text_.erase(at);
    }
    // Escape wins when both keys arrive in one frame.
    if (escape) return Outcome::Cancelled;
    if (enter) return Outcome::Confirmed;
    return Outcome::None;
}

TextEdit::Outcome TextEdit::Update() {
    if (!active_) return Outcome::None;
    composing_ = Input::TextComposing();
    // While an input method composes, its keys are its own.
    if (!composing_.empty()) return Apply(Input::TextTyped(), false, false, false);
    return Apply(Input::TextTyped(), Input::GetKeyDown(KeyCode::Backspace), Input::GetKeyDown(KeyCode::Return),
                 Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace engine
