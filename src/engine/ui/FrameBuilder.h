#pragma once
// Lists what the scene shows: every root of the scenes in hierarchy order, each active Graphic with its
// placement. Scale, rotation, tint and alpha apply; CanvasGroup alpha multiplies down the hierarchy;
// RectMasks clip their descendants. Texts are laid out on the way. This is the renderer's frame source.
#include "engine/render/DrawList.h"

namespace engine {

class FrameBuilder {
public:
    static DrawList Build(int outputWidth, int outputHeight);
};

}  // namespace engine
