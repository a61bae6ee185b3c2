/*
 * Draws a frame's list of commands through an SDL renderer and skips the work when nothing has
 * changed. Render gets the list from the installed frame source, compares its hash with the last
 * one drawn, and calls Draw, which paints the background and hands the commands in order to
 * DrawOne. Textures are uploaded on first use and kept by id and level until their owner is gone.
 * Presenting the result is left to the caller, for whom Render returns true when it has drawn.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kPurgeEveryFrames = 120;
constexpr int kLevelKeyBits = 3;   // upload key: texture id and level
constexpr int kWhiteSize = 16;

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {}

// The SDL renderer is not destroyed here, but it must still be alive, because the uploads belong
// to it.
Renderer::~Renderer() { ForgetTextures(); }

void Renderer::ForgetTextures() {
    for (auto& [key, upload] : uploads_)
        if (upload.sdl) SDL_DestroyTexture(upload.sdl);
    uploads_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    // With the last hash forgotten, the next Render draws even if the list is the same.
    hasLast_ = false;
}

namespace {
// One source serves all Renderer objects, and being a function's static it exists whenever it is
// first set or read.
Renderer::FrameSource& Source() {
    static Renderer::FrameSource source;
    return source;
}
}  // namespace

void Renderer::SetFrameSource(FrameSource source) { Source() = std::move(source); }

// Without a source the list has no commands, so Draw paints just the bars and the canvas
// background.
DrawList Renderer::BuildFrame(int outputWidth, int outputHeight) {
    if (Source()) return Source()(outputWidth, outputHeight);
    return DrawList(Canvas::Fit(outputWidth, outputHeight));
}

bool Renderer::Render(bool force) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    DrawList list = BuildFrame(w, h);
    // The output size is mixed into the upper bits, width from bit 48 and height from bit 32, so a
    // resize redraws although the list's own hash may be unchanged.
    std::uint64_t hash = list.Hash() ^ (static_cast<std::uint64_t>(w) << 48) ^ (static_cast<std::uint64_t>(h) << 32);
    if (!force && hasLast_ && hash == lastHash_) return false;
    Draw(list);
    lastHash_ = hash;
    hasLast_ = true;
    return true;
}

SDL_Texture* Renderer::UploadFor(const std::shared_ptr<Texture>& texture, int level) {
    // Id 5 at level 2 gives 40 | 2 = 42. Three bits hold levels 0 to 7; a higher one would run
    // into the id.
    std::uint64_t key = (texture->id() << kLevelKeyBits) | static_cast<std::uint64_t>(level);
    // A stored null is returned too, so a failed upload is neither retried nor logged again while
    // its texture lives.
    if (auto it = uploads_.find(key); it != uploads_.end() && !it->second.texture.expired()) return it->second.sdl;
    SDL_Surface* surface = texture->Level(level);
    SDL_Texture* sdl = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!sdl) {
        Log::Error("Renderer: cannot upload picture '" + texture->name() + "': " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    }
    // An upload left by an expired texture may still sit under this key; it is destroyed before
    // the assignment loses its handle.
    if (auto it = uploads_.find(key); it != uploads_.end() && it->second.sdl) SDL_DestroyTexture(it->second.sdl);
    uploads_[key] = {texture, sdl};
    return sdl;
}

void Renderer::PurgeExpired() {
    // What is uploaded is drawn from; the decoded files behind it can go.
    Texture::ReleaseSources();
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.texture.expired()) {
            if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::MakeWhite() {
    if (!white_) {
        // Big enough that a clipped, stretched piece of it never rounds away to nothing.
        if (auto plain = Texture::Solid(kWhiteSize, kWhiteSize, 0xFFFFFFFF, "white")) {
            // The temporary picture can go after this, as SDL copies its pixels. A failed upload
            // leaves white_ null and is tried again at the next call.
            white_ = SDL_CreateTextureFromSurface(renderer_, plain->Level(0));
            if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        }
    }
}

void Renderer::DrawOne(const DrawCommand& cmd, const ClipRect& clip) {
    // The clip is sent to SDL when it differs from the previous command's, which works as long as
    // currentClip_ mirrors SDL's state.
    if (!(clip == currentClip_)) {
        currentClip_ = clip;
        SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, &r);
    }
    SDL_FRect dst{cmd.x, cmd.y, cmd.w, cmd.h};
    if (!cmd.texture && cmd.angle == 0 && !cmd.flip) {
        // Plain upright rectangles are filled: exact under clipping, and cheaper than a stretched texture.
        SDL_SetRenderDrawBlendMode(renderer_, cmd.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, cmd.r, cmd.g, cmd.b, cmd.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    MakeWhite();
    SDL_Texture* t = cmd.texture ? UploadFor(cmd.texture, cmd.level) : white_;
    if (!t) return;
    // Opaque pictures drawn opaque need no blending.
    bool opaque = cmd.texture && cmd.texture->opaque() && cmd.a == 255;
    // Blend mode and modulation stay on an SDL texture between draws, and commands can share an
    // upload, so all three are set anew here.
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, cmd.r, cmd.g, cmd.b);
    SDL_SetTextureAlphaMod(t, cmd.a);
    // A command's source rectangle is in pixels of the uploaded level; untextured ones stretch the
    // whole white square, coloured by the modulation above.
    SDL_Rect src = cmd.texture ? SDL_Rect{cmd.src.x, cmd.src.y, cmd.src.w, cmd.src.h} : SDL_Rect{0, 0, kWhiteSize, kWhiteSize};
    if (cmd.angle == 0 && !cmd.flip)
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, &src, &dst, cmd.angle, nullptr, cmd.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Renderer::Draw(const DrawList& list) {
    if (++framesSincePurge_ >= kPurgeEveryFrames) {
        framesSincePurge_ = 0;
        PurgeExpired();
    }
    // A clip still in force would cut the canvas fill below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Letterbox& box = list.letterbox();
    // The same pixels the content is clipped to, so no bar pixel takes the canvas colour.
    const ClipRect& view = list.clip();
    SDL_Rect viewRect{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(renderer_, Byte(kCanvasBackground.r), Byte(kCanvasBackground.g), Byte(kCanvasBackground.b), 255);
    // Black from the clear remains as the bars around this rectangle. With a scale of zero there
    // is no canvas to fill.
    if (box.scale > 0) SDL_RenderFillRect(renderer_, &viewRect);

    // A value no ordinary clip equals, so the first command sets its own. It is put back after the
    // loop because SDL's clip is then off.
    currentClip_ = {-1, -1, -1, -1};
    for (const DrawCommand& cmd : list.commands()) DrawOne(cmd, cmd.clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = {-1, -1, -1, -1};
    lastCommands_ = list.commands().size();
}

}  // namespace engine
