/*
 * Puts up the loading picture and fills the level store behind it in one coroutine. Build creates
 * the widgets and hands the label and the bar fill to the component, Start launches LoadRoutine,
 * and that works through Steps, reporting through SetPercent after each batch. The batches carry
 * the display to 70, and the background load of the main scene supplies the rest. That load begins
 * after the last batch, so the chapter files have gone to DataLevelCsv before the main scene can
 * start.
 */
#include "controller/UILoadingScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controller/GameScenes.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
constexpr float kBarWidth = 480.f;
constexpr float kBarHeight = 28.f;
constexpr float kBarY = -260.f;           // below the centre
constexpr float kLabelY = -320.f;
constexpr float kLogoY = 140.f;
constexpr float kLabelSize = 40.f;
constexpr engine::Color kLabelColor{1.f, 1.f, 1.f, 0.95f};

// One frame's work: the percentage is shown once the files are read, so it tells what is done.
struct LoadStep {
    const char* kind;
    std::vector<const char*> files;
    int percent;
};
// The order is binding: the n-th normal file is chapter n, which is game mode n.
const std::vector<LoadStep>& Steps() {
    // The first step has no files, so 10% is set and a frame passes before the first batch is
    // read.
    static const std::vector<LoadStep> steps = {
        {"normal", {}, 10},
        {"normal", {DataLevelCsv::nconf1, DataLevelCsv::nconf2, DataLevelCsv::nconf3}, 20},
        {"normal", {DataLevelCsv::nconf4, DataLevelCsv::nconf5, DataLevelCsv::nconf6, DataLevelCsv::nconf7}, 30},
        {"normal",
         {DataLevelCsv::nconf8, DataLevelCsv::nconf9, DataLevelCsv::nconf10, DataLevelCsv::nconf11, DataLevelCsv::nconf12},
         40},
        {"normal",
         {DataLevelCsv::nconf13, DataLevelCsv::nconf14, DataLevelCsv::nconf15, DataLevelCsv::nconf16, DataLevelCsv::nconf17},
         50},
        {"normal", {DataLevelCsv::nconf18, DataLevelCsv::nconf19, DataLevelCsv::nconf20}, 60},
        {"daily", {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3}, 70},
    };
    return steps;
}
}  // namespace

UILoadingScene* UILoadingScene::Build(engine::GameObject* root) {
    using engine::SpriteCache;
    root->transform.Stretch();
    ui::MakeImage(root, "Background", SpriteCache::Get("Background/bg_1"), ui::Box::Fill())->cover = true;
    auto* logo = ui::MakeImage(root, "Logo", SpriteCache::Get("UI/logo"), ui::Box::Center(0, kLogoY, 560, 300));
    logo->preserveAspect = true;
    ui::MakePanel(root, "BarTrack", SpriteCache::Get("UI/progress_track"),
                  ui::Box::Center(0, kBarY, kBarWidth, kBarHeight));
    // The fill grows from the bar's left end.
    ui::Box fillBox = ui::Box::Center(-kBarWidth * 0.5f, kBarY, 0, kBarHeight);
    // With the pivot on the left edge, x = -240 is the bar's left end and a wider fill extends to
    // the right only.
    fillBox.pivot = {0.f, 0.5f};
    auto* fill = ui::MakePanel(root, "BarFill", SpriteCache::Get("UI/progress_fill"), fillBox);
    auto* label = ui::MakeText(root, "Loading", "", ui::Box::Center(0, kLabelY, 400, 60), kLabelSize, kLabelColor);
    label->bold = true;
    label->shadow = true;

    auto* scene = root->AddComponent<UILoadingScene>();
    scene->uiLoading = label->RefAs<engine::Text>();
    scene->uiBarFill = fill->RefAs<engine::Image>();
    return scene;
}

void UILoadingScene::Start() { StartCoroutine(LoadRoutine()); }

void UILoadingScene::SetPercent(int percent) {
    if (!uiLoading) return;
    percent = std::clamp(percent, 0, 100);
    // TRANSLATORS: the loading screen's progress, "70%".
    uiLoading->text = engine::Format(tr("%s%%"), {engine::Language::Number(percent)});
    // The clamp above keeps the fill within its track: 70 gives 480 x 70 / 100 = 336.
    if (uiBarFill) uiBarFill->gameObject()->transform.sizeDelta.x = kBarWidth * static_cast<float>(percent) / 100.f;
}

engine::Routine UILoadingScene::LoadRoutine() {
    for (const LoadStep& step : Steps()) {
        for (const char* file : step.files) DataLevelCsv::Instance()->InitData(step.kind, file);
        SetPercent(step.percent);
        // Gives up the frame between batches; without it the label would not be seen moving.
        co_await engine::NextFrame{};
    }
    auto load = engine::SceneManager::LoadSceneAsync(GameScenes::kMainScene);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        float p = load->progress();
        // The scene load has the last 30 points: p = 0.5 gives 15, shown as 85. Just below 0.9 the
        // label reads 96, then the other branch sets 100.
        float scaled = p * 100.f * 0.3f;
        int shown = static_cast<int>(scaled) + 70;
        engine::Log::Info("result.progress: " + engine::FormatFloat(p) + ", progress: " + engine::FormatFloat(scaled));
        if (p < 0.9f) {
            SetPercent(shown);
            co_await engine::EndOfFrame{};
        } else {
            SetPercent(100);
            // Activation was held until here so that 100 is set before the switch is allowed.
            load->allowSceneActivation = true;
            break;
        }
    }
    engine::Log::Info("Load MainScene Complete!");
}
