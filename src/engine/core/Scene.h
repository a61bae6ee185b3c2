#pragma once
// Scenes are builder functions registered by name. Loading one destroys the objects of the scene before
// it (except those kept across loads) and runs its builder. A background load first runs the scene's
// preparation jobs on a worker thread (decoding pictures and the like), reporting progress up to 0.9,
// and activates only once allowed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Component;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    void AddRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> RemoveRoot(GameObject* object);
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

class AsyncOperation {
public:
    float progress() const;             // 0 to 0.9 while preparing or held, 1 once done
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    ~AsyncOperation();

private:
    friend class SceneManager;
    std::string scene_;
    std::atomic<int> jobsDone_{0};
    int jobsTotal_ = 0;
    std::atomic<bool> prepared_{false};
    bool done_ = false;
    std::uint64_t startFrame_ = 0;
    std::thread worker_;
};

struct SceneDefinition {
    std::function<void()> build;                    // main thread: makes the scene's objects
    std::vector<std::function<void()>> prepare;     // worker thread: must not touch scene objects
};

class SceneManager {
public:
    static void Register(const std::string& name, SceneDefinition definition);
    static bool IsRegistered(const std::string& name);
    // Replaces the active scene now.
    static void LoadScene(const std::string& name);
    // Prepares in the background; activation happens between frames once prepared and allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& Active();
    static Scene& Persistent();   // objects kept across scene loads
    static void DontDestroyOnLoad(GameObject* object);
    // Every root object, persistent ones last; the order the frame loop and searches walk.
    static std::vector<GameObject*> AllRoots();
    // Finds "Root/Child/..." among all roots, inactive objects included.
    static GameObject* FindPath(std::string_view path);

    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : AllRoots()) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Frame loop: activates a finished background load.
    static void ProcessPendingLoads();
    // A background load is preparing or waiting to activate.
    static bool HasPendingLoads();
    // Destroys every object of every scene (shutdown, test isolation).
    static void Reset();

    // Bumped whenever a component starts or stops being enabled and active in the hierarchy, and
    // whenever objects change places (roots added or removed, a parent or a sibling order changed):
    // the frame loop keeps its list of components to run, in hierarchy order, until this moves.
    static std::uint64_t HierarchyVersion();
    static void NoteHierarchyChanged();
    // The components enabled and active in the hierarchy, in hierarchy order (roots as AllRoots gives
    // them): the frame loop's list, walked again only when HierarchyVersion has moved. A caller keeps
    // the snapshot while it runs their hooks, which may change the hierarchy under it.
    using ComponentList = std::vector<std::shared_ptr<Component>>;
    static std::shared_ptr<const ComponentList> EnabledComponents();
    // Lets go of a list the hierarchy has moved on from, so that destroyed components are freed with
    // their objects (the frame loop calls it after the frame's destroys).
    static void ReleaseStaleComponents();
};

}  // namespace engine
