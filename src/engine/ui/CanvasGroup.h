#pragma once
// Fades a whole subtree: its alpha multiplies down the hierarchy (nested groups multiply), and it can
// let pointer presses pass through everything below it.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool blocksRaycasts = true;   // false: nothing in the subtree is hit by pointer presses
};

}  // namespace engine
