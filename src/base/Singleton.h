#pragma once
// Base of every manager: one instance per type, found among the loaded scene objects or created on first
// use on an object of its own that is kept across scene loads. Once the instance is destroyed, Instance()
// hands out nothing for the rest of the run. A manager's start-up runs in its Awake, that is, inside the
// first Instance() call that creates it.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// Lets tests and the harness forget every singleton between runs.
class SingletonRegistry {
public:
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    static void ResetAll() {
        for (auto& r : Resets()) r();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        Statics& s = statics();
        if (s.applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // Recursive: a manager's start-up may itself ask for its own Instance.
        std::lock_guard<std::recursive_mutex> lock(s._lock);
        if (!s._instance) {
            auto found = engine::SceneManager::FindObjectsOfType<T>();
            if (!found.empty()) s._instance = engine::Ref<T>::FromRaw(found.front());
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
                return s._instance.get();
            }
            if (!s._instance) {
                engine::GameObject* object = engine::GameObject::Create("New Game Object");
                T* created = object->AddComponent<T>();
                if (!s._instance) s._instance = engine::Ref<T>::FromRaw(created);
                object->name = "(singleton) " + engine::TypeName<T>();
                engine::SceneManager::DontDestroyOnLoad(object);
                engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() +
                                  " is needed in the scene, so '" + object->name + "' was created with DontDestroyOnLoad.");
            } else {
                engine::Log::Info("[Singleton] Using instance already created: " + s._instance->gameObject()->name);
            }
        }
        return s._instance.get();
    }

    static bool applicationIsQuitting() { return statics().applicationIsQuitting; }

    // A manager that overrides OnDestroy calls this too, or Instance() would hand out a dead object.
    void OnDestroy() override { statics().applicationIsQuitting = true; }

private:
    struct Statics {
        engine::Ref<T> _instance;
        std::recursive_mutex _lock;
        bool applicationIsQuitting = false;
        Statics() {
            SingletonRegistry::Register([this] {
                _instance.reset();
                applicationIsQuitting = false;
            });
        }
    };
    static Statics& statics() {
        static Statics s;
        return s;
    }
};
