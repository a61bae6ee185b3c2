#pragma once
// Game time. The frame loop advances it: by the real elapsed time in a window, by exactly 1/60 s a
// frame headless, so headless runs are repeatable.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr double kHeadlessDelta = 1.0 / 60.0;
    static constexpr double kFixedDelta = 0.02;   // 50 fixed steps a second

    static double time() { return time_; }                 // seconds since start, at this frame
    static float deltaTime() { return static_cast<float>(delta_); }
    static double deltaTimeExact() { return delta_; }
    static std::uint64_t frameCount() { return frame_; }
    static std::uint64_t fixedStepCount() { return fixedSteps_; }

    // Frame loop only.
    static void BeginFrame(double delta) { delta_ = delta; time_ += delta; ++frame_; }
    static void CountFixedStep() { ++fixedSteps_; }
    static void Reset() { time_ = 0; delta_ = 0; frame_ = 0; fixedSteps_ = 0; }

private:
    static inline double time_ = 0;
    static inline double delta_ = 0;
    static inline std::uint64_t frame_ = 0;
    static inline std::uint64_t fixedSteps_ = 0;
};

}  // namespace engine
