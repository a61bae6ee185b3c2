#pragma once
// The game screen's two bars, their switch and the hint badge. On the phone the bars rest out of sight; the switch
// raises both (and lowers them again), a match raises the top bar during the flight and its landing
// lowers it. On a landscape canvas (a desktop window wider than tall) the bars stay up around the
// board; their slides still run, from their resting place to it, so the flow keeps its timing. The
// bars count as shown or hidden once both slides are over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class GameBars {
public:
    static constexpr int kPlusSize = 28;   // the hint badge's "+"; in a window "+30s" is smaller
    static constexpr int kTimeHintBadgeSize = 15;
    // The template's objects, which are the host's.
    struct Parts {
        const engine::Ref<engine::TweenPosition>& top;
        const engine::Ref<engine::TweenPosition>& bottom;
        const engine::Ref<engine::Toggle>& toggle;
        const engine::Ref<engine::GameObject>& pause;
        const engine::Ref<engine::Text>& hintCount;
        const engine::Ref<engine::GameObject>& hintNumber;   // the badge with the count
        const engine::Ref<engine::GameObject>& hintAdd;      // the badge that offers more
        const engine::Ref<engine::Text>& hintAddText;
    };
    GameBars(engine::Component& host, Parts parts) : host_(host), parts_(parts) {}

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
    // The hint badge: the stock, or with none left the "+" of a video (in a window, `desktop`, the time
    // a hint costs).
    void ShowHints(int hints, bool desktop);
    void Forget() { wait_ = 0; }

private:
    engine::Component& host_;
    Parts parts_;
    bool shown_ = false;
    engine::RoutineId wait_ = 0;
};
