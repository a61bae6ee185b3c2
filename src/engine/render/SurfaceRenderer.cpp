/*
 * Owns a memory surface, an SDL software renderer that draws into it and the engine Renderer that
 * issues the drawing, built in that order. If any step of the construction fails, renderer_ stays
 * null and Render and SavePng return false. SavePng draws afresh, encodes the surface to PNG bytes
 * in memory, then hands them to a writer that replaces the target file by rename, so an encoding
 * failure never touches the disk file.
 */
#include "engine/render/SurfaceRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

SurfaceRenderer::SurfaceRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SurfaceRenderer: bad size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Skipped when the surface is null, which leaves sdl_ null too, so the one check below reports
    // either failure.
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Error(std::string("SurfaceRenderer: cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
}

SurfaceRenderer::~SurfaceRenderer() {
    // Reverse order of construction: the Renderer works through sdl_, and sdl_ draws into
    // surface_, so each must go before what it uses.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SurfaceRenderer::Render() {
    if (!renderer_) return false;
    renderer_->Render(true);
    // SDL may queue draw commands; flushing puts them into the surface before SavePng or a caller
    // of surface() reads its pixels.
    SDL_RenderFlush(sdl_);
    return true;
}

namespace {
// An SDL stream that appends everything written to it to a byte list: the PNG is made in memory first.
SDL_RWops* MemoryWriter(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    // Writes only append, so the position is always the end and the offset is ignored; seeking
    // from the start is refused with -1.
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        auto* out = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(out->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        out->insert(out->end(), from, from + size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes `bytes` as `file`, whole or not at all: into a file of its own beside it, synced, then renamed
// over it. A full disk or any other failed write leaves no cut picture behind and says why.
bool WriteWhole(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& why) {
    // The temporary file sits in the target's own directory, so the rename stays within one file
    // system and can replace the target in one step.
    std::string temp = file.string() + ".part-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        // write may take only part of the data, so the loop continues from `done`; an interrupted
        // call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing was written";
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && fsync(fd) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    // Closing can report a late write error, but an earlier failure keeps its own reason in `why`.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok) {
        std::error_code ec;
        // mkstemp creates the file readable by its owner alone; this widens it to 0644 before it
        // appears under its final name.
        std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                     ec);
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            why = ec.message();
            ok = false;
        }
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
}  // namespace

bool SurfaceRenderer::SavePng(const std::filesystem::path& file) {
    if (!Render()) {
        Log::Error("screenshot: no picture to write to " + file.string());
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<unsigned char> png;
    SDL_RWops* memory = MemoryWriter(png);
    // The final 1 makes SDL_image close the stream, which runs the close callback above and frees
    // it, so `memory` must not be used afterwards.
    if (!memory || IMG_SavePNG_RW(surface_, memory, 1) != 0 || png.empty()) {
        Log::Error("screenshot: cannot make the picture for " + file.string() + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!WriteWhole(file, png, why)) {
        Log::Error("screenshot: cannot write " + file.string() + ": " + why);
        return false;
    }
    Log::Info("screenshot: wrote " + file.string() + " (" + std::to_string(png.size()) + " bytes)");
    return true;
}

}  // namespace engine
