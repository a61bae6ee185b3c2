#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/layout/Placement.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    Vec2 size = sprite->NativeSize();
    Transform& t = transform();
    // Only the size beyond the anchor area is ours to set; stretched axes keep their anchors.
    Placement parent = gameObject()->parent() ? Placement::Of(gameObject()->parent()) : Placement::CanvasRoot();
    t.sizeDelta = {size.x - (t.anchorMax.x - t.anchorMin.x) * parent.size.x,
                   size.y - (t.anchorMax.y - t.anchorMin.y) * parent.size.y};
}

void Image::Draw(DrawList& list, const Placement& placement, float inheritedAlpha) {
    Color c = DrawnColor(inheritedAlpha);
    Rect rect = placement.LocalRect();
    if (!sprite || !sprite->texture()) {
        list.AddQuad(placement.toCanvas, rect, nullptr, {}, c);
        return;
    }
    const PixelRect& pr = sprite->rect();
    Rect src{static_cast<float>(pr.x), static_cast<float>(pr.y), static_cast<float>(pr.w), static_cast<float>(pr.h)};
    const SpriteBorder& border = sprite->border();

    if (type == Type::Simple || border.IsZero()) {
        if (preserveAspect && pr.w > 0 && pr.h > 0) {
            float aspect = src.w / src.h;
            float w = rect.w, h = rect.h;
            if (w / std::max(h, 1e-6f) > aspect) w = h * aspect; else h = w / aspect;
            rect = {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
        } else if (cover && pr.w > 0 && pr.h > 0 && rect.w > 0 && rect.h > 0) {
            // The middle of the picture at its own aspect, as much as the rectangle shows.
            const float aspect = rect.w / rect.h, own = src.w / src.h;
            if (std::abs(own - aspect) < 1e-3f * aspect) {
                // the picture's own shape: drawn whole
            } else if (own > aspect) {
                const float w = src.h * aspect;
                src = {src.x + (src.w - w) * 0.5f, src.y, w, src.h};
            } else {
                const float h = src.w / aspect;
                src = {src.x, src.y + (src.h - h) * 0.5f, src.w, h};
            }
        }
        list.AddQuad(placement.toCanvas, rect, sprite->texture(), src, c);
        return;
    }

    // Border sizes in design units, shrunk together when the rectangle is too small for them.
    float unit = borderScale / sprite->pixelsPerUnit();
    float l = border.left * unit, r = border.right * unit, b = border.bottom * unit, t = border.top * unit;
    if (l + r > rect.w && l + r > 0) {
        float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.h && b + t > 0) {
        float k = rect.h / (b + t);
        b *= k;
        t *= k;
    }
    // One copy for all nine pieces, chosen by the corners' scale, so the pieces match.
    int level = DrawList::LevelFor(list.OutputScale(placement.toCanvas) / sprite->pixelsPerUnit() * borderScale);
    float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
    float ys[4] = {rect.y, rect.y + b, rect.y + rect.h - t, rect.y + rect.h};   // bottom to top
    float sx[4] = {src.x, src.x + border.left, src.x + src.w - border.right, src.x + src.w};
    // The picture's rows run top-down: the bottom band of the rectangle shows the bottom of the picture.
    float sy[4] = {src.y + src.h, src.y + src.h - border.bottom, src.y + border.top, src.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Rect pieceSrc{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            if (piece.w <= 0 || piece.h <= 0 || pieceSrc.w <= 0 || pieceSrc.h <= 0) continue;
            list.AddQuad(placement.toCanvas, piece, sprite->texture(), pieceSrc, c, level, DrawList::Snap::Edges);
        }
}

bool Image::Keep() {
    kept_ = Now();
    return true;
}

bool Image::SameAsKept() const { return kept_ == Now(); }

const std::shared_ptr<Texture>* Image::DrawnTexture() const { return sprite ? &sprite->texture() : nullptr; }

}  // namespace engine
