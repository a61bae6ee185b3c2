#pragma once
// A scene object: name, active flag, parent and children, a rectangle transform and components.
// Objects are owned by their parent (roots by their scene). Destroy is deferred: the object is marked at
// once (handles to it read empty) and removed at the end of the frame, so it is safe for an object to
// destroy itself from its own callbacks.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Makes an object under `parent`, or a root of the active scene when `parent` is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Marks the object and its children for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    // Runs the pending destroys now (the frame loop calls this at the end of each frame).
    static void FlushDestroyed();
    ~GameObject();

    std::string name;
    Transform transform;

    bool activeSelf() const { return active_; }
    // Active, not destroyed, and so are all its parents; kept up to date on every change, so asking is free.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    // Moves the object under `newParent` (null: root of its scene) as the last child.
    void SetParent(GameObject* newParent);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Finds a descendant by a path of names, "A/B/C"; includes inactive objects.
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, "Canvas/UIHome/Play".
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_) {
            if (child->destroyed_) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    void RemoveComponent(Component* component);   // deferred like Destroy

    Scene* scene() const { return scene_; }
    std::shared_ptr<GameObject> SharedFromThis() { return shared_from_this(); }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    void Attach(std::shared_ptr<Component> component);
    void PropagateActive(bool nowActive);
    void RefreshActiveInHierarchy();   // after a change of activity, destruction or parent
    void MarkDestroyed();
    static bool IsComponentDestroyed(const Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy())) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
