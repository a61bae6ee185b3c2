#include "engine/input/TextEdit.h"

#include "engine/input/Input.h"

namespace engine {
namespace {
// The length of the UTF-8 character starting at `at`, or 0 where the bytes are not one (a stray
// continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t CharLength(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    unsigned long code = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// C0 and C1 controls and DEL: nothing a name shows.
bool IsControl(const std::string& s, std::size_t at, std::size_t n) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (n == 1) return lead < 0x20 || lead == 0x7F;
    return n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0;
}
}  // namespace

std::size_t TextEdit::CountChars(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = CharLength(text, at);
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
    if (!active_) return;
    active_ = false;
    composing_.clear();
    Input::StopTextInput();
}

void TextEdit::Insert(const std::string& typed) {
    std::size_t count = CountChars(text_);
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t n = CharLength(typed, at);
        if (n == 0) {
            ++at;
            continue;
        }
        if (!IsControl(typed, at, n) && count < maxChars_) {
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
        text_.erase(at);
    }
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
