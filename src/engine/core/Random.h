#pragma once
// The engine's random generator: one seedable stream for the whole game, so a seed repeats a run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(Engine());
    }
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
        return d(Engine());
    }
    static float value() { return Range(0.f, 1.f); }
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine(std::random_device{}());
        return engine;
    }
};

}  // namespace engine
