#pragma once
#include "engine/tween/Tweener.h"

namespace engine {

// Rotates the object (Euler angles in degrees).
class TweenRotation : public Tweener {
public:
    Vec3 from{}, to{};
protected:
    void Apply(float t) override { transform().localEulerAngles = Vec3::Lerp(from, to, t); }
};

}  // namespace engine
