#pragma once
// A label in DejaVu Sans (and, for letters it lacks, the font fontconfig offers for them), each line cut in
// runs of one direction and script and shaped so (FontCache, BidiLine): font size in design units, colour,
// alignment inside the object's rectangle (mirrored in a right-to-left language),
// "\n" line breaks and, when `wrap` is on, word wrapping within the rectangle's width (a word wider
// than the whole width is broken between letters). Texts do not catch presses unless asked to.
// The picture of the text is made once and kept until the text, size, boldness, alignment, line
// spacing or wrapping width change (or the window's scale does); colour and alpha are applied when it
// is drawn, so changing them costs nothing. A text that is disabled or hidden drops its picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/render/Texture.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32.f;
    bool bold = false;
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.f;
    // A soft drop shadow drawn under the text (design units; y up).
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.45f};
    Vec2 shadowOffset{2, -2};

    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 32.f) : text(std::move(t)), fontSize(size) { raycastTarget = false; }

    // The lines as they are laid out within `width` design units (no limit when `wrap` is off or
    // `width` <= 0), and the size they take, at the canvas's own scale.
    std::vector<std::string> LayoutLines(float width) const;
    Vec2 PreferredSize(float width) const;
    // How many times the picture of the text has been made (tests).
    int renderCount() const { return renderCount_; }
    // The alignment it is drawn with: Left and Right trade places in a right-to-left language.
    HorizontalAlign ShownAlignment() const;
    // What the last drawing measured: the picture's size and the box it was drawn in (design units), and
    // the letters that none of the faces drawn with has (each drawn as a box).
    Vec2 drawnSize() const { return drawnSize_; }
    Rect drawnBox() const { return drawnBox_; }
    const std::vector<char32_t>& missingGlyphs() const { return missing_; }
    // The frame it was last drawn in (Time::frameCount), and whether it fitted its box then: as wide as
    // the box at most, and no taller unless it is one line (a text too long is drawn smaller first).
    std::uint64_t drawnFrame() const { return drawnFrame_; }
    bool fitsBox() const { return fit_.fits; }
    // The size it is drawn at in a box of this size: fontSize, or less for a text too long for it.
    float FittedSize(float boxWidth, float boxHeight);

    void Draw(DrawList& list, const Placement& placement, float inheritedAlpha) override;
    // A text out of sight (its screen closed) gives its picture back; it is made again when shown.
    void OnDisable() override;

private:
    struct Rendered {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        bool bold = false;
        HorizontalAlign alignment = HorizontalAlign::Center;
        float lineSpacing = 1.f;
        std::shared_ptr<Texture> texture;
        std::uint64_t lastUse = 0;
        int padTop = 0, padBottom = 0;   // pixels of marks above the first line and below the last
    };
    const Rendered* Prepare(float pixelScale, float rectWidth, float rectHeight);
    struct Fit {
        bool valid = false;
        std::string text;
        float boxWidth = 0, boxHeight = 0, fontSize = 0;
        bool bold = false, wrap = false;
        float lineSpacing = 1.f;
        int generation = 0;
        float fitted = 0;
        bool fits = true;
    };
    Fit fit_;
    std::uint64_t drawnFrame_ = 0;

    Rendered cache_[2];   // two scales at once: the window and an offscreen screenshot
    std::uint64_t uses_ = 0;
    int renderCount_ = 0;
    Vec2 drawnSize_{};
    Rect drawnBox_{};
    std::vector<char32_t> missing_;
};

}  // namespace engine
