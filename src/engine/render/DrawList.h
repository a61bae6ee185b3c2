#pragma once
// One frame's drawing as a flat list of textured rectangles in output pixels, built from the scene
// before anything is drawn. Comparing the hash of two lists tells whether a frame would look the same
// as the one before, so a still screen is not redrawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/render/Canvas.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;   // output pixels, origin top-left
    bool Empty() const { return w <= 0 || h <= 0; }
    ClipRect Intersect(const ClipRect& o) const;
    bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
    std::shared_ptr<Texture> texture;   // null: a plain rectangle of the colour
    int level = 0;                      // which halved copy of the texture
    PixelRect src;                      // in that copy's pixels
    float x = 0, y = 0, w = 0, h = 0;   // destination in output pixels, before rotating about its centre
    float angle = 0;                    // degrees, clockwise on the output
    bool flip = false;                  // mirrored (flipped vertically before the rotation)
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    ClipRect clip;
};

class DrawList {
public:
    explicit DrawList(const Letterbox& box);

    const Letterbox& letterbox() const { return box_; }
    // Output pixels per design unit of the canvas.
    float pixelScale() const { return box_.scale; }
    // Output pixels per design unit for an object placed by `toCanvas` (its scale included).
    float OutputScale(const Affine2& toCanvas) const;
    // The halved copy to draw from when a texture pixel lands on `ratio` output pixels.
    static int LevelFor(float ratio);

    // A canvas rectangle in output pixels, rounded outwards to whole pixels.
    ClipRect OutputRect(const Rect& canvasRect) const;
    // Later commands are clipped to this rectangle (the viewport at first).
    void SetClip(const ClipRect& clip) { clip_ = clip; }
    const ClipRect& clip() const { return clip_; }

    // How an upright picture lands on whole pixels. `Size`: its size is rounded on its own, so equal
    // pictures keep one pixel size wherever they stand (a moving picture does not change size, and
    // the pictures can be resampled once for that size). `Edges`: each edge is rounded, so pieces
    // that share an edge meet without a seam (the parts of a sliced picture). Plain rectangles always
    // round their edges.
    enum class Snap { Size, Edges };

    // Draws `src` (level-0 pixels of `texture`; ignored when null) into `localRect` of an object placed
    // by `toCanvas`. `level` < 0 picks the copy from the drawn size. Nothing is added for a transparent
    // colour or a rectangle squashed to nothing.
    void AddQuad(const Affine2& toCanvas, const Rect& localRect, const std::shared_ptr<Texture>& texture,
                 const Rect& src, const Color& color, int level = -1, Snap snap = Snap::Size);

    // Room for `count` commands, so that a list as long as the last frame's grows without copies.
    void Reserve(size_t count) { commands_.reserve(count); }
    // Adds a command made before under the same output and clip (a graphic's unchanged drawing).
    DrawCommand& Append(const DrawCommand& cmd) { return commands_.emplace_back(cmd); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::uint64_t Hash() const;

private:
    Letterbox box_;
    Affine2 toOutput_;
    ClipRect clip_;
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
