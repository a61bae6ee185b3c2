/*
 * Turns changes of a component's own flag, its object's activity or its destruction into OnEnable
 * and OnDisable calls, one per real change of the combined state, and hands coroutine requests to
 * Routines under the owning object.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"

namespace engine {

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before awakening only the flag is stored; no hook runs.
    if (awoken_) RefreshEnabledState();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::RefreshEnabledState() {
    bool should = isActiveAndEnabled();
    if (should == effectivelyEnabled_) return;
    // Stored before the hook runs, so an OnEnable that calls SetEnabled(false) gets its OnDisable,
    // nested inside.
    effectivelyEnabled_ = should;
    SceneManager::NoteHierarchyChanged();
    if (should)
        OnEnable();
    else
        OnDisable();
}

RoutineId Component::StartCoroutine(Routine routine) { return Routines::Start(owner_, std::move(routine)); }
RoutineId Component::DoWaitFor(double seconds, std::function<void()> callback) {
    return StartCoroutine(engine::DoWaitFor(seconds, std::move(callback)));
}
void Component::StopCoroutine(RoutineId id) { Routines::Stop(id); }
void Component::StopAllCoroutines() { Routines::StopAllOf(owner_); }

}  // namespace engine
