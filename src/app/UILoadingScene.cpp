/*
 * Feeds the layout files to DataLevelCsv step by step from one coroutine, then loads the main
 * scene and lets it activate. The step table supplies the labels up to 70%, and the scene load's
 * own progress fills the rest.
 */
#include "app/UILoadingScene.h"

#include <cmath>

#include "app/GameScenes.h"
#include "data/DataLevelCsv.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {
struct LoadStep {
    // Handed to InitData with each file of the step; spelled as GameModeName spells the modes.
    const char* kind;
    std::vector<const char*> files;
    const char* label;
};
// The order is binding: the n-th normal file is chapter n, which is game mode n.
const std::vector<LoadStep>& Steps() {
    // Static because LoadRoutine holds a reference to a step across co_await, so the list must
    // outlive the call.
    static const std::vector<LoadStep> steps = {
        {"normal", {}, "10%"},
        {"normal", {DataLevelCsv::nconf1, DataLevelCsv::nconf2, DataLevelCsv::nconf3}, "20%"},
        {"normal", {DataLevelCsv::nconf4, DataLevelCsv::nconf5, DataLevelCsv::nconf6, DataLevelCsv::nconf7}, "30%"},
        {"normal",
         {DataLevelCsv::nconf8, DataLevelCsv::nconf9, DataLevelCsv::nconf10, DataLevelCsv::nconf11, DataLevelCsv::nconf12},
         "40%"},
        {"normal",
         {DataLevelCsv::nconf13, DataLevelCsv::nconf14, DataLevelCsv::nconf15, DataLevelCsv::nconf16, DataLevelCsv::nconf17},
         "50%"},
        {"normal", {DataLevelCsv::nconf18, DataLevelCsv::nconf19, DataLevelCsv::nconf20}, "60%"},
        {"daily", {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3}, "70%"},
    };
    return steps;
}
}  // namespace

UILoadingScene* UILoadingScene::Build(engine::GameObject* root) {
    return root->AddComponent<UILoadingScene>();
}

void UILoadingScene::Start() { StartCoroutine(LoadRoutine()); }

void UILoadingScene::SetLabel(const std::string& text) { uiLoading = text; }

engine::Routine UILoadingScene::LoadRoutine() {
    for (const LoadStep& step : Steps()) {
        for (const char* file : step.files) DataLevelCsv::Instance()->InitData(step.kind, file);
        SetLabel(step.label);
        // Yields after each step so that the new label can show before the next files are read;
        // the first step has no files, so 10% comes before any reading.
        co_await engine::NextFrame{};
    }
    auto load = engine::SceneManager::LoadSceneAsync(GameScenes::kMainScene);
    // Held back until the loop below has set the last label.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        float p = load->progress();
        float scaled = p * 100.f * 0.3f;
        // Maps progress onto the range after the file steps, cutting the fraction: 0.5 gives 15 +
        // 70, so 85%, and 0.55 gives 16.5, shown as 86%.
        int shown = static_cast<int>(scaled) + 70;
        engine::Log::Info("result.progress: " + engine::FormatFloat(p) + ", progress: " + engine::FormatFloat(scaled));
        if (p < 0.9f) {
            SetLabel(std::to_string(shown) + "%");
            co_await engine::EndOfFrame{};
        } else {
            SetLabel("100%");
            load->allowSceneActivation = true;
            break;
        }
    }
    engine::Log::Info("Load MainScene Complete!");
}
