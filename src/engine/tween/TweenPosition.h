#pragma once
#include "engine/tween/Tweener.h"

namespace engine {

// Moves the anchored position.
class TweenPosition : public Tweener {
public:
    Vec3 from{}, to{};
protected:
    void Apply(float t) override { transform().anchoredPosition = Vec3::Lerp(from, to, t); }
};

}  // namespace engine
