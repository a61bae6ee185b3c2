#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/core/Log.h"
#include "engine/layout/Placement.h"
#include "engine/core/Time.h"
#include "engine/text/BidiLine.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
constexpr int kNoWrap = -1;

// The font a text is laid out and drawn with: the game's face at one size, and what a line needs beyond
// it (other faces for letters it lacks, right-to-left order, shaping per script).
struct LineFont {
    TTF_Font* font = nullptr;
    bool bold = false;
    int pixelSize = 0;
    bool rightToLeft = false;   // the paragraphs' direction where a line has no strong letter
};

// One piece of a line drawn with one face in one direction and script, in screen order.
struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    bool rightToLeft = false;
    const char* script = "Latn";
};

// A line that plain SDL_ttf draws as it always has: left to right, every letter in the game's face.
bool Plain(const LineFont& f, const std::u32string& line) {
    if (f.rightToLeft || BidiLine::HasRightToLeft(line)) return false;
    const int own = f.bold ? 1 : 0;
    for (char32_t c : line)
        if (c >= 0x80 && FontCache::FaceFor(f.bold, c) != own) return false;
    return true;
}

std::vector<Piece> Pieces(const LineFont& f, const std::u32string& line) {
    std::vector<Piece> pieces;
    const int own = f.bold ? 1 : 0;
    for (const BidiLine::Run& run : BidiLine::Runs(line, f.rightToLeft)) {
        std::vector<Piece> inRun;
        for (size_t i = run.start; i < run.end;) {
            int face = FontCache::FaceFor(f.bold, line[i]);
            // A letter no font has is left to the game's face, which draws its box.
            if (face < 0) face = own;
            TTF_Font* faceFont = FontCache::Shaped(face, f.pixelSize);
            size_t j = i + 1;
            while (j < run.end) {
                int next = FontCache::FaceFor(f.bold, line[j]);
                if (next < 0) next = own;
                // Spaces and punctuation stay with the face before them where it has them.
                const bool neutral = !BidiLine::ScriptOf(line[j]);
                if (next != face && !(neutral && faceFont && TTF_GlyphIsProvided32(faceFont, line[j]))) break;
                ++j;
            }
            inRun.push_back({Utf8::Encode(std::u32string_view(line).substr(i, j - i)), FontCache::Shaped(face, f.pixelSize),
                             run.rightToLeft, run.script});
            i = j;
        }
        // The faces of a right-to-left run stand right to left too.
        if (run.rightToLeft) std::reverse(inRun.begin(), inRun.end());
        for (auto& p : inRun) pieces.push_back(std::move(p));
    }
    return pieces;
}

void Prepare(const Piece& p) {
    TTF_SetFontDirection(p.font, p.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(p.font, p.script);
}

int TextWidth(const LineFont& f, const std::string& s) {
    if (s.empty() || !f.font) return 0;
    int w = 0, h = 0;
    const std::u32string line = Utf8::Decode(s);
    if (Plain(f, line)) {
        TTF_SizeUTF8(f.font, s.c_str(), &w, &h);
        return w;
    }
    int total = 0;
    for (const Piece& p : Pieces(f, line)) {
        if (!p.font) continue;
        Prepare(p);
        TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

// The line's picture, white; null with a log line when SDL_ttf cannot draw it. Letters no face drawn with
// has are added to `missing`.
// How far a shaped piece reaches above the top of its face's line: SDL_ttf makes its picture that much
// taller at the top for marks stacked above the letters (Arabic harakat). Measured as the piece without
// the marks that hang below.
int RisesAbove(TTF_Font* font, const std::string& text) {
    std::u32string above;
    bool marks = false;
    for (char32_t c : Utf8::Decode(text)) {
        const bool mark = (c >= 0x610 && c <= 0x61A) || (c >= 0x64B && c <= 0x65F) || c == 0x670 || (c >= 0x6D6 && c <= 0x6ED);
        marks = marks || mark;
        const bool below = c == 0x64D || c == 0x650 || c == 0x655 || c == 0x656 || c == 0x65C || c == 0x65F || c == 0x6E3 || c == 0x6ED;
        if (!below) above += c;
    }
    if (!marks) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, Utf8::Encode(above).c_str(), &w, &h);
    return std::max(0, h - TTF_FontHeight(font));
}

// A line's picture and how far it reaches above and below its face's line height.
struct DrawnLine {
    SDL_Surface* surface = nullptr;
    int above = 0, below = 0;
};

SDL_Surface* RenderLine(const LineFont& f, const std::string& s, std::vector<char32_t>& missing, int* aboveOut = nullptr,
                        int* belowOut = nullptr) {
    const std::u32string line = Utf8::Decode(s);
    const SDL_Color white{255, 255, 255, 255};
    if (Plain(f, line)) {
        for (char32_t c : line)
            if (c >= 0x20 && !TTF_GlyphIsProvided32(f.font, c)) missing.push_back(c);
        return TTF_RenderUTF8_Blended(f.font, s.c_str(), white);
    }
    struct Drawn {
        SDL_Surface* surface;
        int y;   // from the top of the line
    };
    std::vector<Drawn> drawn;
    const int ascent = TTF_FontAscent(f.font);
    const int height = TTF_FontHeight(f.font);
    int width = 0, above = 0, below = 0;
    for (const Piece& p : Pieces(f, line)) {
        if (!p.font) continue;
        for (char32_t c : Utf8::Decode(p.text))
            if (c >= 0x20 && !TTF_GlyphIsProvided32(p.font, c)) missing.push_back(c);
        Prepare(p);
        SDL_Surface* piece = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), white);
        if (!piece) continue;
        // The pieces stand on the game's face's baseline.
        const int y = ascent - TTF_FontAscent(p.font) - RisesAbove(p.font, p.text);
        above = std::max(above, -y);
        below = std::max(below, y + piece->h - height);
        drawn.push_back({piece, y});
        width += piece->w;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height + above + below, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, 0x00FFFFFF);
    int x = 0;
    for (const Drawn& d : drawn) {
        if (out) {
            SDL_Rect at{x, d.y + above, d.surface->w, d.surface->h};
            SDL_SetSurfaceBlendMode(d.surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(d.surface, nullptr, out, &at);
        }
        x += d.surface->w;
        SDL_FreeSurface(d.surface);
    }
    if (aboveOut) *aboveOut = above;
    if (belowOut) *belowOut = below;
    return out;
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
void BreakWord(const LineFont& font, const std::string& word, int maxWidth, std::vector<std::string>& lines,
               std::string& rest) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = piece + word.substr(i, n);
        if (!piece.empty() && TextWidth(font, next) > maxWidth) {
            lines.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = std::move(next);
        }
        i += n;
    }
    rest = piece;
}

// Chinese and Japanese break between any two letters, but a closing mark or a small kana never starts a
// line and an opening one never ends it.
bool BreaksAround(char32_t c) {
    const char* script = BidiLine::ScriptOf(c);
    return (script && (std::string_view(script) == "Hani" || std::string_view(script) == "Hira" ||
                       std::string_view(script) == "Kana")) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool NeverStartsLine(char32_t c) {
    static constexpr std::u32string_view kClosing = U"、。，．！？：；」』）】〉》〕ー・…ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?),.:;";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NeverEndsLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"「『（【〈《〔(";
    return kOpening.find(c) != std::u32string_view::npos;
}

// The paragraph's pieces that a line may break between, each with whether a space stood before it:
// words between spaces, and single letters of the scripts that break between letters.
std::vector<std::pair<std::string, bool>> Breakables(const std::string& paragraph) {
    std::vector<std::pair<std::string, bool>> pieces;
    const std::u32string text = Utf8::Decode(paragraph);
    std::u32string piece;
    bool spaceBefore = false, pieceSpace = false;
    bool glued = false;   // the next letter joins the piece (after an opening mark)
    auto flush = [&] {
        if (!piece.empty()) pieces.push_back({Utf8::Encode(piece), pieceSpace});
        piece.clear();
    };
    for (char32_t c : text) {
        if (c == U' ') {
            flush();
            spaceBefore = true;
            glued = false;
            continue;
        }
        const bool alone = BreaksAround(c);
        if (!piece.empty() && !glued && !NeverStartsLine(c) && (alone || BreaksAround(piece.back()))) flush();
        if (piece.empty()) {
            pieceSpace = spaceBefore;
            spaceBefore = false;
        }
        piece += c;
        glued = NeverEndsLine(c);
    }
    flush();
    return pieces;
}

std::vector<std::string> Layout(const LineFont& font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth == kNoWrap || TextWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            for (const auto& [word, spaced] : Breakables(paragraph)) {
                std::string candidate = line.empty() ? word : line + (spaced ? " " : "") + word;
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

int PixelSize(float fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

LineFont FontOf(bool bold, int pixelSize) {
    return {FontCache::Get(bold, pixelSize), bold, pixelSize, Language::RightToLeft()};
}
}  // namespace

HorizontalAlign Text::ShownAlignment() const {
    // A right-to-left language reads from the right: what English starts at the left starts at the right.
    if (!Language::RightToLeft() || alignment == HorizontalAlign::Center) return alignment;
    return alignment == HorizontalAlign::Left ? HorizontalAlign::Right : HorizontalAlign::Left;
}

std::vector<std::string> Text::LayoutLines(float width) const {
    const LineFont font = FontOf(bold, PixelSize(fontSize, 1.f));
    if (!font.font) return {};
    int maxWidth = wrap && width > 0 ? static_cast<int>(std::floor(width)) : kNoWrap;
    return Layout(font, text, maxWidth);
}

Vec2 Text::PreferredSize(float width) const {
    const LineFont font = FontOf(bold, PixelSize(fontSize, 1.f));
    if (!font.font || text.empty()) return {};
    auto lines = Layout(font, text, wrap && width > 0 ? static_cast<int>(std::floor(width)) : kNoWrap);
    int widest = 0;
    for (auto& line : lines) widest = std::max(widest, TextWidth(font, line));
    float lineStep = TTF_FontLineSkip(font.font) * lineSpacing;
    return {static_cast<float>(widest), lineStep * (lines.size() - 1) + TTF_FontHeight(font.font)};
}

float Text::FittedSize(float boxWidth, float boxHeight) {
    if (fit_.valid && fit_.text == text && fit_.boxWidth == boxWidth && fit_.boxHeight == boxHeight && fit_.fontSize == fontSize &&
        fit_.bold == bold && fit_.wrap == wrap && fit_.lineSpacing == lineSpacing && fit_.generation == Catalogue::Generation())
        return fit_.fitted;
    fit_ = {true, text, boxWidth, boxHeight, fontSize, bold, wrap, lineSpacing, Catalogue::Generation(), fontSize, true};
    // A text longer than its box (a longer language's) is drawn smaller until it fits, down to half its
    // size; a text that fits is drawn as it is. One line is always allowed, however low the box.
    constexpr int kSteps = 7;
    constexpr float kStep = 0.9f;
    float size = fontSize;
    for (int step = 0; step <= kSteps; ++step) {
        const LineFont f = FontOf(bold, PixelSize(size, 1.f));
        if (!f.font || text.empty()) break;
        const int wrapWidth = wrap && boxWidth > 0 ? static_cast<int>(std::floor(boxWidth)) : kNoWrap;
        const auto lines = Layout(f, text, wrapWidth);
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, TextWidth(f, line));
        const float height = TTF_FontLineSkip(f.font) * lineSpacing * (lines.size() - 1) + TTF_FontHeight(f.font);
        const bool fits = (boxWidth <= 0 || widest <= boxWidth + 1) &&
                          (boxHeight <= 0 || height <= std::max(boxHeight, static_cast<float>(TTF_FontHeight(f.font))) + 1);
        fit_.fitted = size;
        fit_.fits = fits;

        if (fits) break;
        size *= kStep;
    }
    if (!fit_.fits) fit_.fitted = fontSize;
    return fit_.fitted;
}

const Text::Rendered* Text::Prepare(float pixelScale, float rectWidth, float rectHeight) {
    const float shownSize = FittedSize(rectWidth, rectHeight);
    int pixelSize = PixelSize(shownSize, pixelScale);
    // Lines are broken once, at the design size, and drawn as they are at any output size: a window and a
    // screenshot show the same lines, and PreferredSize agrees with both. No width means no wrapping.
    int wrapWidth = wrap && rectWidth > 0 ? static_cast<int>(std::floor(rectWidth)) : kNoWrap;
    ++uses_;
    const HorizontalAlign shown = ShownAlignment();
    for (Rendered& r : cache_)
        if (r.texture && r.pixelSize == pixelSize && r.wrapWidth == wrapWidth && r.bold == bold &&
            r.alignment == shown && r.lineSpacing == lineSpacing && r.text == text) {
            r.lastUse = uses_;
            return &r;
        }
    const LineFont font = FontOf(bold, pixelSize);
    const LineFont designFont = FontOf(bold, PixelSize(shownSize, 1.f));
    if (!font.font || !designFont.font) return nullptr;

    std::vector<std::string> lines = Layout(designFont, text, wrapWidth);
    int widest = 1;
    for (auto& line : lines) widest = std::max(widest, TextWidth(font, line));
    float lineStep = TTF_FontLineSkip(font.font) * lineSpacing;
    int height = std::max(1, static_cast<int>(std::ceil(lineStep * (lines.size() - 1) + TTF_FontHeight(font.font))));
    // White glyphs; the colour is applied when drawing. Marks above the first line or below the last get
    // room of their own, outside the text's nominal height.
    missing_.clear();
    std::vector<DrawnLine> drawn(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        drawn[i].surface = RenderLine(font, lines[i], missing_, &drawn[i].above, &drawn[i].below);
        if (!drawn[i].surface) Log::Warning(std::string("Text: cannot draw a line of text: ") + TTF_GetError());
    }
    const int padTop = drawn.empty() ? 0 : drawn.front().above;
    const int padBottom = drawn.empty() ? 0 : drawn.back().below;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widest, height + padTop + padBottom, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) SDL_FillRect(surface, nullptr, 0x00FFFFFF);
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* line = drawn[i].surface;
        if (!line) continue;
        int x = 0;
        if (shown == HorizontalAlign::Center) x = (widest - line->w) / 2;
        if (shown == HorizontalAlign::Right) x = widest - line->w;
        if (surface) {
            SDL_Rect at{x, padTop + static_cast<int>(std::lround(i * lineStep)) - drawn[i].above, line->w, line->h};
            // A line whose marks reach into the line above is laid over it, not in its place.
            const bool reaches = drawn[i].above > 0 || (i > 0 && drawn[i - 1].below > 0);
            SDL_SetSurfaceBlendMode(line, reaches ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_BlitSurface(line, nullptr, surface, &at);
        }
        SDL_FreeSurface(line);
    }
    if (!surface) return nullptr;
    Rendered& slot = cache_[0].lastUse <= cache_[1].lastUse ? cache_[0] : cache_[1];
    slot = {text, pixelSize, wrapWidth, bold, shown, lineSpacing,
            Texture::FromSurface(surface, "text:" + text.substr(0, 24)), uses_, padTop, padBottom};
    ++renderCount_;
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
    const Rendered* r = Prepare(scale, rect.w, rect.h);
    drawnFrame_ = Time::frameCount();
    if (!r) return;
    // The marks' room above and below stays out of the alignment: the lines stand where they would without it.
    const float padTop = r->padTop / scale, padBottom = r->padBottom / scale;
    float w = r->texture->width() / scale, h = r->texture->height() / scale - padTop - padBottom;
    drawnSize_ = {w, h};
    drawnBox_ = rect;
    float x = rect.x, y = rect.y;
    const HorizontalAlign shown = r->alignment;
    if (shown == HorizontalAlign::Center) x += (rect.w - w) * 0.5f;
    if (shown == HorizontalAlign::Right) x += rect.w - w;
    if (verticalAlignment == VerticalAlign::Top) y += rect.h - h;
    if (verticalAlignment == VerticalAlign::Middle) y += (rect.h - h) * 0.5f;
    Rect src{0, 0, static_cast<float>(r->texture->width()), static_cast<float>(r->texture->height())};
    // y is up: the room below starts under the lines' bottom.
    const Rect quad{x, y - padBottom, w, h + padTop + padBottom};
    if (shadow) {
        Color sc = shadowColor;
        sc.a *= c.a;
        list.AddQuad(placement.toCanvas, {quad.x + shadowOffset.x, quad.y + shadowOffset.y, quad.w, quad.h}, r->texture, src, sc, 0);
    }
    list.AddQuad(placement.toCanvas, quad, r->texture, src, c, 0);
}

}  // namespace engine
