#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Changed rectangles closer than this many pixels are repainted as one.
constexpr int kMergeGap = 8;
// More rectangles than this are repainted as their common bounds.
constexpr size_t kMaxRegions = 24;
// Past this share of the target changed, the whole target is repainted in one pass.
constexpr double kFullRepaintShare = 0.5;
// Rotated pictures are smoothed past their exact outline by up to this many pixels.
constexpr int kRotatedMargin = 2;
// Pictures off screen are dropped after this many still frames, and every so many frames of motion.
constexpr int kSweepAfterStillFrames = 10;
constexpr int kSweepEveryFrames = 120;
// Opaque parts smaller than this do not count as hiding what is under them.
constexpr int kMinOccluderPixels = 64;
// A command whose visible part breaks into more rectangles than this (or than one a so many pixels of
// it, for big ones) is drawn whole.
constexpr size_t kMaxPieces = 12;
constexpr std::uint64_t kPixelsPerPiece = 4096;
// Freed memory is handed back to the system when at least this much was freed.
constexpr std::size_t kTrimBytes = 256u << 10;

SDL_Rect DrawnRect(const DrawCommand& cmd) {
    return {static_cast<int>(std::lround(cmd.x)), static_cast<int>(std::lround(cmd.y)),
            static_cast<int>(std::lround(cmd.w)), static_cast<int>(std::lround(cmd.h))};
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }

SDL_Rect ToSdl(const ClipRect& c) { return {c.x, c.y, c.w, c.h}; }

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
           b.y - kMergeGap < a.y + a.h;
}

bool Upright(const DrawCommand& c) { return c.angle == 0 && !c.flip; }

// The pixels a command can touch, inside its clip.
SDL_Rect BoundsOf(const DrawCommand& c) {
    SDL_Rect box;
    if (Upright(c)) {
        int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        box = {x0, y0, static_cast<int>(std::ceil(c.x + c.w)) - x0, static_cast<int>(std::ceil(c.y + c.h)) - y0};
    } else {
        float rad = c.angle * 3.14159265f / 180.f;
        float hw = 0.5f * (std::fabs(c.w * std::cos(rad)) + std::fabs(c.h * std::sin(rad)));
        float hh = 0.5f * (std::fabs(c.w * std::sin(rad)) + std::fabs(c.h * std::cos(rad)));
        float cx = c.x + c.w * 0.5f, cy = c.y + c.h * 0.5f;
        int x0 = static_cast<int>(std::floor(cx - hw)) - kRotatedMargin, y0 = static_cast<int>(std::floor(cy - hh)) - kRotatedMargin;
        box = {x0, y0, static_cast<int>(std::ceil(cx + hw)) + kRotatedMargin - x0,
               static_cast<int>(std::ceil(cy + hh)) + kRotatedMargin - y0};
    }
    return Intersect(box, ToSdl(c.clip));
}

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.level == b.level && a.src == b.src && a.x == b.x && a.y == b.y && a.w == b.w &&
           a.h == b.h && a.angle == b.angle && a.flip == b.flip && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
           a.clip == b.clip;
}

// Channels at the usual places of a 32-bit surface, so pixels can be blended by hand.
bool PlainRgb32(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0;
}

void AddRegion(std::vector<SDL_Rect>& regions, SDL_Rect box) {
    if (Empty(box)) return;
    // Swallow every region that touches the new one, until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < regions.size(); ++i)
            if (Near(regions[i], box)) {
                box = Union(regions[i], box);
                regions[i] = regions.back();
                regions.pop_back();
                merged = true;
                break;
            }
    }
    regions.push_back(box);
}
}  // namespace

SoftwareRenderer::SoftwareRenderer() = default;

SoftwareRenderer::~SoftwareRenderer() {
    fallback_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (scratch_) SDL_FreeSurface(scratch_);
}

const std::vector<SDL_Rect>& SoftwareRenderer::Render(SDL_Surface* target, bool force) {
    if (!target) {
        changed_.clear();
        return changed_;
    }
    return Draw(Renderer::BuildFrame(target->w, target->h), target, force);
}

void SoftwareRenderer::CollectChanged(const DrawList& list, const SDL_Rect& whole) {
    const auto& now = list.commands();
    size_t n = now.size(), m = previous_.size();
    // Commands outside the changed stretch match one for one, in order; so wherever none of the changed
    // commands reach, the same pictures are drawn in the same order as before.
    size_t first = 0, lastNow = n, lastBefore = m;
    std::vector<SDL_Rect> boxes;
    if (n == m) {
        for (size_t i = 0; i < n; ++i)
            if (!SameCommand(now[i], previous_[i])) {
                boxes.push_back(bounds_[i]);
                boxes.push_back(BoundsOf(previous_[i]));
            }
    } else {
        while (first < n && first < m && SameCommand(now[first], previous_[first])) ++first;
        while (lastNow > first && lastBefore > first && SameCommand(now[lastNow - 1], previous_[lastBefore - 1])) {
            --lastNow;
            --lastBefore;
        }
        for (size_t i = first; i < lastNow; ++i) boxes.push_back(bounds_[i]);
        for (size_t i = first; i < lastBefore; ++i) boxes.push_back(BoundsOf(previous_[i]));
    }
    for (const SDL_Rect& b : boxes) AddRegion(changed_, Intersect(b, whole));
    double area = 0;
    for (const SDL_Rect& r : changed_) area += static_cast<double>(r.w) * r.h;
    if (changed_.size() > kMaxRegions || area > kFullRepaintShare * whole.w * whole.h) {
        SDL_Rect all = changed_.empty() ? whole : changed_.front();
        for (const SDL_Rect& r : changed_) all = Union(all, r);
        changed_.assign(1, area > kFullRepaintShare * whole.w * whole.h ? whole : all);
    }
}

const std::vector<SDL_Rect>& SoftwareRenderer::Draw(const DrawList& list, SDL_Surface* target, bool force) {
    changed_.clear();
    repainted_ = 0;
    hidden_ = 0;
    if (!target || target->format->BytesPerPixel != 4) return changed_;
    SDL_Rect whole{0, 0, target->w, target->h};
    if (target != target_ || target->w != targetWidth_ || target->h != targetHeight_ ||
        target->format->format != targetFormat_) {
        // A new surface or size: pictures are made for its format, and sizes change with it.
        fallback_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        sdl_ = nullptr;
        if (target->w != targetWidth_ || target->h != targetHeight_) {
            pictures_.Clear();
            pictures_.SetBudget(PictureCache::BudgetFor(target->w, target->h));
        }
        pictures_.SetTargetFormat(target->format->format);
        target_ = target;
        targetWidth_ = target->w;
        targetHeight_ = target->h;
        targetFormat_ = target->format->format;
        valid_ = false;
    }
    bounds_.clear();
    for (const DrawCommand& c : list.commands()) bounds_.push_back(BoundsOf(c));

    if (force || !valid_ || !(list.letterbox() == previousBox_) || !(list.clip() == previousView_))
        changed_.assign(1, whole);
    else
        CollectChanged(list, whole);
    if (!changed_.empty()) {
        pictures_.BeginFrame();
        for (const SDL_Rect& region : changed_) Repaint(region, list, target);
        pictures_.EndFrame();
        SDL_SetClipRect(target, nullptr);
    }
    previous_ = list.commands();
    previousBox_ = list.letterbox();
    previousView_ = list.clip();
    valid_ = true;
    stillFrames_ = changed_.empty() ? stillFrames_ + 1 : 0;
    if (++framesSinceSweep_ >= kSweepEveryFrames || stillFrames_ == kSweepAfterStillFrames)
        SweepPictures(list, stillFrames_ > 0);
    return changed_;
}

void SoftwareRenderer::SweepPictures(const DrawList& list, bool still) {
    framesSinceSweep_ = 0;
    for (const DrawCommand& cmd : list.commands()) {
        if (!cmd.texture || !Upright(cmd)) continue;
        SDL_Rect dst = DrawnRect(cmd);
        pictures_.Keep(cmd.texture, cmd.level, cmd.src, dst.w, dst.h, PackTint(cmd.r, cmd.g, cmd.b, cmd.a));
    }
    std::size_t freed = pictures_.Sweep(still) + Texture::ReleaseSources(!still);
#if defined(__GLIBC__)
    // At rest everything freed since the last rest goes back, whoever freed it (a closed screen's
    // texts and objects too); while moving, only when pictures made room.
    if (still || freed >= kTrimBytes) malloc_trim(0);
#endif
}

void SoftwareRenderer::VisiblePieces(const SDL_Rect& rect) {
    const size_t start = pieces_.size();
    pieces_.push_back(rect);
    if (!occlusion_) return;
    const size_t most = std::max<size_t>(kMaxPieces, static_cast<std::uint64_t>(rect.w) * rect.h / kPixelsPerPiece);
    for (const SDL_Rect& cover : covered_) {
        for (size_t p = start; p < pieces_.size();) {
            SDL_Rect piece = pieces_[p];
            SDL_Rect hidden = Intersect(piece, cover);
            if (Empty(hidden)) {
                ++p;
                continue;
            }
            // The piece without the hidden part: up to four rectangles around it.
            pieces_[p] = pieces_.back();
            pieces_.pop_back();
            if (hidden.y > piece.y) pieces_.push_back({piece.x, piece.y, piece.w, hidden.y - piece.y});
            if (hidden.y + hidden.h < piece.y + piece.h)
                pieces_.push_back({piece.x, hidden.y + hidden.h, piece.w, piece.y + piece.h - hidden.y - hidden.h});
            if (hidden.x > piece.x) pieces_.push_back({piece.x, hidden.y, hidden.x - piece.x, hidden.h});
            if (hidden.x + hidden.w < piece.x + piece.w)
                pieces_.push_back({hidden.x + hidden.w, hidden.y, piece.x + piece.w - hidden.x - hidden.w, hidden.h});
            if (pieces_.size() - start > most) {
                // Too ragged to be worth it: drawn whole.
                pieces_.resize(start);
                pieces_.push_back(rect);
                return;
            }
        }
    }
}

void SoftwareRenderer::Repaint(const SDL_Rect& region, const DrawList& list, SDL_Surface* target) {
    repainted_ += static_cast<std::uint64_t>(region.w) * region.h;
    const auto& commands = list.commands();
    const size_t n = commands.size();
    plans_.assign(n, Plan{});
    pieces_.clear();
    covered_.clear();
    // From the top down: what each command still shows under the fully opaque parts of those drawn
    // after it. Those pixels are overwritten exactly whatever lies under them, so the rest is skipped.
    for (size_t k = n; k-- > 0;) {
        SDL_Rect clip = Intersect(bounds_[k], region);
        if (Empty(clip)) continue;
        const DrawCommand& cmd = commands[k];
        Plan& plan = plans_[k];
        SDL_Rect dst = DrawnRect(cmd);
        if (cmd.texture && Upright(cmd)) {
            plan.picture = pictures_.Get(cmd.texture, cmd.level, cmd.src, dst.w, dst.h, PackTint(cmd.r, cmd.g, cmd.b, cmd.a));
            if (!plan.picture.surface) continue;
        }
        plan.first = pieces_.size();
        VisiblePieces(clip);
        plan.count = pieces_.size() - plan.first;
        std::uint64_t shown = 0;
        for (size_t p = plan.first; p < pieces_.size(); ++p) shown += static_cast<std::uint64_t>(pieces_[p].w) * pieces_[p].h;
        hidden_ += static_cast<std::uint64_t>(clip.w) * clip.h - shown;
        if (!occlusion_ || !Upright(cmd)) continue;
        SDL_Rect solid{0, 0, 0, 0};
        if (!cmd.texture && cmd.a == 255) {
            solid = Intersect(dst, clip);
        } else if (cmd.texture) {
            const PixelRect& s = plan.picture.solid;
            solid = Intersect({dst.x + s.x, dst.y + s.y, s.w, s.h}, clip);
        }
        if (!Empty(solid) && solid.w * solid.h >= kMinOccluderPixels) covered_.push_back(solid);
    }

    // Black bars, and the canvas colour on the same pixels the content is clipped to, so no bar pixel
    // takes the canvas colour; both only where no picture covers them (the largest covers first: a
    // background hides them whole).
    std::sort(covered_.begin(), covered_.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.w * a.h > b.w * b.h; });
    const std::uint32_t black = SDL_MapRGB(target->format, 0, 0, 0);
    size_t from = pieces_.size();
    VisiblePieces(region);
    SDL_SetClipRect(target, &region);
    for (size_t p = from; p < pieces_.size(); ++p) SDL_FillRect(target, &pieces_[p], black);
    if (list.letterbox().scale > 0) {
        SDL_Rect view = Intersect(ToSdl(list.clip()), region);
        const Color& bg = Renderer::kCanvasBackground;
        const std::uint32_t canvas = SDL_MapRGB(target->format, Byte(bg.r), Byte(bg.g), Byte(bg.b));
        from = pieces_.size();
        if (!Empty(view)) VisiblePieces(view);
        for (size_t p = from; p < pieces_.size(); ++p) SDL_FillRect(target, &pieces_[p], canvas);
    }
    for (size_t k = 0; k < n; ++k) {
        const Plan& plan = plans_[k];
        for (size_t p = plan.first; p < plan.first + plan.count; ++p) DrawOne(commands[k], pieces_[p], target, plan.picture);
    }
}

void SoftwareRenderer::DrawOne(const DrawCommand& cmd, const SDL_Rect& region, SDL_Surface* target,
                               const PictureCache::Picture& picture) {
    SDL_Rect clip = Intersect(ToSdl(cmd.clip), region);
    if (Empty(clip)) return;
    if (!Upright(cmd)) {
        DrawThroughSdl(cmd, clip, target);
        return;
    }
    SDL_Rect dst = DrawnRect(cmd);
    if (!cmd.texture) {
        SDL_Rect area = Intersect(dst, clip);
        if (Empty(area)) return;
        if (cmd.a == 255) {
            SDL_SetClipRect(target, &clip);
            SDL_FillRect(target, &area, SDL_MapRGB(target->format, cmd.r, cmd.g, cmd.b));
        } else if (PlainRgb32(target)) {
            BlendFill(target, area, cmd);
        } else {
            DrawThroughSdl(cmd, clip, target);
        }
        return;
    }
    if (!picture.surface) return;
    if (picture.tintAtDraw) {
        TintAtDraw(picture, dst, clip, PackTint(cmd.r, cmd.g, cmd.b, cmd.a), target);
        return;
    }
    SDL_SetClipRect(target, &clip);
    if (picture.bands) {
        // Only the bands the clip reaches.
        int first = std::max(0, (clip.y - dst.y) / picture.bandRows);
        int last = std::min(static_cast<int>(picture.bands->size()) - 1, (clip.y + clip.h - 1 - dst.y) / picture.bandRows);
        for (int b = first; b <= last; ++b) {
            SDL_Rect at{dst.x, dst.y + b * picture.bandRows, dst.w, picture.bandRows};
            SDL_BlitSurface((*picture.bands)[b], nullptr, target, &at);
        }
        return;
    }
    SDL_Rect at = dst;   // SDL writes the clipped rectangle back
    SDL_BlitSurface(picture.surface, nullptr, target, &at);
}

void SoftwareRenderer::TintAtDraw(const PictureCache::Picture& picture, const SDL_Rect& dst, const SDL_Rect& clip,
                                  Tint tint, SDL_Surface* target) {
    SDL_Rect visible = Intersect(dst, clip);
    if (Empty(visible)) return;
    if (!scratch_ || scratch_->w < visible.w || scratch_->h < visible.h) {
        int w = std::max(visible.w, scratch_ ? scratch_->w : 0), h = std::max(visible.h, scratch_ ? scratch_->h : 0);
        if (scratch_) SDL_FreeSurface(scratch_);
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scratch_) return;
    }
    // Only the visible part is tinted, the way the cache tints its steady copies (value * factor / 255,
    // rounded down), through a table per channel.
    std::uint32_t table[4][256];
    const std::uint32_t factor[4] = {tint & 0xFF, tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF};   // a, r, g, b
    for (int c = 0; c < 4; ++c)
        for (std::uint32_t v = 0; v < 256; ++v) table[c][v] = (v * factor[c] / 255) << (24 - 8 * c);
    SDL_Surface* from = picture.surface;
    const std::uint32_t forced = picture.ignoreAlpha ? 0xFF000000u : 0;
    for (int y = 0; y < visible.h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from->pixels) +
                                                                (visible.y - dst.y + y) * from->pitch) +
                         (visible.x - dst.x);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(scratch_->pixels) + y * scratch_->pitch);
        for (int x = 0; x < visible.w; ++x) {
            std::uint32_t p = in[x] | forced;
            out[x] = table[0][p >> 24] | table[1][(p >> 16) & 0xFF] | table[2][(p >> 8) & 0xFF] | table[3][p & 0xFF];
        }
    }
    SDL_SetSurfaceBlendMode(scratch_, picture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(target, &clip);
    SDL_Rect src{0, 0, visible.w, visible.h};
    SDL_Rect at = visible;
    SDL_BlitSurface(scratch_, &src, target, &at);
}

void SoftwareRenderer::BlendFill(SDL_Surface* target, const SDL_Rect& rect, const DrawCommand& cmd) {
    // As SDL's blended fill: the colour premultiplied, then over what is there.
    const unsigned a = cmd.a, inva = 255 - a;
    const unsigned r = cmd.r * a / 255, g = cmd.g * a / 255, b = cmd.b * a / 255;
    const bool alpha = target->format->Amask != 0;
    const int ashift = target->format->Ashift;
    SDL_LockSurface(target);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch);
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t nr = inva * ((p >> 16) & 0xFF) / 255 + r;
            std::uint32_t ng = inva * ((p >> 8) & 0xFF) / 255 + g;
            std::uint32_t nb = inva * (p & 0xFF) / 255 + b;
            std::uint32_t out = (nr << 16) | (ng << 8) | nb;
            if (alpha) out |= (inva * ((p >> ashift) & 0xFF) / 255 + a) << ashift;
            row[x] = out;
        }
    }
    SDL_UnlockSurface(target);
}

void SoftwareRenderer::DrawThroughSdl(const DrawCommand& cmd, const SDL_Rect& clip, SDL_Surface* target) {
    if (!sdl_) {
        sdl_ = SDL_CreateSoftwareRenderer(target);
        if (!sdl_) return;
        fallback_ = std::make_unique<Renderer>(sdl_);
    }
    fallback_->DrawOne(cmd, {clip.x, clip.y, clip.w, clip.h});
    SDL_RenderFlush(sdl_);
    SDL_SetClipRect(target, nullptr);
}

}  // namespace engine
