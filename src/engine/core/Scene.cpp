/*
 * Keeps two scene singletons, one replaced by each load and one that outlives loads, together with
 * a registry of scene builders and a queue of background loads. A background load runs its
 * preparation jobs on a worker, then waits in the queue until ProcessPendingLoads passes its name
 * to LoadScene, so both kinds of load build through the same function. Changes to the root lists
 * bump a version counter, and EnabledComponents compares that counter with its cached list to
 * decide whether to walk the trees again. The worker reports back only through the operation's two
 * atomics; the lists, the cache and the counter have no lock.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Built on first use, so a Register call made during static initialisation finds a constructed
// map.
std::map<std::string, SceneDefinition>& Registry() {
    static std::map<std::string, SceneDefinition> registry;
    return registry;
}
Scene& ActiveScene() {
    static Scene scene("Untitled");
    return scene;
}
Scene& PersistentScene() {
    static Scene scene("DontDestroyOnLoad");
    return scene;
}
std::vector<std::shared_ptr<AsyncOperation>> g_loads;
std::uint64_t g_hierarchyVersion = 0;
std::shared_ptr<const SceneManager::ComponentList> g_enabled;
std::uint64_t g_enabledVersion = 0;

// Walks depth first, parent before children. An inactive or destroyed object cuts off its whole
// subtree.
void CollectEnabled(GameObject* object, SceneManager::ComponentList& out) {
    if (object->IsDestroyed() || !object->activeSelf()) return;
    for (auto& c : object->components())
        if (c->isActiveAndEnabled()) out.push_back(c);
    for (auto& child : object->children()) CollectEnabled(child.get(), out);
}
}  // namespace

std::uint64_t SceneManager::HierarchyVersion() { return g_hierarchyVersion; }
void SceneManager::NoteHierarchyChanged() { ++g_hierarchyVersion; }

std::shared_ptr<const SceneManager::ComponentList> SceneManager::EnabledComponents() {
    // The null test matters at the start and after Reset, when the two versions can be equal with
    // no list built.
    if (!g_enabled || g_enabledVersion != g_hierarchyVersion) {
        auto list = std::make_shared<ComponentList>();
        if (g_enabled) list->reserve(g_enabled->size());
        for (GameObject* root : AllRoots()) CollectEnabled(root, *list);
        // A new list replaces the old one instead of editing it, so a caller still iterating an
        // earlier snapshot is undisturbed.
        g_enabled = std::move(list);
        g_enabledVersion = g_hierarchyVersion;
    }
    return g_enabled;
}

void SceneManager::ReleaseStaleComponents() {
    if (g_enabled && g_enabledVersion != g_hierarchyVersion) g_enabled.reset();
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (!r->IsDestroyed() && r->name == name) return r.get();
    return nullptr;
}

// Sets the scene of the root alone; a caller moving a whole tree must update the descendants
// itself.
void Scene::AddRoot(std::shared_ptr<GameObject> object) {
    object->scene_ = this;
    roots_.push_back(std::move(object));
    SceneManager::NoteHierarchyChanged();
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    // Takes a share of ownership before the erase, which could otherwise free the object.
    auto keep = *it;
    roots_.erase(it);
    SceneManager::NoteHierarchyChanged();
    return keep;
}

float AsyncOperation::progress() const {
    if (done_) return 1.f;
    if (prepared_) return 0.9f;
    if (jobsTotal_ == 0) return 0.f;
    // With 1 of 4 jobs done this gives 0.9 * 1 / 4 = 0.225.
    return 0.9f * static_cast<float>(jobsDone_.load()) / static_cast<float>(jobsTotal_);
}

AsyncOperation::~AsyncOperation() {
    // Destroying a joinable std::thread ends the program, and the worker writes to this object
    // through a raw pointer, so it must finish first.
    if (worker_.joinable()) worker_.join();
}

void SceneManager::Register(const std::string& name, SceneDefinition definition) {
    Registry()[name] = std::move(definition);
}

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    Scene& scene = ActiveScene();
    // Iterates over a copy, so the loop holds even if destroying an object alters the scene's own
    // list.
    auto roots = scene.roots_;
    for (auto& r : roots) GameObject::Destroy(r.get());
    scene.name_ = name;
    Log::Info("Loading scene " + name);
    if (it->second.build) it->second.build();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->startFrame_ = Time::frameCount();
    auto it = Registry().find(name);
    std::vector<std::function<void()>> jobs;
    // An unregistered name leaves no jobs and counts as prepared; the error is logged only when
    // LoadScene runs at activation.
    if (it != Registry().end()) jobs = it->second.prepare;
    op->jobsTotal_ = static_cast<int>(jobs.size());
    if (jobs.empty()) {
        op->prepared_ = true;
    } else {
        // A shared pointer here could make the worker the last owner, and the destructor would
        // then join its own thread.
        AsyncOperation* raw = op.get();
        auto prepare = [raw, jobs = std::move(jobs)] {
            for (size_t i = 0; i < jobs.size(); ++i) {
                try {
                    jobs[i]();
                } catch (const std::exception& e) {
                    // A job that fails this way is still counted below, so the load goes on to
                    // activate.
                    Log::Error(std::string("Scene preparation failed: ") + e.what());
                }
                // Ready before the last job is counted: a progress of 0.9 always means ready to activate.
                if (i + 1 == jobs.size()) raw->prepared_ = true;
                ++raw->jobsDone_;
            }
        };
#ifdef __EMSCRIPTEN__
        prepare();   // the page has no threads (docs/web.md): the loading screen shows its end at once
#else
        op->worker_ = std::thread(std::move(prepare));
#endif
    }
    g_loads.push_back(op);
    return op;
}

void SceneManager::ProcessPendingLoads() {
    // A builder may start another background load, which would grow g_loads during the loop; the
    // copy keeps the iteration valid.
    auto loads = g_loads;
    for (auto& op : loads) {
        if (op->done_ || !op->prepared_ || !op->allowSceneActivation) continue;
        if (Time::frameCount() <= op->startFrame_) continue;   // never within the frame that asked
        // The worker sets prepared_ before its final count, so it may still be running for a
        // moment here.
        if (op->worker_.joinable()) op->worker_.join();
        LoadScene(op->scene_);
        op->done_ = true;
    }
    std::erase_if(g_loads, [](auto& op) { return op->done_; });
}

bool SceneManager::HasPendingLoads() {
    return std::any_of(g_loads.begin(), g_loads.end(), [](auto& op) { return !op->done_; });
}

Scene& SceneManager::Active() { return ActiveScene(); }
Scene& SceneManager::Persistent() { return PersistentScene(); }

// Climbs to the topmost parent first, so passing a child keeps its entire tree.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    while (object->parent()) object = object->parent();
    if (object->scene() == &PersistentScene()) return;
    if (object->scene()) {
        auto self = object->scene()->RemoveRoot(object);
        if (self) PersistentScene().AddRoot(std::move(self));
    }
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &PersistentScene();
        for (auto& c : o->children()) stack.push_back(c.get());
    }
}

std::vector<GameObject*> SceneManager::AllRoots() {
    std::vector<GameObject*> out;
    for (auto& r : ActiveScene().roots())
        if (!r->IsDestroyed()) out.push_back(r.get());
    for (auto& r : PersistentScene().roots())
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

// For "A/B/C", `first` is "A" and the root searches for "B/C". If several roots share a name, the
// search moves on to the next when one lacks the rest of the path.
GameObject* SceneManager::FindPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : AllRoots()) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Workers are joined before anything is destroyed, and the cached list is dropped before the flush
// so that it doesn't keep components alive. Registered scenes stay registered.
void SceneManager::Reset() {
    for (auto& op : g_loads)
        if (op->worker_.joinable()) op->worker_.join();
    g_loads.clear();
    for (Scene* scene : {&ActiveScene(), &PersistentScene()}) {
        auto roots = scene->roots_;
        for (auto& r : roots) GameObject::Destroy(r.get());
    }
    g_enabled.reset();
    GameObject::FlushDestroyed();
    Routines::Clear();
    ActiveScene().name_ = "Untitled";
}

}  // namespace engine
