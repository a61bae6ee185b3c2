#pragma once
// Keyboard state for the frame. The display (window or headless) feeds key presses in the input phase;
// scripts and tests inject them. Pointer input is routed by the event system instead.
// Typed text (whole UTF-8 characters, as the system's input method commits them) comes only while a text
// field has asked for it (StartTextInput): the window turns the system's text input on for that time, so
// that letters elsewhere stay keys and no input method pops up over the board.
// A press carries the modifiers held with it (Ctrl, Shift, Alt): GetKeyDown(key) answers for any of
// them (the back key works with Shift held), GetKeyDown(key, mods) only for exactly those.
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {

enum class KeyCode { Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, H, U, S, M, N, Q, R, Y, Z, F1, F11, P, Pause,
                     Delete, PageUp, PageDown, G, T, D, E };

namespace KeyMod {
constexpr unsigned kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4;
}

// A key with its modifiers, as the automation names it: "ctrl+z", "h", "left", "enter".
struct KeyChord {
    KeyCode key = KeyCode::Escape;
    unsigned mods = KeyMod::kNone;
};

class Input {
public:
    // Went down during this frame (with any modifiers).
    static bool GetKeyDown(KeyCode key) { return down_.count(key) > 0; }
    // Went down during this frame with exactly these modifiers held.
    static bool GetKeyDown(KeyCode key, unsigned mods) {
        auto it = down_.find(key);
        return it != down_.end() && it->second == mods;
    }
    static bool GetKey(KeyCode key) { return held_.count(key) > 0; }

    // Display and scripts: the key goes down in the next frame's input phase.
    static void QueueKeyDown(KeyCode key, unsigned mods = KeyMod::kNone) { queuedDown_[key] = mods; }
    static void QueueKeyUp(KeyCode key) { queuedUp_.insert(key); }
    // Frame loop: makes the queued changes this frame's state.
    static void BeginFrame() {
        down_ = queuedDown_;
        for (auto& [k, mods] : queuedDown_) held_.insert(k);
        for (auto k : queuedUp_) held_.erase(k);
        queuedDown_.clear();
        queuedUp_.clear();
        typed_.swap(queuedText_);
        queuedText_.clear();
        // Committed text ends the composition it came from, unless a new one started after it.
        if (queuedComposing_) composing_ = *queuedComposing_;
        else if (!typed_.empty()) composing_.clear();
        queuedComposing_.reset();
    }
    static void Reset() {
        down_.clear(); held_.clear(); queuedDown_.clear(); queuedUp_.clear();
        StopTextInput();
    }

    // A text field takes the focus, or lets it go (what was typed and not yet read is dropped).
    static void StartTextInput() { textWanted_ = true; }
    static void StopTextInput() {
        textWanted_ = false;
        typed_.clear(), queuedText_.clear(), composing_.clear(), queuedComposing_.reset();
    }
    static bool TextInputWanted() { return textWanted_; }
    // What was typed during this frame, and what an input method is still composing (not yet typed).
    static const std::string& TextTyped() { return typed_; }
    static const std::string& TextComposing() { return composing_; }
    // Display and scripts: text for the next frame; nothing while no field has the focus.
    static void QueueText(const std::string& text) {
        if (textWanted_) queuedText_ += text;
    }
    static void QueueComposition(const std::string& text) {
        if (textWanted_) queuedComposing_ = text;
    }

    // "ctrl+z", "shift+left", "h", "enter": modifiers (ctrl, shift, alt) joined by "+", then one key
    // name (escape, enter or return, space, backspace, tab, left, right, up, down, f11, pause, or a letter h u s
    // m n p q r y z g t d e), in any case. Nothing for an unknown name.
    static std::optional<KeyChord> ParseChord(const std::string& text) {
        std::string s;
        for (char c : text) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        KeyChord chord;
        for (;;) {
            const size_t plus = s.find('+');
            if (plus == std::string::npos || plus + 1 == s.size()) break;
            const std::string mod = s.substr(0, plus);
            if (mod == "ctrl" || mod == "control")
                chord.mods |= KeyMod::kCtrl;
            else if (mod == "shift")
                chord.mods |= KeyMod::kShift;
            else if (mod == "alt")
                chord.mods |= KeyMod::kAlt;
            else
                return std::nullopt;
            s = s.substr(plus + 1);
        }
        static const std::map<std::string, KeyCode> kNames = {
            {"escape", KeyCode::Escape}, {"esc", KeyCode::Escape},     {"enter", KeyCode::Return},
            {"return", KeyCode::Return}, {"space", KeyCode::Space},    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
            {"left", KeyCode::Left},     {"right", KeyCode::Right},    {"up", KeyCode::Up},
            {"down", KeyCode::Down},     {"h", KeyCode::H},            {"u", KeyCode::U},
            {"s", KeyCode::S},           {"m", KeyCode::M},            {"n", KeyCode::N},            {"q", KeyCode::Q},            {"r", KeyCode::R},            {"y", KeyCode::Y},
            {"z", KeyCode::Z},           {"f1", KeyCode::F1},         {"f11", KeyCode::F11}, {"p", KeyCode::P}, {"pause", KeyCode::Pause},
            {"delete", KeyCode::Delete}, {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown}, {"g", KeyCode::G},
            {"t", KeyCode::T}, {"d", KeyCode::D}, {"e", KeyCode::E}};
        auto it = kNames.find(s);
        if (it == kNames.end()) return std::nullopt;
        chord.key = it->second;
        return chord;
    }

private:
    static inline std::map<KeyCode, unsigned> down_, queuedDown_;
    static inline std::set<KeyCode> held_, queuedUp_;
    static inline bool textWanted_ = false;
    static inline std::string typed_, queuedText_, composing_;
    static inline std::optional<std::string> queuedComposing_;
};

}  // namespace engine
