#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameScenes.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "platform/WallClock.h"

namespace {
constexpr int kMaxBootFrames = 600;
}

GameHarness::GameHarness(engine::Date date, std::uint64_t seed) : GameHarness(platform::DeviceOptions{}, date, seed) {}

GameHarness::GameHarness(platform::DeviceOptions device, engine::Date date, std::uint64_t seed)
    : env_(date, seed), device_(std::move(device)) {
    std::string error;
    EXPECT_TRUE(platform::Device::Install(device_, &error)) << error;
    Boot();
}

// The next test starts on the desktop.
GameHarness::~GameHarness() { platform::Device::Install(platform::DeviceOptions{}); }

GameHarness::GameHarness(std::function<void()> beforeBoot, engine::Date date, std::uint64_t seed)
    : env_(date, seed), beforeBoot_(std::move(beforeBoot)) {
    Boot();
}

void GameHarness::Boot() {
    if (beforeBoot_) beforeBoot_();
    GameScenes::Register();
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    for (int i = 0; i < kMaxBootFrames && engine::SceneManager::Active().name() != GameScenes::kMainScene; ++i)
        env_.StepFrames(1);
    env_.StepFrames(1);   // the main scene's first frame: its Start hooks have run
    EXPECT_EQ(engine::SceneManager::Active().name(), GameScenes::kMainScene);
}

engine::GameObject* GameHarness::Find(const std::string& path) const { return engine::SceneManager::FindPath(path); }

bool GameHarness::IsActive(const std::string& path) const {
    auto* object = Find(path);
    return object && object->activeInHierarchy();
}

void GameHarness::Tap(const std::string& path) {
    std::string error = engine::ScriptRunner::Tap(path);
    EXPECT_EQ(error, "");
    env_.StepFrames(1);
}

void GameHarness::Back() {
    engine::Input::QueueKeyDown(engine::KeyCode::Escape);
    engine::Input::QueueKeyUp(engine::KeyCode::Escape);
    env_.StepFrames(1);
}

void GameHarness::Pause() {
    engine::Application::SetPaused(true);
    env_.StepFrames(1);
}

void GameHarness::Resume() {
    engine::Application::SetPaused(false);
    env_.StepFrames(1);
}

nlohmann::ordered_json GameHarness::Dump() const {
    std::ostringstream sink;
    engine::ScriptRunner runner(sink);
    return runner.Dump();
}

void GameHarness::Relaunch() {
    const bool clockSet = platform::WallClock::IsSet();
    const engine::LocalDateTime now = platform::WallClock::Now();
    env_.Restart();
    platform::Device::Install(device_);
    if (clockSet) platform::WallClock::SetNow(now);
    Boot();
}
