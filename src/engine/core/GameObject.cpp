/*
 * Keeps the object tree, its active state and its deferred removal in step. Parents and scenes own
 * objects through shared_ptr, while parent_ and scene_ are plain back pointers, so a move must
 * update both sides. A change of activity takes two passes: RefreshActiveInHierarchy settles the
 * cached flags of the subtree, then PropagateActive runs the component hooks. Destroy marks a
 * whole subtree but queues only its top, which FlushDestroyed later unlinks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<GameObject>> g_pendingDestroy;
std::vector<std::shared_ptr<Component>> g_pendingComponents;
}  // namespace


GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>();
    object->name = std::move(name);
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        // Under an inactive parent the object starts inactive; it has no components yet, so no
        // hooks are due.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        Scene& scene = SceneManager::Active();
        raw->scene_ = &scene;
        scene.AddRoot(std::move(object));
    }
    return raw;
}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so the parent must be refreshed first; the recursion runs
    // top down for that reason.
    bool now = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;   // the children agree with the old state, so with this one
    activeInHierarchy_ = now;
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active_ == active || destroyed_) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    // Switching on an object under an inactive parent changes only its own flag: the state is
    // false before and after, so no hook runs.
    if (wasActive != nowActive) PropagateActive(nowActive);
}

void GameObject::PropagateActive(bool nowActive) {
    if (!nowActive) Routines::StopAllOf(this);
    // Copies: hooks may add or remove components and children.
    auto components = components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        // Awake waits for the first activation and runs once. The flag is set before the call, so
        // a hook that toggles activity cannot trigger it again.
        if (nowActive && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        c->RefreshEnabledState();
    }
    // A child that is switched off itself is skipped with its whole subtree, since the change
    // above does not alter its state.
    auto children = children_;
    for (auto& child : children)
        if (child->active_ && !child->destroyed_) child->PropagateActive(nowActive);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    // Owner and list entry are in place before Awake, so the hook can already find its object. On
    // an inactive object, Awake is left to PropagateActive.
    component->owner_ = this;
    components_.push_back(component);
    if (activeInHierarchy()) {
        component->awoken_ = true;
        component->Awake();
        if (!component->destroyed_) component->RefreshEnabledState();
    }
}

void GameObject::RemoveComponent(Component* component) {
    if (!component || component->destroyed_) return;
    component->SetEnabled(false);
    // Set before OnDestroy, so a nested RemoveComponent for the same component returns at once.
    // The entry stays in components_ until the flush, and GetComponent skips it meanwhile.
    component->destroyed_ = true;
    component->OnDestroy();
    for (auto& c : components_)
        if (c.get() == component) g_pendingComponents.push_back(c);
}

bool GameObject::IsComponentDestroyed(const Component* c) { return c->destroyed_; }

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this || destroyed_) {
        // Setting the same parent again moves the object to the end; a root given null again stays
        // put.
        if (newParent == parent_ && parent_) SetAsLastSibling();
        return;
    }
    // With A/B/C, moving A under C walks C, B, A and is refused; such a cycle would make the
    // upward walks endless.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    bool wasActive = activeInHierarchy();
    SceneManager::NoteHierarchyChanged();
    // Holds a reference while the object is in neither list; without it the erase could free
    // `this`.
    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            self = *it;
            siblings.erase(it);
        }
    } else if (scene_) {
        self = scene_->RemoveRoot(this);
    }
    if (!self) self = shared_from_this();
    parent_ = newParent;
    RefreshActiveInHierarchy();
    if (newParent) {
        newParent->children_.push_back(self);
        scene_ = newParent->scene_;
    } else {
        if (!scene_) scene_ = &SceneManager::Active();
        scene_->AddRoot(self);
    }
    // Children follow their parent's scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    // Hooks come last, when parent, scene and both lists agree.
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene, the object's own children are searched; it is not among them,
    // so the result is 0.
    const auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    // Roots are siblings within their scene, and are drawn in that order too.
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    auto self = *it;
    siblings.erase(it);
    // Clamped after the erase: in A, B, C, moving A to 5 leaves two siblings, so 5 becomes 2 and
    // the order is B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, self);
    SceneManager::NoteHierarchyChanged();
}

// The huge index is clamped to the end.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one level per name and takes the first living match, without trying a later sibling of
// the same name if the rest of the path fails. An empty path returns the object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : node->children_)
            if (!c->destroyed_ && c->name == part) { next = c.get(); break; }
        node = next;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
    return path;
}

void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    bool wasActive = activeInHierarchy();
    destroyed_ = true;   // first, so the hooks below already see the object as gone
    RefreshActiveInHierarchy();
    // Deactivation hooks run before the components are marked destroyed, as PropagateActive skips
    // marked ones.
    if (wasActive) PropagateActive(false);
    // Covers objects that were already inactive, and routines the hooks above may have started.
    Routines::StopAllOf(this);
    auto children = children_;
    // Children finish first, so their OnDestroy hooks run before this object's own.
    for (auto& child : children) child->MarkDestroyed();
    auto components = components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        c->OnDestroy();
    }
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->MarkDestroyed();
    g_pendingDestroy.push_back(object->shared_from_this());
}

void GameObject::FlushDestroyed() {
    // Releasing a batch can run destructors that queue more, so this repeats until both queues are
    // empty. Each batch is moved to a local first, which keeps new entries out of the vector being
    // walked.
    while (!g_pendingDestroy.empty() || !g_pendingComponents.empty()) {
        auto objects = std::move(g_pendingDestroy);
        g_pendingDestroy.clear();
        for (auto& object : objects) {
            if (object->parent_) {
                auto& siblings = object->parent_->children_;
                std::erase_if(siblings, [&](auto& c) { return c.get() == object.get(); });
                object->parent_ = nullptr;
            } else if (object->scene_) {
                object->scene_->RemoveRoot(object.get());
            }
            object->scene_ = nullptr;
        }
        auto components = std::move(g_pendingComponents);
        g_pendingComponents.clear();
        for (auto& c : components)
            if (c->owner_) std::erase_if(c->owner_->components_, [&](auto& x) { return x == c; });
    }
}

}  // namespace engine
