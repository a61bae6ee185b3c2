#pragma once
// The game's two faces, DejaVu Sans and DejaVu Sans Bold from <assets>/Fonts/, opened once per pixel
// size and kept. Main thread only.
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* kRegularFile = "Fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "Fonts/DejaVuSans-Bold.ttf";

    // Null (with one log line per file) when the font cannot be opened.
    static TTF_Font* Get(bool bold, int pixelSize);
    // Closes every open font (tests; a changed assets folder is noticed on its own).
    static void Clear();
};

}  // namespace engine
