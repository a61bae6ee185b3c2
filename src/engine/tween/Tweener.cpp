/*
 * Moves a factor between 0 and 1 and passes it to the subclass's Apply. Play sets the direction
 * and delay, StepAll advances the playing tweens, and arrival disables the tween before its
 * callbacks run.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <memory>

#include "engine/core/Scene.h"

namespace engine {

void Tweener::Play(bool forward) {
    direction_ = forward ? 1.f : -1.f;
    delayLeft_ = delay;
    playing_ = true;
    SetEnabled(true);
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
    for (GameObject* root : SceneManager::AllRoots())
        for (Tweener* t : root->GetComponentsInChildren<Tweener>(false))
            if (t->isPlaying()) return true;
    return false;
}

void Tweener::StepAll(float dt) {
    // Shared references keep each tween alive even if an earlier one's callback destroys its
    // object.
    std::vector<std::shared_ptr<Component>> tweens;
    for (GameObject* root : SceneManager::AllRoots())
        for (Tweener* t : root->GetComponentsInChildren<Tweener>(false))
            if (t->isPlaying()) tweens.push_back(t->SharedFromThis());
    for (auto& c : tweens) static_cast<Tweener*>(c.get())->Step(dt);
}

}  // namespace engine
