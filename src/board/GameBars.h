#pragma once
// The game screen's two bars and their switch. On the phone the bars rest out of sight; the switch
// raises both (and lowers them again), a match raises the top bar during the flight and its landing
// lowers it. On a landscape canvas (a desktop window wider than tall) the bars stay up around the
// board; their slides still run, from their resting place to it, so the flow keeps its timing. The
// bars count as shown or hidden once both slides are over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Toggle.h"

class GameBars {
public:
    // The template's objects are the host's.
    GameBars(engine::Component& host, const engine::Ref<engine::TweenPosition>& top,
             const engine::Ref<engine::TweenPosition>& bottom, const engine::Ref<engine::Toggle>& toggle,
             const engine::Ref<engine::GameObject>& pause)
        : host_(host), top_(top), bottom_(bottom), toggle_(toggle), pause_(pause) {}

    static bool Pinned();
    // The slides for the present canvas: pinned or the phone's rise and fall; the switch shown where it
    // changes something, the pause button in a landscape window (`desktop`).
    void Pin(bool desktop);
    // Both bars up or down.
    void Move(bool up);
    // The switch flipped: the bars go the other way.
    void Flip();
    // The switch off without a flip's slide.
    void SwitchOff();
    // A match's flight is over: the bars down if the switch raised them, else the top bar.
    void LowerAfterMatch();
    // A match's flight starts: the top bar rises.
    void RaiseTop();
    bool Shown() const { return shown_; }
    void Forget() { wait_ = 0; }

private:
    engine::Component& host_;
    const engine::Ref<engine::TweenPosition>& top_;
    const engine::Ref<engine::TweenPosition>& bottom_;
    const engine::Ref<engine::Toggle>& toggle_;
    const engine::Ref<engine::GameObject>& pause_;
    bool shown_ = false;
    engine::RoutineId wait_ = 0;
};
