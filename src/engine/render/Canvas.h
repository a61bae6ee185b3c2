#pragma once
// The design canvas: 1280 units high, origin at the lower-left corner, y up. It is 720 units wide
// (portrait, 9:16) on the phone and in tall windows, shown as the largest centred 9:16 viewport that
// fits with bars on the spare sides. Where the canvas follows the window (the desktop), a window wider
// than tall widens the canvas instead: the height stays 1280 units and the width takes the window's
// aspect, so the whole window is canvas (match-height scaling); only beyond kMaxAspect do bars return.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

// The canvas as it lands in an output of some pixel size. Output pixels have their origin at the
// top-left corner and y down, as windows and pictures do.
struct Letterbox {
    float x = 0, y = 0, w = 0, h = 0;   // the viewport in output pixels
    float scale = 0;                    // output pixels per design unit
    float width = 720.f;                // the canvas's width in design units

    bool operator==(const Letterbox&) const = default;
    // Output pixel -> design point (points outside the viewport map outside the canvas).
    Vec2 OutputToDesign(Vec2 pixel) const;
    Vec2 DesignToOutput(Vec2 design) const;
};

class Canvas {
public:
    static constexpr float kWidth = 720.f;    // the portrait width
    static constexpr float kHeight = 1280.f;
    static constexpr float kMaxAspect = 2.4f;  // width over height; wider windows get bars left and right

    // Whether a landscape output widens the canvas (true on the desktop) or letterboxes it (the
    // phone's rule, and the default).
    static void SetFollowsWindow(bool follows);
    static bool followsWindow() { return follows_; }

    // How the canvas lands in an output of this size under the present rule, or under `follows`; all
    // zero but the width for an empty output.
    static Letterbox Fit(int outputWidth, int outputHeight);
    static Letterbox Fit(int outputWidth, int outputHeight, bool follows);

    // The output the game is shown in: the displays tell it at start and at every change of size.
    // Changed() fires when the canvas's width changes, before the next frame's updates see it.
    static void SetOutputSize(int outputWidth, int outputHeight);
    static Signal<>& Changed();
    // How the canvas lands in that output now.
    static Letterbox Viewport() { return Fit(outputWidth_, outputHeight_); }
    // A canvas rectangle as whole output pixels [x, y, w, h], origin at the top-left corner.
    static std::array<int, 4> OutputRect(Rect design);

    // The present canvas: its width in design units (kWidth unless a landscape window is followed),
    // its rectangle and middle, and whether it is wider than the portrait one.
    static float Width() { return width_; }
    static Rect DesignRect() { return {0, 0, width_, kHeight}; }
    static Vec2 Center() { return {width_ * 0.5f, kHeight * 0.5f}; }
    static bool IsLandscape() { return width_ > kWidth; }

private:
    static inline bool follows_ = false;
    static inline int outputWidth_ = 0, outputHeight_ = 0;
    static inline float width_ = kWidth;
};

}  // namespace engine
