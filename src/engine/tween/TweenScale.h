/*
 * Sets localScale by linear interpolation whenever the Tweener base applies its factor, both ends
 * defaulting to 1.
 */
#pragma once
#include "engine/tween/Tweener.h"

namespace engine {

// Scales the object.
class TweenScale : public Tweener {
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};
protected:
    void Apply(float t) override { transform().localScale = Vec3::Lerp(from, to, t); }
};

}  // namespace engine
