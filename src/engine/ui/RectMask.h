#pragma once
// Clips the drawing and the pointer hits of the object's descendants to its own rectangle (its
// axis-aligned bounds when rotated). The object's own graphics are not clipped. Scroll views put one on
// their viewport.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
