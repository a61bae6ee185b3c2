#include "engine/tween/Tweener.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// The tweens that have played since they were last seen arrived: the frame steps these instead of
// searching the scenes for tweens (a walk of every object, with a cast of every component, each frame).
std::vector<std::weak_ptr<Component>>& Live() {
    static std::vector<std::weak_ptr<Component>> live;
    return live;
}

// Calls `f` with each listed tween that is playing on an active object, in the order they were started,
// and forgets the ones that have arrived or are gone.
template <class F>
void ForEachLive(F&& f) {
    auto& live = Live();
    std::erase_if(live, [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        auto* t = static_cast<Tweener*>(c.get());
        if (t && t->playingFlag() && !t->IsDestroyed()) return false;
        if (t) t->ForgetListed();
        return true;
    });
    for (auto& w : live)
        if (auto c = w.lock(); c && static_cast<Tweener*>(c.get())->isPlaying() && c->isActiveAndEnabled())
            if (f(c)) return;
}
}  // namespace

void Tweener::Play(bool forward) {
    direction_ = forward ? 1.f : -1.f;
    delayLeft_ = delay;
    playing_ = true;
    SetEnabled(true);
    if (!listed_) {
        std::weak_ptr<Component> self = weak_from_this();
        if (!self.expired()) {
            listed_ = true;
            Live().push_back(std::move(self));
        }
    }
}

void Tweener::ResetToBeginning() { SetFactor(direction_ > 0 ? 0.f : 1.f); }

void Tweener::SetFactor(float f) {
    factor_ = std::clamp(f, 0.f, 1.f);
    Apply(factor_);
}

void Tweener::Step(float dt) {
    if (!playing_ || !isActiveAndEnabled()) return;
    if (delayLeft_ > 0.f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.f) return;
        // Time beyond the delay counts as movement: 0.1 s left and a step of 0.25 s leave 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0.f;
    }
    float step = duration > 0.f ? dt / duration : 1.f;
    float next = std::clamp(factor_ + direction_ * step, 0.f, 1.f);
    SetFactor(next);
    bool arrived = direction_ > 0 ? factor_ >= 1.f : factor_ <= 0.f;
    if (!arrived) return;
    playing_ = false;
    SetEnabled(false);
    // Copied because a callback may change onFinished_ while the loop runs.
    auto callbacks = onFinished_;
    for (auto& cb : callbacks)
        if (cb) cb();
}

bool Tweener::AnyPlaying() {
    bool any = false;
    ForEachLive([&](const std::shared_ptr<Component>&) { return any = true; });
    return any;
}

void Tweener::StepAll(float dt) {
    // The ones playing when the phase starts: a tween started by another's callback steps next frame.
    std::vector<std::shared_ptr<Component>> tweens;
    ForEachLive([&](const std::shared_ptr<Component>& c) {
        tweens.push_back(c);
        return false;
    });
    for (auto& c : tweens) static_cast<Tweener*>(c.get())->Step(dt);
}

}  // namespace engine
