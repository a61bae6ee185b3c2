/*
 * Installs the test's ad manager as a component; Current casts AdSdk::Instance() and gives null
 * when that is another type.
 */
#include "support/StandInAdSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

StandInAdSdk* StandInAdSdk::Install() {
    engine::GameObject* object = engine::GameObject::Create("(stand-in) AdSdk");
    engine::SceneManager::DontDestroyOnLoad(object);
    return object->AddComponent<StandInAdSdk>();
}

StandInAdSdk* StandInAdSdk::Current() { return dynamic_cast<StandInAdSdk*>(AdSdk::Instance()); }
