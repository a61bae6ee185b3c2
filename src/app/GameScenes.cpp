/*
 * Gives the scene manager a builder function for each of the two scenes and adds two sections to
 * the script runner's dump. The builders are handed over here, not run, and the dump lambdas
 * capture nothing: they look up the active scene and the dialogs when called.
 */
#include "app/GameScenes.h"

#include "app/UIDialog.h"
#include "app/UILoadingScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "services/Speaker.h"

namespace {
void BuildLoadingScene() {
    engine::GameObject* root = engine::GameObject::Create("LoadingScene");
    UILoadingScene::Build(root);
}

void BuildMainScene() {
    // The screens are placed under "Canvas"; until then the main scene shows the table.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->transform.Stretch();
    engine::ui::MakeImage(canvas, "Background", engine::SpriteCache::Get("Background/bg_1"), engine::ui::Box::Fill());
    Speaker::CreateObject(nullptr);
}
}  // namespace

void GameScenes::Register() {
    engine::SceneManager::Register(kLoadingScene, {BuildLoadingScene, {}});
    engine::SceneManager::Register(kMainScene, {BuildMainScene, {}});
    RegisterDumpSections();
}

void GameScenes::RegisterDumpSections() {
    engine::ScriptRunner::AddDumpSection("scene", [] { return nlohmann::ordered_json(engine::SceneManager::Active().name()); });
    engine::ScriptRunner::AddDumpSection("dialogs", [] {
        // Made an array at once, as a default JSON value would dump as null when no dialog is
        // open.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // IsShow reads the dialog's own active flag, so one still playing its closing tweens is
        // listed until AfterClose has switched it off.
        for (UIDialog* dialog : engine::SceneManager::FindObjectsOfType<UIDialog>(false))
            if (dialog->IsShow()) list.push_back(dialog->gameObject()->Path());
        return list;
    });
}
