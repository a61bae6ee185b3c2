/*
 * Breaks a string into lines, renders them in white onto one surface and draws the resulting
 * texture as a quad. Draw asks Prepare for a texture at the list's pixel scale; Prepare returns a
 * cached one or renders anew. LayoutLines and PreferredSize run the same Layout without touching
 * the cache. A changed field needs no invalidation call, because each cache entry stores the
 * values it was made from and Prepare compares them with the current ones.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/core/Log.h"
#include "engine/layout/Placement.h"

namespace engine {

namespace {
constexpr int kNoWrap = -1;

int TextWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

// Byte length of the UTF-8 sequence starting with `lead`.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte or an invalid lead counts as one byte, so the caller's loop still
    // moves forward.
    return 1;
}

// Splits a word too wide for any line into pieces that fit, letter by letter.
void BreakWord(TTF_Font* font, const std::string& word, int maxWidth, std::vector<std::string>& lines,
               std::string& rest) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = piece + word.substr(i, n);
        // A piece takes its first letter even when that alone is too wide; otherwise an empty line
        // would be pushed first.
        if (!piece.empty() && TextWidth(font, next) > maxWidth) {
            lines.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = std::move(next);
        }
        i += n;
    }
    // The last piece is not pushed: it becomes the caller's current line, so the next word can
    // still join it.
    rest = piece;
}

// Fills each line greedily. With maxWidth 100, words 40, 40 and 50 wide and a space of 10, the
// first two make 90 and share a line; the third would make 150 and starts the next. The result has
// at least one line, even for empty text, and a trailing line break adds an empty one.
std::vector<std::string> Layout(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        // A paragraph that fits keeps its spaces as typed; one that is wrapped is rebuilt from its
        // words, with runs of spaces reduced to one.
        if (maxWidth == kNoWrap || TextWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= paragraph.size()) {
                size_t space = paragraph.find(' ', i);
                std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
                i = space == std::string::npos ? paragraph.size() + 1 : space + 1;
                if (word.empty()) continue;
                std::string candidate = line.empty() ? word : line + " " + word;
                if (TextWidth(font, candidate) <= maxWidth) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) lines.push_back(line);
                if (TextWidth(font, word) > maxWidth)
                    BreakWord(font, word, maxWidth, lines, line);
                else
                    line = word;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// At least 1: 32 at scale 1.5 gives 48, while 32 at 0.01 rounds to 0 and becomes 1.
int PixelSize(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }
}  // namespace

std::vector<std::string> Text::LayoutLines(float width) const {
    TTF_Font* font = FontCache::Get(bold, PixelSize(fontSize, 1.f));
    if (!font) return {};
    int maxWidth = wrap && width > 0 ? static_cast<int>(std::floor(width)) : kNoWrap;
    return Layout(font, text, maxWidth);
}

Vec2 Text::PreferredSize(float width) const {
    TTF_Font* font = FontCache::Get(bold, PixelSize(fontSize, 1.f));
    if (!font || text.empty()) return {};
    auto lines = Layout(font, text, wrap && width > 0 ? static_cast<int>(std::floor(width)) : kNoWrap);
    int widest = 0;
    for (auto& line : lines) widest = std::max(widest, TextWidth(font, line));
    float lineStep = TTF_FontLineSkip(font) * lineSpacing;
    // The last line takes the font's height, not a full step: three lines with a step of 40 and a
    // height of 38 take 2 * 40 + 38 = 118.
    return {static_cast<float>(widest), lineStep * (lines.size() - 1) + TTF_FontHeight(font)};
}

const Text::Rendered* Text::Prepare(float pixelScale, float rectWidth) {
    int pixelSize = PixelSize(fontSize, pixelScale);
    // Lines are broken once, at the design size, and drawn as they are at any output size: a window and a
    // screenshot show the same lines, and PreferredSize agrees with both. No width means no wrapping.
    int wrapWidth = wrap && rectWidth > 0 ? static_cast<int>(std::floor(rectWidth)) : kNoWrap;
    ++uses_;
    for (Rendered& r : cache_)
        if (r.texture && r.pixelSize == pixelSize && r.wrapWidth == wrapWidth && r.bold == bold &&
            r.alignment == alignment && r.lineSpacing == lineSpacing && r.text == text) {
            r.lastUse = uses_;
            return &r;
        }
    TTF_Font* font = FontCache::Get(bold, pixelSize);
    TTF_Font* designFont = FontCache::Get(bold, PixelSize(fontSize, 1.f));
    if (!font || !designFont) return nullptr;

    std::vector<std::string> lines = Layout(designFont, text, wrapWidth);
    int widest = 1;
    for (auto& line : lines) widest = std::max(widest, TextWidth(font, line));
    float lineStep = TTF_FontLineSkip(font) * lineSpacing;
    int height = std::max(1, static_cast<int>(std::ceil(lineStep * (lines.size() - 1) + TTF_FontHeight(font))));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // White with zero alpha, so that filtering at the glyph edges mixes in no dark colour.
    SDL_FillRect(surface, nullptr, 0x00FFFFFF);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // White glyphs; the colour is applied when drawing.
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) {
            Log::Warning(std::string("Text: cannot draw a line of text: ") + TTF_GetError());
            continue;
        }
        int x = 0;
        if (alignment == HorizontalAlign::Center) x = (widest - line->w) / 2;
        if (alignment == HorizontalAlign::Right) x = widest - line->w;
        SDL_Rect at{x, static_cast<int>(std::lround(i * lineStep)), line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, surface, &at);
        SDL_FreeSurface(line);
    }
    // The slot used longest ago is replaced; an empty one has lastUse 0 and so goes first.
    Rendered& slot = cache_[0].lastUse <= cache_[1].lastUse ? cache_[0] : cache_[1];
    slot = {text, pixelSize, wrapWidth, bold, alignment, lineSpacing,
            Texture::FromSurface(surface, "text:" + text.substr(0, 24)), uses_};
    ++renderCount_;
    // Without a texture the slot is skipped by the search above, so the next Draw tries again.
    return slot.texture ? &slot : nullptr;
}

void Text::OnDisable() {
    for (Rendered& r : cache_) r = {};
}

void Text::Draw(DrawList& list, const Placement& placement, float inheritedAlpha) {
    if (text.empty()) return;
    Color c = DrawnColor(inheritedAlpha);
    if (c.a <= 0) return;
    float scale = list.pixelScale();
    if (scale <= 0) return;
    Rect rect = placement.LocalRect();
    const Rendered* r = Prepare(scale, rect.w);
    if (!r) return;
    // Back from pixels to design units: a texture 300 pixels wide at scale 1.5 takes 200, and
    // centred in a width of 240 it starts 20 in.
    float w = r->texture->width() / scale, h = r->texture->height() / scale;
    float x = rect.x, y = rect.y;
    if (alignment == HorizontalAlign::Center) x += (rect.w - w) * 0.5f;
    if (alignment == HorizontalAlign::Right) x += rect.w - w;
    // y runs upwards from the rectangle's bottom edge, so Bottom needs no shift.
    if (verticalAlignment == VerticalAlign::Top) y += rect.h - h;
    if (verticalAlignment == VerticalAlign::Middle) y += (rect.h - h) * 0.5f;
    Rect src{0, 0, static_cast<float>(r->texture->width()), static_cast<float>(r->texture->height())};
    if (shadow) {
        Color sc = shadowColor;
        // The shadow fades with the text: 0.45 at a text alpha of 0.5 becomes 0.225.
        sc.a *= c.a;
        list.AddQuad(placement.toCanvas, {x + shadowOffset.x, y + shadowOffset.y, w, h}, r->texture, src, sc, 0);
    }
    list.AddQuad(placement.toCanvas, {x, y, w, h}, r->texture, src, c, 0);
}

}  // namespace engine
