#pragma once
// Value tweens: a component that moves one property of its object from `from` to `to` over `duration`
// seconds after `delay`. PlayForward runs towards `to`, PlayBackward back towards `from`, each from
// where the tween stands now. A tween works while enabled and disables itself when it arrives.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Tweener : public Component {
public:
    float duration = 0.3f;
    float delay = 0.f;
    bool ignoreTimeScale = true;

    void PlayForward() { Play(true); }
    void PlayBackward() { Play(false); }
    void Play(bool forward);
    // Jumps to the start (factor 0) or the end (factor 1) and applies it.
    void ResetToBeginning();
    void SetFactor(float factor);
    float factor() const { return factor_; }
    bool isPlaying() const { return enabled() && playing_; }
    bool forward() const { return direction_ > 0; }

    // Called each time the tween arrives at either end.
    void AddOnFinished(std::function<void()> callback) { onFinished_.push_back(std::move(callback)); }
    void SetOnFinished(std::function<void()> callback) {
        onFinished_.clear();
        if (callback) onFinished_.push_back(std::move(callback));
    }

    // The frame loop's tween phase.
    static void StepAll(float deltaTime);
    // Some tween of the scenes is playing (waiting out its delay included): the next frame has work.
    static bool AnyPlaying();
    void Step(float deltaTime);
    // For the list of playing tweens: playing, whatever the object's state; leaving the list.
    bool playingFlag() const { return playing_; }
    void ForgetListed() { listed_ = false; }

protected:
    virtual void Apply(float t) = 0;   // t in [0, 1]

private:
    float factor_ = 0.f;
    float direction_ = 1.f;
    float delayLeft_ = 0.f;
    bool playing_ = false;
    bool listed_ = false;   // on the list of playing tweens
    std::vector<std::function<void()>> onFinished_;
};

}  // namespace engine
