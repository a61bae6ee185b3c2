/*
 * Keeps pictures resampled to the size they are drawn at, as SDL surfaces ready to copy. An
 * untinted entry is the base from which tinted ones are modulated, and a tint gets an entry of its
 * own once it is asked for in two frames running. Get belongs between BeginFrame, which moves the
 * frame number and the sets of asked tints on, and EndFrame, which evicts. Keep and Sweep form a
 * second, separate cycle of marking and dropping. `bytes_` is the running sum of the entries'
 * `bytes`, so the two must be changed together.
 */
#include "engine/render/PictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Entries of dead textures are looked for at this interval even while the budget holds.
constexpr int kPurgeEveryFrames = 120;
// One 32-bit word per pixel with alpha in the top byte, which the shifts in this file rely on.
constexpr std::uint32_t kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

// The pitch counts bytes and may include padding, so the offset is added before the cast to
// pixels.
std::uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Stops at the first pixel that is not fully opaque; a surface without pixels counts as opaque.
bool AllOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const std::uint32_t* row = Row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// 4 << 20 is 4194304 bytes, the least budget however small the target is.
constexpr std::size_t kBudgetFloor = 4u << 20;

// The largest rectangle of fully opaque pixels made of whole rows' opaque runs: each row's longest run
// of opaque pixels, then a good band of rows over their common part. Exact for the shapes pictures
// have (rounded corners, edges, shadows); a hole inside only makes the rectangle smaller.
PixelRect SolidRect(SDL_Surface* s) {
    std::vector<int> left(s->h), right(s->h);   // [left, right) of each row's longest opaque run
    for (int y = 0; y < s->h; ++y) {
        const std::uint32_t* row = Row(s, y);
        int bestL = 0, bestR = 0;
        for (int x = 0; x < s->w;) {
            if ((row[x] >> 24) != 0xFF) {
                ++x;
                continue;
            }
            int start = x;
            while (x < s->w && (row[x] >> 24) == 0xFF) ++x;
            // Strictly longer, so the leftmost of equal runs wins. A row without opaque pixels
            // keeps 0, 0, an empty run that ends any band reaching it.
            if (x - start > bestR - bestL) bestL = start, bestR = x;
        }
        left[y] = bestL;
        right[y] = bestR;
    }
    PixelRect best;
    long bestArea = 0;
    // Tops a few rows apart are enough to find a rectangle close to the best, at a cost linear in the rows.
    const int step = std::max(1, s->h / 32);
    for (int top = 0; top < s->h; top += step) {
        int l = left[top], r = right[top];
        // The common part can only shrink as rows are added, so the band ends once it is empty.
        for (int bottom = top; bottom < s->h && r > l; ++bottom) {
            l = std::max(l, left[bottom]);
            r = std::min(r, right[bottom]);
            // Rows with runs [2, 10) and [4, 12) share [4, 10): 6 * 2 = 12 pixels, which beats the
            // 8 of the first row alone.
            long area = static_cast<long>(r - l) * (bottom - top + 1);
            if (r > l && area > bestArea) {
                bestArea = area;
                best = {l, top, r - l, bottom - top + 1};
            }
        }
    }
    return best;
}
constexpr int kBudgetScreens = 3;

// Modulates each channel as SDL's blitters do: value * factor / 255, rounded down. With `ignoreAlpha`
// the source is an opaque picture whose alpha byte means nothing.
void Modulate(SDL_Surface* from, SDL_Surface* to, Tint tint, bool ignoreAlpha) {
    // A tint has red in the top byte and alpha in the lowest, unlike the pixels. With red 128, a
    // red value of 200 becomes 200 * 128 / 255 = 100.
    const std::uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
    // Sets the alpha byte to 255 before the multiplication, so the result's alpha is the tint's
    // own.
    const std::uint32_t forced = ignoreAlpha ? 0xFF000000u : 0;
    SDL_LockSurface(from);
    for (int y = 0; y < from->h; ++y) {
        const std::uint32_t* in = Row(from, y);
        std::uint32_t* out = Row(to, y);
        for (int x = 0; x < from->w; ++x) {
            std::uint32_t p = in[x] | forced;
            std::uint32_t a = (p >> 24) * ta / 255, r = ((p >> 16) & 0xFF) * tr / 255;
            std::uint32_t g = ((p >> 8) & 0xFF) * tg / 255, b = (p & 0xFF) * tb / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(from);
}
}  // namespace

// A 1920x1080 target takes 8294400 bytes a screen and gets 24883200; 640x480 would get 3686400 and
// is raised to the floor. Negative sizes count as 0.
std::size_t PictureCache::BudgetFor(int targetWidth, int targetHeight) {
    std::size_t screen = static_cast<std::size_t>(std::max(targetWidth, 0)) * std::max(targetHeight, 0) * 4;
    return std::max(kBudgetFloor, kBudgetScreens * screen);
}

// Takes in every field Get puts into a key. The shift brings high bits back down, since a
// multiplication carries differences upwards only.
std::size_t PictureCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t v : {static_cast<std::uint64_t>(k.level), static_cast<std::uint64_t>(k.src.x),
                            static_cast<std::uint64_t>(k.src.y), static_cast<std::uint64_t>(k.src.w),
                            static_cast<std::uint64_t>(k.src.h), static_cast<std::uint64_t>(k.width),
                            static_cast<std::uint64_t>(k.height), static_cast<std::uint64_t>(k.tint)})
        h = (h ^ v) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

PictureCache::PictureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

PictureCache::~PictureCache() {
    Clear();
    if (mapping_) SDL_FreeFormat(mapping_);
}

// Opaque copies are stored in the target's format, so another format empties the whole cache.
// Asking for the current one again costs nothing.
void PictureCache::SetTargetFormat(std::uint32_t pixelFormat) {
    if (pixelFormat == format_ && mapping_) return;
    Clear();
    if (mapping_) SDL_FreeFormat(mapping_);
    format_ = pixelFormat;
    mapping_ = SDL_AllocFormat(pixelFormat);
    // True when the target keeps red, green and blue where ARGB8888 has them. Modulate can then
    // read a converted copy directly, ignoring its top byte.
    plainRgb32_ = mapping_ && mapping_->BytesPerPixel == 4 && mapping_->Rshift == 16 && mapping_->Gshift == 8 &&
                  mapping_->Bshift == 0 && mapping_->Rmask == 0x00FF0000u;
}

// Frees the entry's surfaces and takes its bytes off the sum; the caller removes it from the map.
void PictureCache::Drop(Entry& entry) {
    if (entry.plain) SDL_FreeSurface(entry.plain);
    // With bands, `drawn` is merely the first of them, and freeing it here as well would free it
    // twice.
    if (entry.bands.empty() && entry.drawn) SDL_FreeSurface(entry.drawn);
    for (SDL_Surface* band : entry.bands) SDL_FreeSurface(band);
    bytes_ -= entry.bytes;
    entry = {};
}

void PictureCache::Clear() {
    for (auto& [key, entry] : entries_) Drop(entry);
    entries_.clear();
    askedLast_.clear();
    askedNow_.clear();
    bytes_ = 0;
}

// The swap makes the finished frame's tints the ones Get compares with; the older set is emptied
// for reuse.
void PictureCache::BeginFrame() {
    ++frame_;
    std::swap(askedLast_, askedNow_);
    askedNow_.clear();
}

void PictureCache::EndFrame() {
    bool purge = frame_ % kPurgeEveryFrames == 0;
    if (!purge && bytes_ <= budget_) return;
    // Entries of dead textures go first: Get needs the texture itself, so they cannot be asked for
    // again.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ <= budget_) return;
    std::vector<std::pair<std::uint64_t, Key>> byAge;
    // Entries used in this frame are spared, so the sum may stay above the budget when a single
    // frame needs more than that.
    for (auto& [key, entry] : entries_)
        if (entry.lastUsed < frame_) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Least recently used first, and no further than needed to meet the budget.
    for (auto& [age, key] : byAge) {
        if (bytes_ <= budget_) break;
        auto it = entries_.find(key);
        Drop(it->second);
        entries_.erase(it);
    }
}

// Takes over `argb`: it is either stored in the entry or freed, so the caller must not touch it
// afterwards. `drawn` stays null on failure. Opaque pictures become one surface copied without
// blending, others a stack of run-length encoded bands. The byte counts are left to the caller.
void PictureCache::MakeDrawn(Entry& entry, SDL_Surface* argb, bool opaque) {
    entry.drawn = nullptr;
    if (!argb) return;
    if (opaque && mapping_ && format_ != kPictureFormat) {
        // Already in the target's format, an opaque picture is a plain row copy.
        SDL_Surface* converted = SDL_ConvertSurface(argb, mapping_, 0);
        SDL_FreeSurface(argb);
        if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
        entry.drawn = converted;
        return;
    }
    if (opaque) {
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        entry.drawn = argb;
        return;
    }
    // With the rows not a multiple of kBandRows, the last band is shorter.
    for (int y = 0; y < argb->h; y += kBandRows) {
        int rows = std::min(kBandRows, argb->h - y);
        SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, argb->w, rows, 32, kPictureFormat);
        if (!band) {
            // All bands or none: a partial stack would show a picture cut off at the bottom.
            for (SDL_Surface* made : entry.bands) SDL_FreeSurface(made);
            entry.bands.clear();
            break;
        }
        for (int r = 0; r < rows; ++r) std::memcpy(Row(band, r), Row(argb, y + r), static_cast<size_t>(argb->w) * 4);
        SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(band, 1);   // encoded on its first copy, for the target's format
        entry.bands.push_back(band);
    }
    SDL_FreeSurface(argb);
    // Not a surface of its own; it makes `drawn` non-null, which is how Untinted sees that a copy
    // exists.
    if (!entry.bands.empty()) entry.drawn = entry.bands.front();
}

// The result points at the entry's own band list, so it must be given an entry in the map, not a
// local copy, and is good only until that entry is dropped.
PictureCache::Picture PictureCache::Drawn(const Entry& entry) const {
    Picture picture{entry.drawn, entry.opaque, false, false, entry.solid};
    if (!entry.bands.empty()) {
        picture.bands = &entry.bands;
        picture.bandRows = kBandRows;
    }
    return picture;
}

// Returns a new ARGB surface that the caller owns, or null when there is no level, the size is not
// positive or the source lies outside the level.
SDL_Surface* PictureCache::Resample(const std::shared_ptr<Texture>& texture, const Key& key) {
    SDL_Surface* level = texture->Level(key.level);
    if (!level || key.width <= 0 || key.height <= 0) return nullptr;
    SDL_Rect src{key.src.x, key.src.y, key.src.w, key.src.h};
    SDL_Rect whole{0, 0, level->w, level->h};
    // Clips the source to the level, so that no pixel outside it is read.
    if (!SDL_IntersectRect(&src, &whole, &src)) return nullptr;
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, kPictureFormat);
    if (!plain) return nullptr;
    // At equal size the pixels are copied exactly, with no filtering.
    if (src.w == key.width && src.h == key.height) {
        for (int y = 0; y < src.h; ++y)
            std::memcpy(Row(plain, y), Row(level, src.y + y) + src.x, static_cast<size_t>(src.w) * 4);
    } else if (SDL_SoftStretchLinear(level, &src, plain, nullptr) != 0) {
        Log::Error("PictureCache: cannot scale picture '" + texture->name() + "': " + SDL_GetError());
        SDL_FreeSurface(plain);
        return nullptr;
    }
    return plain;
}

// The surface to modulate from, still owned by the entry. Null when the picture cannot be made
// again.
SDL_Surface* PictureCache::TintSource(Entry& base, const std::shared_ptr<Texture>& texture, const Key& key) {
    if (base.drawnIsSource) return base.drawn;
    if (!base.plain) {
        // Given back by a sweep while nothing tinted it; made again from the picture.
        base.plain = Resample(texture, key);
        if (!base.plain) return nullptr;
        base.bytes += static_cast<std::size_t>(key.width) * key.height * 4;
        bytes_ += static_cast<std::size_t>(key.width) * key.height * 4;
    }
    return base.plain;
}

// Finds or makes the entry with no tint. `drawn` false means it is wanted as a tint source alone,
// so a missing drawn copy is not made.
PictureCache::Entry* PictureCache::Untinted(const std::shared_ptr<Texture>& texture, const Key& key, bool drawn) {
    const std::size_t pictureBytes = static_cast<std::size_t>(key.width) * key.height * 4;
    Entry* entry = nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        entry = &it->second;
        entry->lastUsed = frame_;
    } else {
        SDL_Surface* plain = Resample(texture, key);
        if (!plain) return nullptr;
        Entry made;
        made.owner = texture;
        // A piece of a partly transparent texture can itself be opaque, so its pixels are checked
        // when the texture as a whole is not.
        made.opaque = texture->opaque() || AllOpaque(plain);
        made.solid = made.opaque ? PixelRect{0, 0, key.width, key.height} : SolidRect(plain);
        if (made.opaque && plainRgb32_) {
            // Its drawn copy holds the same colours: tints are made from that, no second copy is kept.
            MakeDrawn(made, plain, true);
            // When the conversion failed, the entry is kept with 0 bytes and no surface, and
            // TintSource makes the picture again on demand.
            made.drawnIsSource = made.drawn != nullptr;
            made.bytes = made.drawn ? pictureBytes : 0;
        } else {
            made.plain = plain;
            made.bytes = pictureBytes;
        }
        made.lastUsed = frame_;
        bytes_ += made.bytes;
        ++made_;
        entry = &entries_.emplace(key, made).first->second;
    }
    if (drawn && !entry->drawn) {
        // Drawn untinted for the first time: a picture only ever drawn tinted (a board's greyed tiles)
        // keeps no untinted copy beside its tinted one.
        SDL_Surface* source = TintSource(*entry, texture, key);
        if (!source) return nullptr;
        // A duplicate, because MakeDrawn takes over what it gets while `plain` must stay as the
        // source for tints.
        MakeDrawn(*entry, SDL_DuplicateSurface(source), entry->opaque);
        if (entry->drawn) {
            // The entry now holds two copies: a 100x50 picture counts 20000 + 20000 bytes.
            entry->bytes += pictureBytes;
            bytes_ += pictureBytes;
        }
    }
    return entry;
}

PictureCache::Entry* PictureCache::Tinted(const Entry& base, SDL_Surface* source, const Key& key,
                                          const std::shared_ptr<Texture>& texture) {
    SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, kPictureFormat);
    if (!tinted) return nullptr;
    Modulate(source, tinted, key.tint, base.drawnIsSource);
    Entry entry;
    entry.owner = texture;
    // A tint with alpha below 255 makes even an opaque picture translucent, so it loses both the
    // opaque flag and the solid rectangle.
    entry.opaque = base.opaque && (key.tint & 0xFF) == 0xFF;
    if ((key.tint & 0xFF) == 0xFF) entry.solid = base.solid;
    MakeDrawn(entry, tinted, entry.opaque);
    entry.lastUsed = frame_;
    entry.bytes = static_cast<std::size_t>(key.width) * key.height * 4;
    bytes_ += entry.bytes;
    ++made_;
    return &entries_.emplace(key, entry).first->second;
}

// A stored tint is answered at once; otherwise the untinted entry is found or made, and a tint is
// either stored from it or left to the caller. Returns an empty picture without a texture or when
// no surface could be made. The surfaces stay the cache's.
PictureCache::Picture PictureCache::Get(const std::shared_ptr<Texture>& texture, int level, const PixelRect& src,
                                        int width, int height, Tint tint) {
    if (!texture) return {};
    // Clamped first, so that levels out of range share the entry of the nearest real one.
    Key key{texture->id(), std::clamp(level, 0, texture->MaxLevel()), src, width, height, tint};
    if (tint != kNoTint) {
        // Noted on a hit as well as a miss, so the set holds the frame's full list of tints.
        askedNow_.insert(key);
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.lastUsed = frame_;
            if (auto base = entries_.find(Key{key.texture, key.level, src, width, height, kNoTint}); base != entries_.end())
                base->second.lastUsed = frame_;   // kept while its tinted copies are in use
            return Drawn(it->second);
        }
    }
    Key plainKey = key;
    plainKey.tint = kNoTint;
    Entry* base = Untinted(texture, plainKey, tint == kNoTint);
    if (!base) return {};
    if (tint == kNoTint) return Drawn(*base);
    SDL_Surface* source = TintSource(*base, texture, plainKey);
    if (!source) return {};
    // A fixed tint is modulated by the caller in frame 1, stored in frame 2 and found in frame 3.
    // A fade with a new tint each frame does not fill the cache.
    if (askedLast_.count(key)) {
        // Asked for in the frame before too: a steady tint, worth its own copy.
        Entry baseCopy = *base;   // the map may rehash on insertion
        if (Entry* tinted = Tinted(baseCopy, source, key, texture)) return Drawn(*tinted);
    }
    const bool solidTint = (tint & 0xFF) == 0xFF;
    // The third field is true here and false from Drawn: the surface is still untinted, and the
    // caller has to apply the tint.
    return {source, base->opaque && solidTint, true, base->drawnIsSource, solidTint ? base->solid : PixelRect{}};
}

// Marks for the coming Sweep what a drawing with these arguments would use; it builds nothing. The
// key must be formed just as in Get, clamping included, or the entry would be missed.
void PictureCache::Keep(const std::shared_ptr<Texture>& texture, int level, const PixelRect& src, int width, int height,
                        Tint tint) {
    if (!texture) return;
    Key key{texture->id(), std::clamp(level, 0, texture->MaxLevel()), src, width, height, tint};
    if (auto it = entries_.find(key); it != entries_.end()) it->second.kept = sweep_;
    if (tint == kNoTint) return;
    // The untinted base is kept along with its tint, since further tints are made from it.
    key.tint = kNoTint;
    if (auto it = entries_.find(key); it != entries_.end()) it->second.kept = sweep_;
}

// Drops the entries not marked by Keep since the last sweep and returns the bytes freed. With
// `dropTintSources`, the rest also give back their plain copies, which TintSource makes again when
// a tint needs them.
std::size_t PictureCache::Sweep(bool dropTintSources) {
    std::size_t before = bytes_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        if (entry.kept != sweep_ || entry.owner.expired()) {
            Drop(entry);
            it = entries_.erase(it);
            continue;
        }
        if (dropTintSources && entry.plain) {
            // Has to equal what was added for this copy, width * height * 4; the pitch of a 32-bit
            // surface is width * 4.
            std::size_t plainBytes = static_cast<std::size_t>(entry.plain->h) * entry.plain->pitch;
            SDL_FreeSurface(entry.plain);
            entry.plain = nullptr;
            entry.bytes -= plainBytes;
            bytes_ -= plainBytes;
        }
        ++it;
    }
    // Moving the number on makes all marks stale at once, with no pass over the entries.
    ++sweep_;
    return before - bytes_;
}

}  // namespace engine
