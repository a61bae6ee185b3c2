#pragma once
// Draws the scene into a picture in memory with SDL's software renderer: headless screenshots, the
// window's screenshots, benchmarks. The picture looks exactly like a window of that size would.
#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

class SurfaceRenderer {
public:
    SurfaceRenderer(int width, int height);
    ~SurfaceRenderer();
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws the scene now (always, changed or not). False when the surface could not be made.
    bool Render();
    // Render() then write a PNG; false with a log line when either fails.
    bool SavePng(const std::filesystem::path& file);
    // The picture last drawn, 32-bit ARGB.
    SDL_Surface* surface() const { return surface_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    struct SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
