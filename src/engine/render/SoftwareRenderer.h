#pragma once
// Draws frames into a 32-bit SDL surface (the window's own surface, or a picture in memory) by copying
// pictures from a PictureCache: each picture resampled and, for steady tints, tinted once, then copied
// pixel for pixel, opaque ones without blending, the others run-length encoded, and only where no fully
// opaque part of a picture drawn later covers them (stacked tiles hide most of each other). Only what changed since
// the frame before is redrawn: the draw list is compared with the last one, the rectangles covered by
// commands that differ are repainted from the background up, and those rectangles are returned for the
// caller to show (SDL_UpdateWindowSurfaceRects). Rotated or mirrored pictures, rare, go through SDL's
// software renderer on the same surface. The result looks like the Renderer's on SDL's software
// renderer, within one level of a channel at picture edges.
// Memory follows the screen: once the frame has been still for a few frames, and every couple of
// seconds while it moves, the pictures the present frame does not draw are dropped, the decoded files
// behind them too (all of them once the frame is still: what it draws is resampled), and the freed
// memory is handed back to the system. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL_rect.h>

#include "engine/render/DrawList.h"
#include "engine/render/PictureCache.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Renderer;

class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // Builds the frame for the target's size from the renderer's frame source and draws what changed.
    const std::vector<SDL_Rect>& Render(SDL_Surface* target, bool force = false);
    // Brings the target from the last list drawn into it to this one; the rectangles that changed,
    // empty when the frame looks exactly like the last one. `force` repaints the whole target.
    const std::vector<SDL_Rect>& Draw(const DrawList& list, SDL_Surface* target, bool force = false);
    // The next frame repaints everything (the surface was replaced or its pixels lost).
    void Invalidate() { valid_ = false; }

    PictureCache& pictures() { return pictures_; }
    size_t lastCommandCount() const { return previous_.size(); }
    // Pixels repainted by the last Draw.
    std::uint64_t lastRepaintedPixels() const { return repainted_; }
    // Pixels of pictures the last Draw skipped because fully opaque pictures drawn later cover them.
    std::uint64_t lastHiddenPixels() const { return hidden_; }
    // Skipping what is covered (on unless a test compares with and without).
    void SetOcclusion(bool on) { occlusion_ = on; }

private:
    void Repaint(const SDL_Rect& region, const DrawList& list, SDL_Surface* target);
    void DrawOne(const DrawCommand& cmd, const SDL_Rect& region, SDL_Surface* target, const PictureCache::Picture& picture);
    void VisiblePieces(const SDL_Rect& rect);   // appends `rect` less the covered rectangles to pieces_
    void TintAtDraw(const PictureCache::Picture& picture, const SDL_Rect& dst, const SDL_Rect& clip, Tint tint,
                    SDL_Surface* target);
    void BlendFill(SDL_Surface* target, const SDL_Rect& rect, const DrawCommand& cmd);
    void DrawThroughSdl(const DrawCommand& cmd, const SDL_Rect& clip, SDL_Surface* target);
    void CollectChanged(const DrawList& list, const SDL_Rect& whole);
    void SweepPictures(const DrawList& list, bool still);

    PictureCache pictures_;
    std::vector<DrawCommand> previous_;
    std::vector<SDL_Rect> bounds_;      // of the commands of the list being drawn
    std::vector<SDL_Rect> changed_;
    Letterbox previousBox_;
    ClipRect previousView_;
    SDL_Surface* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::uint32_t targetFormat_ = 0;
    bool valid_ = false;
    std::uint64_t repainted_ = 0;
    std::uint64_t hidden_ = 0;
    bool occlusion_ = true;
    // One repaint's plan: each command's picture and the pieces of it left to draw.
    struct Plan {
        PictureCache::Picture picture;
        size_t first = 0, count = 0;
    };
    std::vector<Plan> plans_;
    std::vector<SDL_Rect> pieces_;
    std::vector<SDL_Rect> covered_;   // fully opaque parts of the commands above
    int stillFrames_ = 0;
    int framesSinceSweep_ = 0;
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;         // for rotated pictures, made on first need for the target
    std::unique_ptr<Renderer> fallback_;
};

}  // namespace engine
