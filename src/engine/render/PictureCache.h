#pragma once
// Pictures ready to be copied onto a software target pixel for pixel: each piece of a texture resampled
// once to the exact size it is drawn at, and tinted copies of it for tints that stay the same from one
// frame to the next (a board's greyed and selected tiles). A tint seen for the first time, or one that
// changes every frame (a pulsing hint), is applied at draw time instead, so it costs no copy. Opaque
// pictures are kept in the target's own format and copied without blending; the others keep their
// alpha, run-length encoded, so that blending touches only their edge pixels.
// The colours come out as SDL's scaled and tinted copies give them (its linear stretch, its modulation).
// Entries live until their texture is gone, the target's size or format changes (Clear), the byte
// budget is exceeded (least recently used first), or a Sweep finds them not on screen. An opaque
// picture is kept only as it is drawn (in the target's format); tinted copies are made from that. A
// picture drawn only tinted has one drawn copy, the tinted one.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Surface;
struct SDL_PixelFormat;

namespace engine {

// Red, green, blue, alpha as bytes, red in the high byte; 0xFFFFFFFF is no tint.
using Tint = std::uint32_t;
constexpr Tint kNoTint = 0xFFFFFFFFu;
constexpr Tint PackTint(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (static_cast<Tint>(r) << 24) | (static_cast<Tint>(g) << 16) | (static_cast<Tint>(b) << 8) | a;
}

class PictureCache {
public:
    static constexpr std::size_t kDefaultBudgetBytes = 64u << 20;
    // A budget for a target of this size: a few screens' worth of pictures, and never under a floor.
    static std::size_t BudgetFor(int targetWidth, int targetHeight);

    // What to copy for one draw. `surface` is `width` x `height`. When `tintAtDraw` is set the surface is
    // the untinted picture (32-bit ARGB, not encoded) and the caller applies the tint itself.
    struct Picture {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        bool tintAtDraw = false;
        // The surface is an opaque picture in the target's format: its alpha byte means nothing, every
        // pixel counts as fully opaque.
        bool ignoreAlpha = false;
        // A rectangle of the picture (its own pixels) where every pixel drawn is fully opaque: what
        // the picture hides of everything under it. Empty when it is nowhere fully opaque.
        PixelRect solid;
        // A picture with alpha is kept as bands of `bandRows` rows, each run-length encoded on its
        // own, so that drawing a part of it low down does not walk through every row above: drawn
        // band by band, `surface` is the first. Null for the others.
        const std::vector<SDL_Surface*>* bands = nullptr;
        int bandRows = 0;
    };
    static constexpr int kBandRows = 16;

    explicit PictureCache(std::size_t budgetBytes = kDefaultBudgetBytes);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Pictures are made for targets of this pixel format; a different one clears the cache.
    void SetTargetFormat(std::uint32_t pixelFormat);
    // Starts a frame: a tint counts as steady when it is asked for in two frames running.
    void BeginFrame();
    // Drops what is over budget (least recently used first) and what belongs to textures that are gone.
    void EndFrame();
    void Clear();
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // Marks the picture a draw with these arguments uses (and, for a tint, its untinted base) as on
    // screen, for the Sweep that follows.
    void Keep(const std::shared_ptr<Texture>& texture, int level, const PixelRect& src, int width, int height, Tint tint);
    // Drops every picture not marked by Keep since the last Sweep; returns the bytes given back. With
    // `dropTintSources` the untinted copies that tints are made from go too (a screen at rest): they
    // are resampled again when a tint needs them.
    std::size_t Sweep(bool dropTintSources = false);

    // `src` is in the pixels of `level` of the texture. Null surface when the texture cannot be read.
    Picture Get(const std::shared_ptr<Texture>& texture, int level, const PixelRect& src, int width, int height,
                Tint tint);

    std::size_t bytes() const { return bytes_; }
    std::size_t entryCount() const { return entries_.size(); }
    // Pictures resampled or tinted since the cache was made, for tests and benchmarks.
    std::uint64_t madeCount() const { return made_; }

private:
    struct Key {
        std::uint64_t texture = 0;
        int level = 0;
        PixelRect src;
        int width = 0, height = 0;
        Tint tint = kNoTint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Surface* plain = nullptr;    // untinted ARGB, the source of tinted copies (untinted entries only)
        SDL_Surface* drawn = nullptr;    // what is copied onto the target (the first band of `bands`); an
                                         // untinted entry has one only once drawn untinted
        std::vector<SDL_Surface*> bands;  // with alpha: the picture in bands of kBandRows rows
        bool drawnIsSource = false;      // opaque, in a target format with ARGB's channels: tinted from `drawn`
        PixelRect solid;                 // fully opaque there (untinted; tints keep it when opaque)
        bool opaque = false;
        std::uint64_t lastUsed = 0;
        std::uint64_t kept = 0;          // the sweep it was last marked for
        std::size_t bytes = 0;
    };

    // The untinted entry; with `drawn`, its copy to draw too (made on first need).
    Entry* Untinted(const std::shared_ptr<Texture>& texture, const Key& key, bool drawn);
    Entry* Tinted(const Entry& base, SDL_Surface* source, const Key& key, const std::shared_ptr<Texture>& texture);
    SDL_Surface* Resample(const std::shared_ptr<Texture>& texture, const Key& key);
    SDL_Surface* TintSource(Entry& base, const std::shared_ptr<Texture>& texture, const Key& key);
    // Makes `argb` what the entry copies onto the target: in the target's format when opaque, else
    // cut into run-length encoded bands. Takes the surface.
    void MakeDrawn(Entry& entry, SDL_Surface* argb, bool opaque);
    Picture Drawn(const Entry& entry) const;
    void Drop(Entry& entry);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_set<Key, KeyHash> askedLast_, askedNow_;
    std::uint32_t format_ = 0;
    SDL_PixelFormat* mapping_ = nullptr;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t made_ = 0;
    std::uint64_t sweep_ = 1;
    bool plainRgb32_ = false;   // the target keeps red, green, blue where ARGB8888 does
};

}  // namespace engine
