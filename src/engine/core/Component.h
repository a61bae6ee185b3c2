#pragma once
// Behaviour attached to a scene object. The frame loop calls the hooks:
// Awake once when the component first finds its object active (inside AddComponent when it is),
// OnEnable/OnDisable whenever it starts or stops being enabled and active in the hierarchy,
// Start once before its first Update, then Update / LateUpdate / FixedUpdate while enabled and active,
// OnDestroy when its object is destroyed, OnApplicationPause on pause and resume.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return owner_->transform; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_ || !owner_ || owner_->IsDestroyed(); }
    std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }
    template <class T>
    Ref<T> RefAs() { return Ref<T>(std::static_pointer_cast<T>(shared_from_this())); }

    // Runs the routine now up to its first wait; it then belongs to this component's object and stops
    // when the object is deactivated or destroyed. A routine on an inactive object does not start.
    RoutineId StartCoroutine(Routine routine);
    // A delayed step: waits `seconds` on this component's object, then calls `callback` if set.
    RoutineId DoWaitFor(double seconds, std::function<void()> callback);
    void StopCoroutine(RoutineId id);
    // Stops every routine of this component's object.
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // A walk of the scene that sorts components by what they are (the frame's drawing) keeps its
    // finding here, so that it asks once: a component's type never changes. 0: not asked yet.
    std::uint8_t walkKind() const { return walkKind_; }
    void SetWalkKind(std::uint8_t kind) const { walkKind_ = kind; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Application;
    void RefreshEnabledState();   // calls OnEnable/OnDisable when the effective state changed

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool effectivelyEnabled_ = false;
    bool destroyed_ = false;
    mutable std::uint8_t walkKind_ = 0;
};

}  // namespace engine
