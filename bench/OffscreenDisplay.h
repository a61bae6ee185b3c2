#pragma once
// A display for the benchmarks that draws each frame into a picture in memory.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/display/Display.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

// The two software paths a frame can take to its picture.
enum Path { kSdlRenderer = 0, kBlitter = 1 };

// Draws each frame of the loop into a picture in memory, through one of the two software paths.
class OffscreenDisplay : public engine::Display {
public:
    OffscreenDisplay(int w, int h, Path path) : path_(path) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (path == kSdlRenderer) {
            sdl_ = SDL_CreateSoftwareRenderer(surface_);
            renderer_ = std::make_unique<engine::Renderer>(sdl_);
        }
    }
    ~OffscreenDisplay() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    void Render() override {
        if (path_ == kSdlRenderer) {
            if (renderer_->Render()) SDL_RenderPresent(sdl_);
        } else {
            blitter_.Render(surface_);
        }
    }
    double EndFrame() override { return engine::Time::kHeadlessDelta; }
    bool IsHeadless() const override { return true; }
    bool SaveScreenshot(const std::filesystem::path& file) override { return IMG_SavePNG(surface_, file.string().c_str()) == 0; }
    const engine::SoftwareRenderer& blitter() const { return blitter_; }

private:
    Path path_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::SoftwareRenderer blitter_;
};
