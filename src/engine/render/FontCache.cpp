#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;

void CloseFonts(std::map<std::pair<bool, int>, TTF_Font*>& fonts) {
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
}
struct FontState {
    std::filesystem::path root;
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
void CloseAll(FontState& s) { CloseFonts(s.fonts); }
}  // namespace

TTF_Font* FontCache::Get(bool bold, int pixelSize) {
    if (!InitTtf()) return nullptr;
    auto& s = State();
    if (s.root != Resources::Root()) {
        CloseAll(s);
        s.reported.clear();
        s.root = Resources::Root();
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    std::filesystem::path file = s.root / (bold ? kBoldFile : kRegularFile);
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font && s.reported.insert(file.string()).second)
        Log::Error("FontCache: cannot open font " + file.string() + ": " + TTF_GetError() + "; texts will not show");
    s.fonts[key] = font;
    return font;
}

void FontCache::Clear() {
    auto& s = State();
    CloseAll(s);
    s.reported.clear();
    s.root.clear();
}

}  // namespace engine
