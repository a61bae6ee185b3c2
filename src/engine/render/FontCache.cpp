/*
 * Turns a letter, weight and pixel size into an open SDL_ttf font, with fontconfig choosing the
 * files. What is found or opened sits in one shared state, and later calls are answered from its
 * maps, remembered failures included. FaceFor gives a letter a face number: 0 and 1 stand for the
 * two entries of `files`, 2 and up for entries of `fallbacks`. Shaped and FaceName take that
 * number back, so it must not be kept across Clear, which empties the list it points into. The
 * state has no lock.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#else
// The page has no fontconfig and packs DejaVu Sans alone: no fallback faces, so a letter it lacks shows
// as a box (docs/web.md).
struct FcConfig;
namespace {
// Lets Forget compile unchanged; `fallbackConfig` stays null in this build, so the call is not
// reached.
void FcConfigDestroy(FcConfig*) {}
// Null sends FaceFor down its branch for a letter without a fallback, which gives -1.
FcConfig* FcInitLoadConfigAndFonts() { return nullptr; }
}
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/BidiLine.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Sizes are clamped to 1..512 before they become map keys: a request for 900 shares the instance
// of 512, and 0 shares that of 1.
constexpr int kMaxPixelSize = 512;

// A null value in the map is a remembered failure to open, so it is skipped here.
void CloseFonts(std::map<std::pair<bool, int>, TTF_Font*>& fonts) {
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
}
// A collection file (.ttc) holds several faces, so the path alone does not name one; two fallbacks
// are the same only when file and index both match.
struct Fallback {
    std::filesystem::path file;
    int index = 0;
};
// Owner of the open fonts and of the loaded fontconfig configuration. Callers get plain pointers
// into it and must not close them.
struct FontState {
    std::optional<std::filesystem::path> files[2];  // regular, bold; unset until asked
    // Keyed by bold and clamped pixel size, for Get.
    std::map<std::pair<bool, int>, TTF_Font*> fonts;
    // What has been complained about already: a file path, a path with "#index", or "missing:"
    // with a script. An insertion that succeeds is the permission to log.
    std::set<std::string> reported;
    // Faces 2 and on; the fontconfig that found them stays loaded while a language needs it.
    std::vector<Fallback> fallbacks;
    // The face number found for a letter in one weight; -1 is stored as well, so a hopeless search
    // is not repeated.
    std::map<std::pair<bool, char32_t>, int> faceOf;
    int faceOfGeneration = -1;   // Han letters take another font in another language
    // Keyed by face number and pixel size. Kept apart from `fonts` because users of these
    // instances change their direction and script.
    std::map<std::pair<int, int>, TTF_Font*> shaped;
    FcConfig* fallbackConfig = nullptr;
    void CloseShaped() {
        for (auto& [key, font] : shaped)
            if (font) TTF_CloseFont(font);
        shaped.clear();
    }
    // These go together: `shaped` and `faceOf` hold face numbers that index `fallbacks`, so
    // clearing the list alone would leave numbers pointing at nothing or at another font.
    void Forget() {
        CloseShaped();
        fallbacks.clear();
        faceOf.clear();
        if (fallbackConfig) FcConfigDestroy(fallbackConfig);
        fallbackConfig = nullptr;
    }
    ~FontState() {
        CloseFonts(fonts);
        Forget();
    }
};
FontState& State() {
    static FontState state;
    return state;
}
// The result of the first call is kept, so a failed start is logged once and not tried again. An
// SDL_ttf already started elsewhere counts as success.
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
    // The paths are set without looking for the files; one that cannot be opened is reported by
    // Get.
    s.files[0] = std::filesystem::path("/fonts/DejaVuSans.ttf");
    s.files[1] = std::filesystem::path("/fonts/DejaVuSans-Bold.ttf");
}
#else
// A font can list several family names, so the values are walked until fontconfig has no more.
bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (std::string(reinterpret_cast<const char*>(value)) == family) return true;
    return false;
}
// Looks at the first value alone; a font without the property counts as not matching.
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
    // fontconfig wants both substitutions done before a match: first the configuration's rules,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    std::filesystem::path file;
    FcChar8* fileName = nullptr;
    // The string belongs to `font`, so it is copied into `file` before the pattern is destroyed
    // below.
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
        // Empty paths, not unset ones: File takes the search as done, and the configuration is not
        // loaded again on each call.
        s.files[0] = s.files[1] = std::filesystem::path();
        return;
    }
    for (bool bold : {false, true}) s.files[bold ? 1 : 0] = FindFace(config, bold);
    FcConfigDestroy(config);
}
#endif
}  // namespace

// One unset entry is enough to search for both faces. The reference points into the shared state
// and holds until Clear resets it.
const std::filesystem::path& FontCache::File(bool bold) {
    auto& s = State();
    if (!s.files[0] || !s.files[1]) FindFaces(s);
    return *s.files[bold ? 1 : 0];
}

// Looks in the map first, then opens the face's file at the clamped size.
TTF_Font* FontCache::Get(bool bold, int pixelSize) {
    if (!InitTtf()) return nullptr;
    auto& s = State();
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    const std::filesystem::path& file = File(bold);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
    // The key is the file, so ten sizes of one broken font give one line.
    if (!font && !file.empty() && s.reported.insert(file.string()).second)
        Log::Error("FontCache: cannot open font " + file.string() + ": " + TTF_GetError() + "; texts will not show");
    // A null is stored too, which keeps a broken file from being opened again for every text
    // drawn.
    s.fonts[key] = font;
    return font;
}

namespace {
// fontconfig's name of the language the texts are in, so that a Han letter gets the Japanese or the
// Chinese form of it.
const char* FontLanguage() {
    // Null for any other language; FindFallback then asks for no language at all.
    const std::string& language = Catalogue::Language();
    if (language == "ja") return "ja";
    if (language == "zh_CN") return "zh-cn";
    if (language == "zh_TW") return "zh-tw";
    if (language == "ko") return "ko";
    return nullptr;
}

// Han letters in the forms of the texts' language; kana are Japanese.
const char* CjkFamily(char32_t cp) {
    // Kana and Hangul choose their family whatever the language is; Han letters follow it, and a
    // language other than the two Chinese ones gets the Japanese forms. Null means that no family
    // is preferred.
    const char* script = BidiLine::ScriptOf(cp);
    // CJK punctuation and full-width forms are drawn as the Han letters beside them.
    const bool cjkPunctuation = (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF);
    if (!script && !cjkPunctuation) return nullptr;
    // Punctuation without a script of its own is treated as Han, so U+3002 in a zh_TW text asks
    // for the TC family.
    const std::string s(script ? script : "Hani");
    const std::string& language = Catalogue::Language();
    if (s == "Hira" || s == "Kana") return FontCache::kCjkJapanese;
    if (s == "Hang") return "Noto Sans CJK KR";
    if (s != "Hani") return nullptr;
    if (language == "zh_CN") return FontCache::kCjkChinese;
    if (language == "zh_TW") return "Noto Sans CJK TC";
    return FontCache::kCjkJapanese;
}

#ifdef __EMSCRIPTEN__
// Needed for FaceFor to compile; without a configuration it is not called.
std::optional<Fallback> FindFallback(FcConfig*, bool, char32_t) { return std::nullopt; }
#else
// The first font fontconfig ranks for `cp` (in the texts' language, of the weight asked) that has it.
std::optional<Fallback> FindFallback(FcConfig* config, bool bold, char32_t cp) {
    FcPattern* pattern = FcPatternCreate();
    // The family is a wish that raises its rank, not a condition: when it is not installed, the
    // sort below still offers other fonts.
    if (const char* family = CjkFamily(cp)) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (const char* lang = FontLanguage()) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse leaves the list untrimmed, so fonts that add no new letters over earlier ones stay
    // in it.
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    std::optional<Fallback> found;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        // The sort ranks by closeness and may put a font without the letter first, so each
        // candidate's own character set decides.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, cp)) continue;
        // Skips a font that says it is not scalable; one that says nothing passes.
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        int index = 0;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        // The path is copied here, since `file` points into `set`, which is destroyed below.
        found = Fallback{reinterpret_cast<const char*>(file), index};
    }
    if (set) FcFontSetDestroy(set);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}
#endif

// At least four digits, more when needed: U+3042, U+1F600.
std::string Hex(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}
}  // namespace

// Asks for the regular weight and stops at the first letter without a face; an empty text gives
// true.
bool FontCache::Draws(std::string_view text) {
    for (char32_t cp : Utf8::Decode(text))
        if (FaceFor(false, cp, false) < 0) return false;
    return true;
}

int FontCache::FaceFor(bool bold, char32_t cp, bool report) {
    auto& s = State();
    const int own = bold ? 1 : 0;
    // Control characters need no glyph, so a line break does not start a search for a fallback.
    if (cp < 0x20) return own;
    // A new language drops the letters' answers but keeps `fallbacks`, so face numbers given out
    // before still name the same fonts.
    if (s.faceOfGeneration != Catalogue::Generation()) {
        s.faceOf.clear();
        s.faceOfGeneration = Catalogue::Generation();
    }
    auto key = std::make_pair(bold, cp);
    if (auto it = s.faceOf.find(key); it != s.faceOf.end()) return it->second;
    int face = -1;
    // The size does not matter for asking whether a glyph exists; a fixed one means one instance
    // per weight serves all these questions.
    if (TTF_Font* font = Get(bold, 32); font && TTF_GlyphIsProvided32(font, cp)) {
        face = own;
    } else {
        // Loaded at the first letter the own face lacks and kept until Forget, as loading it for
        // each new letter would be slow.
        if (!s.fallbackConfig) s.fallbackConfig = FcInitLoadConfigAndFonts();
        std::optional<Fallback> found = s.fallbackConfig ? FindFallback(s.fallbackConfig, bold, cp) : std::nullopt;
        if (found) {
            // Letters that lead to the same font share one number: entry 0 is face 2, entry 1 is
            // face 3.
            for (size_t i = 0; i < s.fallbacks.size() && face < 0; ++i)
                if (s.fallbacks[i].file == found->file && s.fallbacks[i].index == found->index) face = static_cast<int>(i) + 2;
            if (face < 0) {
                s.fallbacks.push_back(*found);
                // The size already counts the new entry, so the first fallback gives 1 + 1 = 2, in
                // step with the loop above.
                face = static_cast<int>(s.fallbacks.size()) + 1;
                Log::Info("FontCache: " + Hex(cp) + " and its like drawn with " + FaceName(face));
            }
        } else {
            const char* script = BidiLine::ScriptOf(cp);
            // One line per script; letters of no script known here share one.
            const std::string what = script ? script : "other";
            if (report && s.reported.insert("missing:" + what).second) {
                const bool cjk = CjkFamily(cp) != nullptr;
                Log::Error("FontCache: no installed font draws " + Hex(cp) + (script ? std::string(" (") + script + ")" : "") +
                           (cjk ? "; the Chinese, Japanese and Korean texts need the Debian package fonts-noto-cjk" : "") +
                           "; it shows as a box");
            }
        }
    }
    s.faceOf[key] = face;
    return face;
}

// An own face gives its bare path, a fallback its path with "#" and the index; an unknown number
// gives an empty string.
std::string FontCache::FaceName(int face) {
    auto& s = State();
    if (face == 0 || face == 1) return File(face == 1).string();
    if (face < 2 || face - 2 >= static_cast<int>(s.fallbacks.size())) return {};
    const Fallback& f = s.fallbacks[face - 2];
    return f.file.string() + "#" + std::to_string(f.index);
}

// Works as Get does, but by face number, and fallbacks can be opened too. A negative number, as
// FaceFor gives for a letter without a font, returns null.
TTF_Font* FontCache::Shaped(int face, int pixelSize) {
    if (face < 0 || !InitTtf()) return nullptr;
    auto& s = State();
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(face, pixelSize);
    if (auto it = s.shaped.find(key); it != s.shaped.end()) return it->second;
    std::filesystem::path file;
    int index = 0;
    if (face < 2) {
        file = File(face == 1);
    } else if (face - 2 < static_cast<int>(s.fallbacks.size())) {
        file = s.fallbacks[face - 2].file;
        index = s.fallbacks[face - 2].index;
    }
    // The index picks the face inside a collection file; it stays 0 for the game's own two.
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontIndex(file.string().c_str(), pixelSize, index);
    if (!font && !file.empty() && s.reported.insert(file.string() + "#" + std::to_string(index)).second)
        Log::Error("FontCache: cannot open font " + file.string() + ": " + TTF_GetError());
    s.shaped[key] = font;
    return font;
}

// Font pointers from Get and Shaped are dead after this, and fallback numbers are void. Errors may
// be logged again, since `reported` is emptied.
void FontCache::Clear() {
    auto& s = State();
    CloseFonts(s.fonts);
    s.Forget();
    s.reported.clear();
    // Unset rather than empty, so that File searches again.
    for (auto& file : s.files) file.reset();
}

}  // namespace engine
