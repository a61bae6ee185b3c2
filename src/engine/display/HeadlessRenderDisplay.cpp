/*
 * Keeps one output size and hands it to Canvas, while the offscreen renderer is made at the first
 * screenshot and reused until a resize drops it.
 */
#include "engine/display/HeadlessRenderDisplay.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/automation/PointerCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/render/Canvas.h"
#include "engine/render/SurfaceRenderer.h"

namespace engine {

HeadlessRenderDisplay::HeadlessRenderDisplay(int width, int height) : width_(width), height_(height) {
    PointerCommands::Register();
    RegisterLayoutDump();
    Canvas::SetOutputSize(width_, height_);
    ScriptRunner::AddCommand("window", [this](ScriptRunner& runner, const std::string& args) -> std::string {
        // Compares addresses only, so the captured pointer is not followed unless this display is
        // the application's.
        if (&Application::display() != this) return "window: there is no window";
        int v[4];
        char extra = 0;
        // The trailing %c catches extra text: "0 0 800 600 x" converts five items, not four, and
        // gets the usage line.
        if (std::sscanf(args.c_str(), "%d %d %d %d %c", &v[0], &v[1], &v[2], &v[3], &extra) != 4 || v[2] <= 0 || v[3] <= 0)
            return "usage: window X Y WIDTH HEIGHT";
        Resize(v[2], v[3]);
        runner.RunFrames(1);
        return "";
    });
}

// Defined here because unique_ptr needs the complete SurfaceRenderer to delete it.
HeadlessRenderDisplay::~HeadlessRenderDisplay() = default;

void HeadlessRenderDisplay::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    surface_.reset();
    Canvas::SetOutputSize(width_, height_);
}

bool HeadlessRenderDisplay::SaveScreenshot(const std::filesystem::path& file) {
    if (!surface_) surface_ = std::make_unique<SurfaceRenderer>(width_, height_);
    return surface_->SavePng(file);
}

}  // namespace engine
