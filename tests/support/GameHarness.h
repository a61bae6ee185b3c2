#pragma once
// Boots the whole game headless, as `tilestack --headless` does, in a TestEnvironment: the loading scene
// runs and the main scene is up when the constructor returns. Then drive it like a player.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "platform/Device.h"
#include "support/TestEnvironment.h"

class GameHarness {
public:
    explicit GameHarness(engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    // On the device the options name (the command line's --device and its options).
    explicit GameHarness(platform::DeviceOptions device, engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    ~GameHarness();
    // Runs `beforeBoot` in the fresh world before the game starts, and again before every relaunch: the
    // place to put stand-ins for the phone's services (see StandInAdSdk).
    GameHarness(std::function<void()> beforeBoot, engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    TestEnvironment& env() { return env_; }

    engine::GameObject* Find(const std::string& path) const;   // null when missing
    bool IsActive(const std::string& path) const;
    // Clicks the button or toggle at `path` and runs one frame; fails the test when it cannot.
    void Tap(const std::string& path);
    void Back();
    void Pause();
    void Resume();
    void Step(int frames = 1) { env_.StepFrames(frames); }
    void Advance(double seconds) { env_.AdvanceSeconds(seconds); }
    // The automation's state document (scene, dialogs, stores, ...).
    nlohmann::ordered_json Dump() const;
    // Quits and relaunches on the same data folder (and device, whose clock runs on), then boots again.
    void Relaunch();

private:
    void Boot();
    TestEnvironment env_;
    platform::DeviceOptions device_;
    std::function<void()> beforeBoot_;
};
