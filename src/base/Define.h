#pragma once
// The shared enumerations. Records store them as their numbers.
#include <cstdint>

struct Define {
    enum class DeviceType : std::int32_t { phone = 0, editor = 1 };
    enum class BlockType : std::int32_t { board = 0, container = 1 };
    enum class BlockState : std::int32_t { unFilled = 0, halfFilled = 1, isFilled = 2 };
    enum class LevelState : std::int32_t { isLock = 0, unLock = 1, isFinish = 2 };
    enum class ScrollType : std::int32_t { vertical = 0, horizontal = 1, both = 2 };
    enum class GameMode : std::int32_t { normal = 0, daily = 1, rotate = 2 };
    enum class GiftType : std::int32_t { hint = 0, shuffle = 1 };
};

// The kind's name as the level store and analytics spell it ("normal", "daily", "rotate"); a value
// outside the enumeration is "unknown", which has no layouts.
inline const char* GameModeName(Define::GameMode mode) {
    switch (mode) {
        case Define::GameMode::normal: return "normal";
        case Define::GameMode::daily: return "daily";
        case Define::GameMode::rotate: return "rotate";
    }
    return "unknown";
}
