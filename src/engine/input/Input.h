#pragma once
// Keyboard state for the frame. The display (window or headless) feeds key presses in the input phase;
// scripts and tests inject them. Pointer input is routed by the event system instead.
#include <set>

namespace engine {

enum class KeyCode { Escape, Return, Space, Backspace, Left, Right, Up, Down, H, U, S, M, F11 };

class Input {
public:
    // Went down during this frame.
    static bool GetKeyDown(KeyCode key) { return down_.count(key) > 0; }
    static bool GetKey(KeyCode key) { return held_.count(key) > 0; }

    // Display and scripts: the key goes down in the next frame's input phase.
    static void QueueKeyDown(KeyCode key) { queuedDown_.insert(key); }
    static void QueueKeyUp(KeyCode key) { queuedUp_.insert(key); }
    // Frame loop: makes the queued changes this frame's state.
    static void BeginFrame() {
        down_ = queuedDown_;
        for (auto k : queuedDown_) held_.insert(k);
        for (auto k : queuedUp_) held_.erase(k);
        queuedDown_.clear();
        queuedUp_.clear();
    }
    static void Reset() { down_.clear(); held_.clear(); queuedDown_.clear(); queuedUp_.clear(); }

private:
    static inline std::set<KeyCode> down_, held_, queuedDown_, queuedUp_;
};

}  // namespace engine
