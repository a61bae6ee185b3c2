#include "engine/display/HeadlessRenderDisplay.h"

#include "engine/automation/PointerCommands.h"
#include "engine/render/SurfaceRenderer.h"

namespace engine {

HeadlessRenderDisplay::HeadlessRenderDisplay(int width, int height) : width_(width), height_(height) {
    PointerCommands::Register();
}

HeadlessRenderDisplay::~HeadlessRenderDisplay() = default;

bool HeadlessRenderDisplay::SaveScreenshot(const std::filesystem::path& file) {
    if (!surface_) surface_ = std::make_unique<SurfaceRenderer>(width_, height_);
    return surface_->SavePng(file);
}

}  // namespace engine
