#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "controller/GameScenes.h"
#include "controller/UILoadingScene.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/TestEnvironment.h"

namespace {
std::vector<std::string> RunLoading(TestEnvironment& env, engine::SceneDefinition main, int maxFrames = 400) {
    engine::SceneManager::Register(GameScenes::kLoadingScene, {[] {
        UILoadingScene::Build(engine::GameObject::Create("LoadingScene"));
    }, {}});
    engine::SceneManager::Register(GameScenes::kMainScene, std::move(main));
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    std::vector<std::string> labels;
    for (int i = 0; i < maxFrames && engine::SceneManager::Active().name() != GameScenes::kMainScene; ++i) {
        env.StepFrames(1);
        if (auto* scene = engine::SceneManager::FindObjectOfType<UILoadingScene>())
            if (labels.empty() || labels.back() != scene->uiLoading->text) labels.push_back(scene->uiLoading->text);
    }
    return labels;
}
}  // namespace

TEST(UILoadingSceneTest, LabelStepsThenMainSceneWithEveryChapterLoaded) {
    TestEnvironment env;
    engine::LogCapture log;
    auto labels = RunLoading(env, {[] { engine::GameObject::Create("Canvas"); }, {}});
    // With nothing to prepare, the main scene's load reports 0.9 on its first check: 100% at once.
    EXPECT_EQ(labels, (std::vector<std::string>{"10%", "20%", "30%", "40%", "50%", "60%", "70%", "100%"}));
    EXPECT_EQ(engine::SceneManager::Active().name(), "MainScene");
    EXPECT_TRUE(log.Contains("Load MainScene Complete!"));
    EXPECT_TRUE(log.Contains("DataLevelCsv InitData dataName = 20.Artist"));
    DataLevelCsv* store = DataLevelCsv::Instance();
    ASSERT_NE(store, nullptr);   // created in the loading scene, it survives the switch
    EXPECT_EQ(store->normalLevelData.size(), 20u);
    EXPECT_EQ(store->dailyLevelData.size(), 3u);
    store->Init();
    EXPECT_EQ(store->normalLevelData.size(), 20u);
}

TEST(UILoadingSceneTest, ProgressWhileTheMainSceneIsPreparedIsScaledFrom70) {
    TestEnvironment env;
    // Ten preparation jobs released one at a time by the test, so the progress climbs in steps. The
    // worker starts job i + 1 only once job i is counted as done: that start is what the test waits for,
    // not a stretch of time.
    static std::atomic<int> released{0}, started{0};
    released = 0;
    started = 0;
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < 10; ++i)
        jobs.push_back([i] {
            started = i + 1;
            while (released.load() <= i) std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
    engine::SceneManager::Register(GameScenes::kLoadingScene, {[] {
        UILoadingScene::Build(engine::GameObject::Create("LoadingScene"));
    }, {}});
    engine::SceneManager::Register(GameScenes::kMainScene, {[] { engine::GameObject::Create("Canvas"); }, jobs});
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    std::vector<std::string> labels;
    // Only a broken loader meets this deadline; frames themselves take no real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine::SceneManager::Active().name() != GameScenes::kMainScene && std::chrono::steady_clock::now() < deadline) {
        env.StepFrames(1);
        if (auto* scene = engine::SceneManager::FindObjectOfType<UILoadingScene>())
            if (labels.empty() || labels.back() != scene->uiLoading->text) labels.push_back(scene->uiLoading->text);
        // Job `released` is running: let it end, and wait for the next one to start.
        if (labels.size() >= 7 && released < 10 && started == released + 1) {
            const int next = ++released;
            while (next < 10 && started < next + 1 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
    }
    ASSERT_GE(labels.size(), 9u);
    EXPECT_EQ(labels[6], "70%");
    EXPECT_EQ(labels.back(), "100%");
    // 0.09 steps of progress show as 72%, 75%, ... 94%: whole part of p * 30, plus 70; never above 96.
    for (size_t i = 7; i + 1 < labels.size(); ++i) {
        int shown = std::stoi(labels[i]);
        EXPECT_GE(shown, 70);
        EXPECT_LE(shown, 96);
    }
    EXPECT_EQ(engine::SceneManager::Active().name(), "MainScene");
}
