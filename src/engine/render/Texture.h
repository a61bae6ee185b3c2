#pragma once
// A picture for drawing (32-bit ARGB), with smaller copies made on demand for drawing it much smaller
// than its size. Renderers upload it or resample it themselves and key what they make by `id()`, which
// is unique for the life of the program; a picture's pixels never change after it is made.
// A picture loaded from a PNG or WebP file is decoded only when its pixels are first asked for, and its pixels
// (the decoded source and its halved copies) may be dropped again once the renderers hold what they
// need (ReleaseSources); asking for them later decodes the file again. Pictures made in memory
// keep their pixels.
#include <atomic>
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
    // A picture file. A PNG or WebP is checked by its header now and decoded on first use; any other file is
    // decoded now through SDL_image. Null with a log line naming the file when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    // A picture stored as the piece of it that differs from `base`: the file holds a rectangle of the
    // picture, whose other pixels are the base's, to be put at (x, y) over a copy of them. Checked by
    // its header now, put together on first use, exactly the pixels of the whole picture. Null with a
    // log line naming the file when it cannot be read or does not fit inside the base.
    static std::shared_ptr<Texture> LoadOver(std::shared_ptr<Texture> base, const std::filesystem::path& piece, int x, int y);
    // A picture of one colour (tests, stand-ins for missing art). Colour as 0xAARRGGBB.
    static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t argb, std::string name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    // Every pixel fully opaque: drawn without blending when not made translucent. Known from the file's
    // header for pictures without alpha, else found when the pixels are first decoded.
    bool opaque() const;
    // Level 0 is the picture itself; level n is halved n times (alpha-weighted box filter), made on
    // first use and kept. `level` is clamped to what the size allows. Null when a file that read well
    // at first can no longer be decoded (logged). The surface stays valid until the next
    // ReleaseSources on this thread (the main thread); it may be drawn from but not kept.
    SDL_Surface* Level(int level);
    int MaxLevel() const;
    // Whether the pixels are in memory now (tests and benchmarks).
    bool decoded() const;

    // Drops the pixels of file pictures, which are read again from their files when asked for: with
    // `onlyIdle`, of those whose pixels were not asked for since the call before (what the renderers
    // made from them is what they draw), else of all. Returns the bytes given back. Main thread.
    static std::size_t ReleaseSources(bool onlyIdle = true);
    // Bytes of decoded pixels held by file pictures now.
    static std::size_t DecodedSourceBytes();

private:
    Texture(SDL_Surface* surface, std::string name);
    Texture(std::filesystem::path file, int width, int height, int knownOpaque, std::string name);
    bool DecodeLocked() const;   // the file's pixels into levels_; false (logged once) when it fails
    std::size_t ReleaseLocked();
    bool CopyInto(SDL_Surface* target) const;   // level 0 into a surface of the same size, under this lock

    mutable std::vector<SDL_Surface*> levels_;
    mutable std::mutex mutex_;
    std::filesystem::path file_;   // empty: made in memory, its pixels are kept
    int width_ = 0, height_ = 0;
    std::uint64_t id_ = 0;
    std::string name_;
    mutable int opaque_ = -1;   // -1 not known yet, 0 no, 1 yes
    mutable bool failed_ = false;
    std::shared_ptr<Texture> base_;   // set: file_ is the piece put at (atX_, atY_) over base_'s pixels
    int atX_ = 0, atY_ = 0, pieceWidth_ = 0, pieceHeight_ = 0;
    std::atomic<std::uint64_t> lastUse_{0};
};

}  // namespace engine
