/*
 * Each draw adds a fixed odd step to a 64-bit state and mixes the sum, so equal seeds give equal
 * sequences.
 */
#include "SeededRandom.h"

uint64_t SeededRandom::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SeededRandom::Below(int max) {
    // Returns without drawing, so the sequence does not advance.
    if (max <= 1) return 0;
    return static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(max)) >> 32);
}

uint64_t SeededRandom::Hash(std::string_view text, uint64_t salt) {
    uint64_t h = 0xCBF29CE484222325ull ^ (salt * 0x100000001B3ull);
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    h ^= salt;
    h *= 0x100000001B3ull;
    return h;
}
