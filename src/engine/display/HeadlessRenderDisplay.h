#pragma once
// Headless, with pictures: fixed 1/60 s frames and no window, but SaveScreenshot draws the scene into
// a picture of the window size it stands for (720 x 1280 unless set) and writes it as a PNG, exactly
// as the window would show it. Nothing is drawn between screenshots. The script's "window X Y WIDTH
// HEIGHT" gives it another size (the place is ignored), and the screens reflow as in a resized window.
#include <memory>

#include "engine/display/Display.h"

namespace engine {

class SurfaceRenderer;

class HeadlessRenderDisplay : public HeadlessDisplay {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    explicit HeadlessRenderDisplay(int width = kDefaultWidth, int height = kDefaultHeight);
    ~HeadlessRenderDisplay() override;

    bool SaveScreenshot(const std::filesystem::path& file) override;
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    std::unique_ptr<SurfaceRenderer> surface_;
};

}  // namespace engine
