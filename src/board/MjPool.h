#pragma once
// A small pool of tile objects ready for reuse. Pooled tiles are inactive and wait under the pool's
// own object, which is kept across scene loads. The board itself makes and destroys its tiles directly.
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Ref.h"

class UIMahjong;

class MjPool : public Singleton<MjPool> {
public:
    std::vector<engine::Ref<UIMahjong>> mjList;

    // Makes sure the pool exists.
    void Init() {}
    // The last pooled tile, active again, or a new one when the pool is empty.
    UIMahjong* PopMj();
    void RecycleMj(UIMahjong* mj);
};
