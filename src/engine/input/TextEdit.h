#pragma once
// One line of text being typed: while it has the focus the system's text input is on (Input), typed
// characters go in whole (UTF-8), Backspace takes the last character, Enter confirms and Escape cancels.
// Control characters and broken UTF-8 never go in, and the text holds at most `maxChars` characters.
#include <cstddef>
#include <string>

namespace engine {

class TextEdit {
public:
    enum class Outcome { None, Confirmed, Cancelled };

    explicit TextEdit(std::size_t maxChars) : maxChars_(maxChars) {}
    ~TextEdit() { End(); }
    TextEdit(const TextEdit&) = delete;
    TextEdit& operator=(const TextEdit&) = delete;

    // Takes the focus with `text` to start from (cut to the limit).
    void Begin(const std::string& text);
    // Lets the focus go.
    void End();
    bool Active() const { return active_; }

    // This frame's typing and keys, from Input.
    Outcome Update();
    // The same from given input: `typed` goes in, then Backspace, then Enter or Escape.
    Outcome Apply(const std::string& typed, bool backspace, bool enter, bool escape);

    const std::string& Text() const { return text_; }
    // What an input method is still composing, shown after the text.
    const std::string& Composing() const { return composing_; }
    std::size_t MaxChars() const { return maxChars_; }
    // Characters (code points) in valid UTF-8.
    static std::size_t CountChars(const std::string& text);

private:
    void Insert(const std::string& typed);

    std::size_t maxChars_;
    std::string text_, composing_;
    bool active_ = false;
};

}  // namespace engine
