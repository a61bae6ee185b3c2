#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;

void CloseFonts(std::map<std::pair<bool, int>, TTF_Font*>& fonts) {
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
}
struct FontState {
    std::optional<std::filesystem::path> files[2];  // regular, bold; unset until asked
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
    std::set<std::string> reported;
    ~FontState() { CloseFonts(fonts); }
};
FontState& State() {
    static FontState state;
    return state;
}
bool InitTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("FontCache: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: the build packs both faces of DejaVu Sans at one place (docs/web.md).
void FindFaces(FontState& s) {
    s.files[0] = std::filesystem::path("/fonts/DejaVuSans.ttf");
    s.files[1] = std::filesystem::path("/fonts/DejaVuSans-Bold.ttf");
}
#else
bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (std::string(reinterpret_cast<const char*>(value)) == family) return true;
    return false;
}
bool HasInteger(FcPattern* font, const char* object, int wanted) {
    int value = 0;
    return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch && value == wanted;
}

// The font file of one face in `config`; empty when fontconfig offers none.
std::filesystem::path FindFace(FcConfig* config, bool bold) {
    const std::string face = std::string(FontCache::kFamily) + (bold ? " Bold" : "");
    const std::string missing = "FontCache: " + face + " is not installed (Debian package " +
                                FontCache::kPackage + ")";
    const int weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FontCache::kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    std::filesystem::path file;
    FcChar8* fileName = nullptr;
    if (font && FcPatternGetString(font, FC_FILE, 0, &fileName) == FcResultMatch)
        file = reinterpret_cast<const char*>(fileName);
    // fontconfig always offers its nearest font; only DejaVu Sans in the asked weight is the real face.
    const bool exact = !file.empty() && HasFamily(font, FontCache::kFamily) && HasInteger(font, FC_WEIGHT, weight) &&
                       HasInteger(font, FC_SLANT, FC_SLANT_ROMAN) && HasInteger(font, FC_WIDTH, FC_WIDTH_NORMAL);
    if (file.empty())
        Log::Error(missing + " and fontconfig offers no other font; texts will not show");
    else if (!exact)
        Log::Error(missing + "; drawing texts with " + file.string() + " instead");
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return file;
}

// Both faces from a configuration of fontconfig's own, dropped at once, so that its font list does not
// stay in memory for two file names.
void FindFaces(FontState& s) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Error(std::string("FontCache: fontconfig cannot load its configuration, so ") + FontCache::kFamily +
                   " (Debian package " + FontCache::kPackage + ") cannot be found; texts will not show");
        s.files[0] = s.files[1] = std::filesystem::path();
        return;
    }
    for (bool bold : {false, true}) s.files[bold ? 1 : 0] = FindFace(config, bold);
    FcConfigDestroy(config);
}
#endif
}  // namespace

const std::filesystem::path& FontCache::File(bool bold) {
    auto& s = State();
    if (!s.files[0] || !s.files[1]) FindFaces(s);
    return *s.files[bold ? 1 : 0];
}

TTF_Font* FontCache::Get(bool bold, int pixelSize) {
    if (!InitTtf()) return nullptr;
    auto& s = State();
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    const std::filesystem::path& file = File(bold);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font && !file.empty() && s.reported.insert(file.string()).second)
        Log::Error("FontCache: cannot open font " + file.string() + ": " + TTF_GetError() + "; texts will not show");
    s.fonts[key] = font;
    return font;
}

void FontCache::Clear() {
    auto& s = State();
    CloseFonts(s.fonts);
    s.reported.clear();
    for (auto& file : s.files) file.reset();
}

}  // namespace engine
