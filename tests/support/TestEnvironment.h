#pragma once
// A clean, headless game world for one test: a temp data folder, a fixed seed and local date.
// Destroying it drops every scene object and singleton and removes the folder.
#include <cstdint>
#include <filesystem>

#include "engine/core/Clock.h"

class TestEnvironment {
public:
    explicit TestEnvironment(engine::Date date = {2026, 12, 23}, std::uint64_t seed = 1);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Like quitting and relaunching: scenes and singletons dropped, the store closed and reopened.
    void Restart();
    void SetDate(engine::Date date);
    void StepFrames(int frames);
    // Runs frames until at least `seconds` of game time have passed.
    void AdvanceSeconds(double seconds);

private:
    void Start();
    void Stop();
    std::filesystem::path dataDir_;
    std::uint64_t seed_;
};
