#pragma once
// A decoded picture in memory (32-bit ARGB), with smaller copies made on demand for drawing it much
// smaller than its size. Renderers upload it themselves and key their uploads by `id()`, which is
// unique for the life of the program; a picture's pixels never change after it is made, so whether it
// is opaque is found once, when it is made.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    static constexpr int kMaxLevels = 5;

    // Takes ownership of the surface and converts it to ARGB8888; null for a null or unusable surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // Decodes a picture file through SDL_image; null with a log line naming the file when it cannot.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    // A picture of one colour (tests, stand-ins for missing art). Colour as 0xAARRGGBB.
    static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t argb, std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    // Every pixel fully opaque: drawn without blending when not made translucent.
    bool opaque() const { return opaque_; }
    // Level 0 is the picture itself; level n is halved n times (alpha-weighted box filter), made on
    // first use and kept. `level` is clamped to what the size allows.
    SDL_Surface* Level(int level);
    int MaxLevel() const;

private:
    Texture(SDL_Surface* surface, std::string name);
    std::vector<SDL_Surface*> levels_;
    std::mutex mutex_;
    int width_ = 0, height_ = 0;
    std::uint64_t id_ = 0;
    std::string name_;
    bool opaque_ = false;
};

}  // namespace engine
