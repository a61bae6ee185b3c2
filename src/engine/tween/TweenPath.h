#pragma once
#include "engine/tween/Tweener.h"

namespace engine {

// Moves the anchored position along a smooth curve that starts at `from`, passes through `through`
// halfway and ends at `to` (a quadratic curve with its control point chosen so it meets `through`).
class TweenPath : public Tweener {
public:
    Vec3 from{}, through{}, to{};
    Vec3 PointAt(float t) const {
        Vec3 control = through * 2.f - (from + to) * 0.5f;
        float u = 1.f - t;
        return from * (u * u) + control * (2.f * u * t) + to * (t * t);
    }
protected:
    void Apply(float t) override { transform().anchoredPosition = PointAt(t); }
};

}  // namespace engine
