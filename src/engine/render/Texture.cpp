#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};

void InitImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

// Halves a 32-bit surface; colour is averaged by alpha so transparent pixels do not darken the edges.
SDL_Surface* HalveSurface(SDL_Surface* src) {
    int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    auto pixel = [&](int x, int y) -> std::uint32_t {
        x = std::min(x, src->w - 1);
        y = std::min(y, src->h - 1);
        return static_cast<const std::uint32_t*>(src->pixels)[y * (src->pitch / 4) + x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
            for (int k = 0; k < 4; ++k) {
                std::uint32_t p = pixel(2 * x + (k & 1), 2 * y + (k >> 1));
                std::uint32_t a = p >> 24;
                sa += a;
                sr += ((p >> 16) & 0xff) * a;
                sg += ((p >> 8) & 0xff) * a;
                sb += (p & 0xff) * a;
            }
            std::uint32_t out = 0;
            if (sa > 0)
                out = ((sa / 4) << 24) | ((sr / sa) << 16) | ((sg / sa) << 8) | (sb / sa);
            row[x] = out;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    return dst;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : width_(surface->w), height_(surface->h), id_(g_nextId++), name_(std::move(name)) {
    levels_.push_back(surface);
    opaque_ = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h && opaque_; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque_ = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
}

Texture::~Texture() {
    for (SDL_Surface* s : levels_) SDL_FreeSurface(s);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Error("Texture: cannot convert picture '" + name + "': " + SDL_GetError());
            return nullptr;
        }
    }
    if (converted->w <= 0 || converted->h <= 0) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(converted, std::move(name)));
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    InitImageOnce();
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) {
        Log::Error("Texture: cannot load picture " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(surface, file.stem().string());
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t argb, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, argb);
    return FromSurface(s, std::move(name));
}

int Texture::MaxLevel() const {
    int level = 0;
    for (int w = width_, h = height_; level < kMaxLevels - 1 && (w > 1 || h > 1); w = (w + 1) / 2, h = (h + 1) / 2)
        ++level;
    return level;
}

SDL_Surface* Texture::Level(int level) {
    level = std::clamp(level, 0, MaxLevel());
    std::lock_guard lock(mutex_);
    while (static_cast<int>(levels_.size()) <= level) {
        SDL_Surface* next = HalveSurface(levels_.back());
        if (!next) return levels_.back();
        levels_.push_back(next);
    }
    return levels_[level];
}

}  // namespace engine
