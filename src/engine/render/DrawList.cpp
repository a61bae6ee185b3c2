/*
 * Turns rectangles in object space into draw commands in output pixels. AddQuad drops what would
 * not show, snaps upright rectangles to the pixel grid, chooses a halved copy of the texture and
 * appends the command. Each command stores the clip in force at that moment, so SetClip must come
 * before the quads it is meant for. Hash folds the letterbox and the commands, in order, into one
 * number.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kDegreesPerRadian = 57.2957795f;
constexpr float kMinDrawnPixels = 0.01f;
constexpr float kLevelSlack = 0.01f;   // a picture drawn at exactly half size uses the half-size copy

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
constexpr float kSnapBias = 1e-3f;
}  // namespace

ClipRect ClipRect::Intersect(const ClipRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not overlap give a zero size, not a negative one: spans 0 to 10 and 20 to
    // 30 give x0 = 20, x1 = 10 and a width of 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The map negates y and adds the canvas height, so design y = 1280 lands on box.y and y = 0 on the
// viewport's bottom edge.
DrawList::DrawList(const Letterbox& box)
    : box_(box), toOutput_{box.scale, 0, 0, -box.scale, box.x, box.y + Canvas::kHeight * box.scale} {
    int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
    clip_ = {x0, y0, static_cast<int>(std::lround(box.x + box.w)) - x0, static_cast<int>(std::lround(box.y + box.h)) - y0};
}

ClipRect DrawList::OutputRect(const Rect& r) const {
    Vec2 topLeft = box_.DesignToOutput({r.x, r.y + r.h});
    Vec2 bottomRight = box_.DesignToOutput({r.x + r.w, r.y});
    int x0 = static_cast<int>(std::floor(topLeft.x)), y0 = static_cast<int>(std::floor(topLeft.y));
    int x1 = static_cast<int>(std::ceil(bottomRight.x)), y1 = static_cast<int>(std::ceil(bottomRight.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float DrawList::OutputScale(const Affine2& toCanvas) const {
    // The root of the area factor averages uneven scales: 4 by 1 counts as 2. The absolute value
    // is needed because turning y over makes the determinant negative.
    return std::sqrt(std::fabs((toOutput_ * toCanvas).Determinant()));
}

int DrawList::LevelFor(float ratio) {
    // Written as a negation so that NaN also ends here.
    if (!(ratio > 0)) return 0;
    // Rounding down keeps the copy at least about as detailed as the drawing: ratio 0.3 gives log2
    // of about 1.74, hence level 1.
    int level = static_cast<int>(std::floor(std::log2(1.f / ratio) + kLevelSlack));
    return std::clamp(level, 0, Texture::kMaxLevels - 1);
}

void DrawList::AddQuad(const Affine2& toCanvas, const Rect& localRect, const std::shared_ptr<Texture>& texture,
                       const Rect& src, const Color& color, int level, Snap snapMode) {
    // A rectangle turned inside out (insets larger than its parent) shows nothing, not a mirror image.
    if (color.a <= 0 || clip_.Empty() || localRect.w <= 0 || localRect.h <= 0) return;
    Affine2 m = toOutput_ * toCanvas;
    Vec2 center = m.Apply(localRect.Center());
    Vec2 ex = m.ApplyVector({localRect.w, 0});
    Vec2 ey = m.ApplyVector({0, localRect.h});
    float w = ex.Length(), h = ey.Length();
    if (w < kMinDrawnPixels || h < kMinDrawnPixels) return;

    DrawCommand cmd;
    cmd.angle = std::atan2(ex.y, ex.x) * kDegreesPerRadian;
    // A horizontal mirror comes out as an angle of 180 degrees plus this vertical flip, so one
    // flag covers mirroring on either axis.
    cmd.flip = ex.x * ey.y - ex.y * ey.x > 0;   // y is down on the output: an unmirrored map has a negative cross
    if (std::fabs(cmd.angle) < 1e-3f && !cmd.flip) {
        // Axis-aligned: snap to whole pixels, the edges themselves (pieces that share an edge meet without a
        // seam) or the left/top edge and the size (see Snap). The small bias keeps equal values computed
        // along different paths on one side of .5.
        Vec2 a = m.Apply({localRect.x, localRect.y}), b = m.Apply({localRect.x + localRect.w, localRect.y + localRect.h});
        // With the bias 10.5 rounds down to 10, while 10.502 rounds up to 11.
        auto snap = [](float v) { return std::floor(v + 0.5f - kSnapBias); };
        float left = snap(std::min(a.x, b.x)), right = snap(std::max(a.x, b.x));
        float top = snap(std::min(a.y, b.y)), bottom = snap(std::max(a.y, b.y));
        // From 10.4 to 20.6 the rounded edges are 10 and 21, 11 pixels wide; here the width 10.2
        // rounds to 10 wherever the picture stands.
        if (texture && snapMode == Snap::Size) {
            right = left + snap(std::fabs(b.x - a.x));
            bottom = top + snap(std::fabs(b.y - a.y));
        }
        if (right <= left || bottom <= top) return;
        cmd.angle = 0;
        cmd.x = left;
        cmd.y = top;
        cmd.w = right - left;
        cmd.h = bottom - top;
    } else {
        cmd.x = center.x - w * 0.5f;
        cmd.y = center.y - h * 0.5f;
        cmd.w = w;
        cmd.h = h;
    }
    if (texture && src.w > 0 && src.h > 0) {
        // The larger ratio decides, so a picture squeezed along one axis keeps its detail along
        // the other.
        if (level < 0) level = LevelFor(std::max(w / src.w, h / src.h));
        level = std::min(level, texture->MaxLevel());
        float f = 1.f / static_cast<float>(1 << level);
        int x0 = static_cast<int>(std::lround(src.x * f)), y0 = static_cast<int>(std::lround(src.y * f));
        // The far edge is rounded, not the size, so adjoining source pieces still meet in the
        // smaller copy: x = 10, w = 5 at level 1 spans 5 to 8.
        int x1 = static_cast<int>(std::lround((src.x + src.w) * f)), y1 = static_cast<int>(std::lround((src.y + src.h) * f));
        cmd.texture = texture;
        cmd.level = level;
        cmd.src = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    }
    cmd.r = Channel(color.r);
    cmd.g = Channel(color.g);
    cmd.b = Channel(color.b);
    cmd.a = Channel(color.a);
    // A small positive alpha passes the first test but can still round to 0, as 0.001 does.
    if (cmd.a == 0) return;
    cmd.clip = clip_;
    commands_.push_back(std::move(cmd));
}

std::uint64_t DrawList::Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(&box_, sizeof(box_));
    for (const DrawCommand& c : commands_) {
        // The id stands for the picture: pixels replaced under the same id leave the hash
        // unchanged.
        std::uint64_t id = c.texture ? c.texture->id() : 0;
        mix(&id, sizeof(id));
        mix(&c.level, sizeof(c.level));
        mix(&c.src, sizeof(c.src));
        // Fields are copied into plain arrays because hashing the whole command would take in its
        // pointer and any padding bytes, which can differ between equal frames.
        float geometry[5] = {c.x, c.y, c.w, c.h, c.angle};
        mix(geometry, sizeof(geometry));
        std::uint8_t rest[5] = {static_cast<std::uint8_t>(c.flip), c.r, c.g, c.b, c.a};
        mix(rest, sizeof(rest));
        mix(&c.clip, sizeof(c.clip));
    }
    return h;
}

}  // namespace engine
