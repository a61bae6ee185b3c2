/*
 * Keeps pictures as stacks of 32-bit ARGB surfaces, the full size first and each next one half of
 * it. A PNG or WebP file costs only a header read when loaded; its pixels are decoded on first
 * need, under the texture's own mutex, and can be freed and decoded again later. A picture stored
 * as a piece copies its base's pixels first and then lays its own rows over them. File pictures
 * are listed in a shared registry so that one call can free those not used since the last release,
 * judged by an epoch counter.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
// Uses of pixels are stamped with the present epoch; a release ends the epoch.
std::atomic<std::uint64_t> g_epoch{1};
constexpr int kMaxSide = 16384;   // the largest texture side SDL's renderers take

// File pictures, so that their idle pixels can be given back.
struct Registry {
    // Guards the list only; the pixels of a texture are guarded by that texture's own mutex.
    std::mutex mutex;
    // Weak, so the registry keeps no picture alive; entries whose texture is gone are erased at
    // the next ReleaseSources.
    std::vector<std::weak_ptr<Texture>> textures;
};
Registry& Files() {
    static Registry registry;
    return registry;
}

// Reads pixels as 32-bit words with alpha in the top byte, so the surface must already be
// ARGB8888. Stops at the first pixel that is not fully opaque.
bool AllOpaque(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// The bytes are widened before the shift: as a plain int, a first byte of 0x80 or more shifted by
// 24 would not fit.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// What a PNG file's header says: its size, and whether it has no alpha at all (no alpha channel and no
// transparent colour before the pixel data). False when the file is no PNG.
struct PngHeader {
    int width = 0, height = 0;
    // False means only that the header does not rule alpha out; the pixels then decide once they
    // are decoded.
    bool withoutAlpha = false;
};
bool ReadPngHeader(const std::filesystem::path& file, PngHeader& header) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(file, std::ios::binary);
    // 33 bytes are the 8 of the signature and the whole IHDR chunk (length 4, type 4, data 13, CRC
    // 4), so the stream then stands at the start of the next chunk.
    std::array<unsigned char, 33> start{};
    if (!in.read(reinterpret_cast<char*>(start.data()), start.size())) return false;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), start.begin())) return false;
    if (BigEndian(&start[8]) != 13 || std::string(reinterpret_cast<const char*>(&start[12]), 4) != "IHDR") return false;
    std::uint32_t w = BigEndian(&start[16]), h = BigEndian(&start[20]);
    // Compared while still unsigned, so a huge size is rejected here and cannot turn negative in
    // the casts below.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    int colourType = start[25];
    if (colourType != 0 && colourType != 2 && colourType != 3) return true;   // grey or colour with alpha
    // A transparent colour (tRNS) comes before the first pixel data (IDAT).
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char chunk[8];
        // A file that ends early still counts as a PNG, since its size is known; its alpha just
        // stays undecided.
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return true;
        std::string type(reinterpret_cast<const char*>(chunk + 4), 4);
        if (type == "tRNS") return true;
        if (type == "IDAT") {
            header.withoutAlpha = true;
            return true;
        }
        // The length read from the chunk leaves out the CRC: a chunk with 9 bytes of data is
        // skipped by 13.
        in.seekg(static_cast<std::streamoff>(BigEndian(chunk)) + 4, std::ios::cur);   // data and CRC
    }
    return true;
}

// Builds the value from the last byte down: 3F 01 00 gives 0, then 1, then 0x13F = 319, which a
// field storing size minus one turns into 320.
std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The same of a WebP file (RIFF "WEBP"): a lossless picture ("VP8L") carries its size and whether
// alpha is used in its first bytes, an extended one ("VP8X") its canvas and an alpha flag, a lossy
// one ("VP8 ") its frame size and no alpha. False when the file is no WebP picture.
bool ReadWebpHeader(const std::filesystem::path& file, PngHeader& header) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 30> start{};
    if (!in.read(reinterpret_cast<char*>(start.data()), start.size())) return false;
    if (std::string(reinterpret_cast<const char*>(&start[0]), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(&start[8]), 4) != "WEBP")
        return false;
    const std::string chunk(reinterpret_cast<const char*>(&start[12]), 4);
    std::uint32_t w = 0, h = 0;
    if (chunk == "VP8L") {
        if (start[20] != 0x2F) return false;
        const std::uint32_t bits = LittleEndian(&start[21], 4);
        // Width and height take 14 bits each, stored minus one, so the largest is 0x3FFF + 1 =
        // 16384, exactly kMaxSide.
        w = (bits & 0x3FFF) + 1;
        h = ((bits >> 14) & 0x3FFF) + 1;
        header.withoutAlpha = ((bits >> 28) & 1) == 0;
    } else if (chunk == "VP8X") {
        // These fields are 24 bits wide and can far exceed kMaxSide; the check after the branches
        // rejects such sizes.
        w = LittleEndian(&start[24], 3) + 1;
        h = LittleEndian(&start[27], 3) + 1;
        header.withoutAlpha = (start[20] & 0x10) == 0;
    } else if (chunk == "VP8 ") {
        if (start[23] != 0x9D || start[24] != 0x01 || start[25] != 0x2A) return false;
        // The top two bits of each 16-bit field are a scaling hint and not part of the size, hence
        // the mask.
        w = LittleEndian(&start[26], 2) & 0x3FFF;
        h = LittleEndian(&start[28], 2) & 0x3FFF;
        header.withoutAlpha = true;
    } else {
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    return true;
}

// Takes over the surface: it is either returned as it is or freed after conversion. Null gives
// null, and so does a failed conversion, with the input freed all the same.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

void InitImageOnce() {
    // Pictures may be loaded from several threads at once; call_once makes the others wait until
    // the decoders are set up.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP); });
}

// Halves a 32-bit surface; colour is averaged by alpha so transparent pixels do not darken the edges.
SDL_Surface* HalveSurface(SDL_Surface* src) {
    // Odd sizes round up, 5 becoming 3, so the last column and row are not lost. MaxLevel counts
    // with the same rounding.
    int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    auto pixel = [&](int x, int y) -> std::uint32_t {
        // With an odd size the last block reaches past the edge: for width 5, x = 2 asks for
        // columns 4 and 5, and 5 is read as 4 again.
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
            // One opaque pixel of red 200 among three transparent ones gives sa = 255 and sr = 200
            // * 255: alpha 63, red still 200. A plain average would darken red to 50. A fully
            // transparent block stays 0, which also avoids dividing by zero.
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

// Takes over the surface, which must be ARGB8888 and not null. With no file behind it the picture
// could not be decoded again, so such textures stay out of the registry.
Texture::Texture(SDL_Surface* surface, std::string name)
    : width_(surface->w), height_(surface->h), id_(g_nextId++), name_(std::move(name)) {
    levels_.push_back(surface);
    opaque_ = AllOpaque(surface) ? 1 : 0;
}

// Holds no pixels yet; the size comes from the file's header and DecodeLocked checks it later. A
// knownOpaque of -1 means undecided, 0 and 1 are answers.
Texture::Texture(std::filesystem::path file, int width, int height, int knownOpaque, std::string name)
    : file_(std::move(file)), width_(width), height_(height), id_(g_nextId++), name_(std::move(name)), opaque_(knownOpaque) {}

Texture::~Texture() {
    for (SDL_Surface* s : levels_) SDL_FreeSurface(s);
}

// The caller gives up the surface whatever the result, even when null comes back.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = ToArgb(surface);
    if (!converted) {
        Log::Error("Texture: cannot convert picture '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    if (converted->w <= 0 || converted->h <= 0) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(converted, std::move(name)));
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    InitImageOnce();
    PngHeader header;
    // With a readable header nothing is decoded here, so damaged pixel data shows up only at the
    // first use, as a null from Level. Other formats are decoded at once below and keep their
    // pixels for as long as the texture lives.
    if (ReadPngHeader(file, header) || ReadWebpHeader(file, header)) {
        auto texture = std::shared_ptr<Texture>(
            new Texture(file, header.width, header.height, header.withoutAlpha ? 1 : -1, file.stem().string()));
        std::lock_guard lock(Files().mutex);
        Files().textures.push_back(texture);
        return texture;
    }
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) {
        Log::Error("Texture: cannot load picture " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(surface, file.stem().string());
}

std::shared_ptr<Texture> Texture::LoadOver(std::shared_ptr<Texture> base, const std::filesystem::path& piece, int x, int y) {
    InitImageOnce();
    PngHeader header;
    if (!base || !(ReadPngHeader(piece, header) || ReadWebpHeader(piece, header))) {
        Log::Error("Texture: cannot load picture " + piece.string() + (base ? ": not a PNG or WebP picture" : ": no picture under it"));
        return nullptr;
    }
    // The later row copies rely on the piece lying wholly inside the base. On a 100 x 100 base a
    // 40 x 60 piece fits at (10, 20), ending at 50 and 80, but not at (70, 20), where it would end
    // at 110.
    if (x < 0 || y < 0 || x + header.width > base->width() || y + header.height > base->height()) {
        Log::Error("Texture: the piece " + piece.string() + " (" + std::to_string(header.width) + " x " +
                   std::to_string(header.height) + " at " + std::to_string(x) + ", " + std::to_string(y) +
                   ") does not fit inside " + base->name() + "; not loaded");
        return nullptr;
    }
    // The texture reports the base's size, not the piece's. Opacity starts undecided because the
    // piece's header says nothing about the pixels around it.
    auto texture = std::shared_ptr<Texture>(new Texture(piece, base->width(), base->height(), -1, piece.stem().string()));
    // Owning the base keeps it alive for every later decode, as the piece's pixels may be freed
    // and rebuilt many times.
    texture->base_ = std::move(base);
    texture->atX_ = x;
    texture->atY_ = y;
    texture->pieceWidth_ = header.width;
    texture->pieceHeight_ = header.height;
    std::lock_guard lock(Files().mutex);
    Files().textures.push_back(texture);
    return texture;
}

bool Texture::CopyInto(SDL_Surface* target) const {
    // When called from a piece's DecodeLocked, that piece's mutex is already held, so locks are
    // taken from piece to base. Taking them the other way round could deadlock.
    std::lock_guard lock(mutex_);
    if (!DecodeLocked() || target->w != width_ || target->h != height_) return false;
    const SDL_Surface* source = levels_.front();
    // Copied row by row because the two surfaces may have different pitches. The target must have
    // 4 bytes a pixel in the same channel order; only its size is checked.
    for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch,
                    static_cast<const std::uint8_t*>(source->pixels) + y * source->pitch, static_cast<std::size_t>(width_) * 4);
    return true;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t argb, std::string name) {
    // A width or height below 1 is raised to 1, so an empty request still gives a picture.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, argb);
    return FromSurface(s, std::move(name));
}

// Call with mutex_ held. Makes sure the full-size level exists, decoding the file if needed. A
// failure is remembered: it is logged once, and later calls return false without touching the file
// again.
bool Texture::DecodeLocked() const {
    if (!levels_.empty()) return true;
    if (failed_ || file_.empty()) return false;
    SDL_Surface* surface = ToArgb(IMG_Load(file_.string().c_str()));
    // For a piece the file must match the piece's size, not the whole picture's. The copy below
    // trusts these numbers, so a file replaced by a smaller one since loading has to be refused.
    const int w = base_ ? pieceWidth_ : width_, h = base_ ? pieceHeight_ : height_;
    if (!surface || surface->w != w || surface->h != h) {
        Log::Error("Texture: cannot decode picture " + file_.string() + ": " +
                   (surface ? std::string("its size changed") : std::string(IMG_GetError())));
        if (surface) SDL_FreeSurface(surface);
        failed_ = true;
        return false;
    }
    if (base_) {
        // The base's pixels, and the piece's rows over them: exactly the whole picture's pixels.
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        // Decodes the base too if its pixels were released. This does not stamp the base as used,
        // so the next idle release may free it while the composed picture stays.
        if (!whole || !base_->CopyInto(whole)) {
            Log::Error("Texture: cannot decode picture " + file_.string() + ": the picture under it cannot be read");
            if (whole) SDL_FreeSurface(whole);
            SDL_FreeSurface(surface);
            failed_ = true;
            return false;
        }
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(whole->pixels) + (atY_ + y) * whole->pitch + atX_ * 4,
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, static_cast<std::size_t>(w) * 4);
        SDL_FreeSurface(surface);
        surface = whole;
    }
    // Worked out once and kept when the pixels are released, so later calls to opaque() need no
    // decode.
    if (opaque_ < 0) opaque_ = AllOpaque(surface) ? 1 : 0;
    levels_.push_back(surface);
    return true;
}

bool Texture::opaque() const {
    std::lock_guard lock(mutex_);
    // The first call on an undecided picture decodes all of it. If that fails, the value stays -1
    // and the answer is false, so the picture is treated as one with transparency.
    if (opaque_ < 0) DecodeLocked();
    return opaque_ == 1;
}

bool Texture::decoded() const {
    std::lock_guard lock(mutex_);
    return !levels_.empty();
}

int Texture::MaxLevel() const {
    int level = 0;
    // 5 x 3 goes to 3 x 2, 2 x 1 and 1 x 1, so the answer is 3 unless kMaxLevels - 1 is smaller.
    for (int w = width_, h = height_; level < kMaxLevels - 1 && (w > 1 || h > 1); w = (w + 1) / 2, h = (h + 1) / 2)
        ++level;
    return level;
}

// Decodes and halves only as far as the level asked for; levels made earlier are reused. The
// surface still belongs to the texture and is gone after a release, so callers must not free it or
// keep it across one.
SDL_Surface* Texture::Level(int level) {
    level = std::clamp(level, 0, MaxLevel());
    lastUse_ = g_epoch.load();
    std::lock_guard lock(mutex_);
    if (!DecodeLocked()) return nullptr;
    while (static_cast<int>(levels_.size()) <= level) {
        SDL_Surface* next = HalveSurface(levels_.back());
        // Out of memory: the smallest level made so far is returned, larger than asked for, so
        // callers should read the size from the surface itself.
        if (!next) return levels_.back();
        levels_.push_back(next);
    }
    return levels_[level];
}

// Call with the texture's mutex held. Frees every level and returns the bytes freed; with the list
// empty, the next use decodes the file again.
std::size_t Texture::ReleaseLocked() {
    std::size_t bytes = 0;
    for (SDL_Surface* s : levels_) {
        bytes += static_cast<std::size_t>(s->h) * s->pitch;
        SDL_FreeSurface(s);
    }
    levels_.clear();
    return bytes;
}

std::size_t Texture::ReleaseSources(bool onlyIdle) {
    // Yields the epoch that ends now and starts the next. If 5 ends, a picture last used in 5 is
    // kept and one last used in 4 is freed; the first goes too at the next idle release unless it
    // is used again in 6.
    std::uint64_t ending = g_epoch++;
    // Strong references are gathered first, so the registry's lock is not held while waiting for a
    // texture that may be busy decoding, and no texture can vanish during the loop.
    std::vector<std::shared_ptr<Texture>> textures;
    {
        std::lock_guard lock(Files().mutex);
        auto& all = Files().textures;
        std::erase_if(all, [](auto& t) { return t.expired(); });
        for (auto& weak : all)
            if (auto t = weak.lock()) textures.push_back(std::move(t));
    }
    std::size_t bytes = 0;
    for (auto& t : textures) {
        if (onlyIdle && t->lastUse_ >= ending) continue;
        std::lock_guard lock(t->mutex_);
        bytes += t->ReleaseLocked();
    }
    return bytes;
}

// Counts all levels of the registered file pictures. Pictures made from surfaces are not in the
// registry and so not in the sum.
std::size_t Texture::DecodedSourceBytes() {
    std::lock_guard lock(Files().mutex);
    std::size_t bytes = 0;
    for (auto& weak : Files().textures)
        if (auto t = weak.lock()) {
            std::lock_guard own(t->mutex_);
            for (SDL_Surface* s : t->levels_) bytes += static_cast<std::size_t>(s->h) * s->pitch;
        }
    return bytes;
}

}  // namespace engine
