#pragma once
// A small seeded generator whose sequence is the same on every platform and standard library, so that
// generated layouts and measured deal figures can be reproduced byte for byte.
#include <cstdint>
#include <string_view>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next();
    // Uniform in [0, max) for max >= 1; 0 otherwise.
    int Below(int max);

    // A stable seed from text and numbers (FNV-1a), for seeding per file, line and deal.
    static uint64_t Hash(std::string_view text, uint64_t salt = 0);

private:
    uint64_t state_;
};
