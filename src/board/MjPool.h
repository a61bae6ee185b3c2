#pragma once
// A small pool of tile objects ready for reuse.
#include "app/Singleton.h"

class MjPool : public Singleton<MjPool> {
public:
    // Makes sure the pool exists.
    void Init() {}
};
