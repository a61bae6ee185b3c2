#include "engine/render/SurfaceRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

SurfaceRenderer::SurfaceRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SurfaceRenderer: bad size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Error(std::string("SurfaceRenderer: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
}

SurfaceRenderer::~SurfaceRenderer() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SurfaceRenderer::Render() {
    if (!renderer_) return false;
    renderer_->Render(true);
    SDL_RenderFlush(sdl_);
    return true;
}

bool SurfaceRenderer::SavePng(const std::filesystem::path& file) {
    if (!Render()) {
        Log::Error("screenshot: no picture to write to " + file.string());
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        Log::Error("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    Log::Info("screenshot: wrote " + file.string());
    return true;
}

}  // namespace engine
