#pragma once
// Draws a frame's draw list into an SDL renderer's output: the canvas letterboxed in the middle, black
// bars around it. What to draw comes from the frame source, which the application installs (the UI
// walks the scene and lists its pictures and texts); the renderer itself knows no scene objects.
// It remembers what it drew last: Render() draws nothing (and returns false) when the new frame would
// look exactly the same, unless forced, so a still screen costs no drawing.
// The SDL renderer is not owned and must outlive this object. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Renderer {
public:
    static constexpr Color kCanvasBackground{0.07f, 0.09f, 0.11f, 1.f};

    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Lists what a frame of this output size shows. Without one, frames are empty.
    using FrameSource = std::function<DrawList(int outputWidth, int outputHeight)>;
    static void SetFrameSource(FrameSource source);
    // The frame as it would be drawn into an output of this size, from the frame source.
    static DrawList BuildFrame(int outputWidth, int outputHeight);
    // Builds and draws a frame; false when nothing changed and it was not forced. The caller presents.
    bool Render(bool force = false);
    void Draw(const DrawList& list);
    // One command clipped to `clip`, over what the output already shows (no clearing).
    void DrawOne(const DrawCommand& cmd, const ClipRect& clip);
    // Drops every uploaded texture (the device was reset).
    void ForgetTextures();
    size_t uploadedTextureCount() const { return uploads_.size(); }
    size_t lastCommandCount() const { return lastCommands_; }

private:
    struct Upload {
        std::weak_ptr<Texture> texture;
        SDL_Texture* sdl = nullptr;
    };
    SDL_Texture* UploadFor(const std::shared_ptr<Texture>& texture, int level);
    void PurgeExpired();
    void MakeWhite();

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::uint64_t lastHash_ = 0;
    bool hasLast_ = false;
    int framesSincePurge_ = 0;
    size_t lastCommands_ = 0;
    ClipRect currentClip_{-1, -1, -1, -1};
};

}  // namespace engine
