/*
 * Wraps a cairo image surface with its drawing context and saves the result as a PNG, which then
 * goes through the optimizer.
 */
#include "Canvas.h"

#include "PngOptimizer.h"

#include <cstdio>
#include <system_error>

// surface_ is declared before cr_, so it is initialised first and can be handed to cairo_create.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::filesystem::path& path) const {
    std::error_code ec;
    if (path.has_parent_path()) {
        // An error here does not throw; the write below reports the unusable path.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return PngOptimizer::Shrink(path);
}
