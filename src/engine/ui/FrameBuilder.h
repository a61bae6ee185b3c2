#pragma once
// Lists what the scene shows: every root of the scenes in hierarchy order, each active Graphic with its
// placement. Scale, rotation, tint and alpha apply; CanvasGroup alpha multiplies down the hierarchy;
// RectMasks clip their descendants. Texts are laid out on the way. This is the renderer's frame source.
// A graphic whose placement, alpha, clip and own fields are those of the frame before adds the
// commands it made then (Graphic::DrawOrReuse), so a still screen's list costs a walk and a copy.
#include "engine/render/DrawList.h"

namespace engine {

class FrameBuilder {
public:
    static DrawList Build(int outputWidth, int outputHeight);
    // The same list with every graphic drawn anew (what a reused list must equal).
    static DrawList BuildFresh(int outputWidth, int outputHeight);
};

}  // namespace engine
