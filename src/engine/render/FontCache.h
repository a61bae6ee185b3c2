#pragma once
// The game's two faces, DejaVu Sans and DejaVu Sans Bold, as the system has them installed (Debian's
// fonts-dejavu-core), found through fontconfig once and opened once per pixel size. Main thread only.
// A letter these faces lack (Japanese, Chinese...) is drawn with the font fontconfig offers for it in the
// player's language (Noto Sans CJK JP for Japanese, SC for Chinese, from fonts-noto-cjk): a face of its own,
// numbered after the game's two.
#include <filesystem>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* kFamily = "DejaVu Sans";
    static constexpr const char* kPackage = "fonts-dejavu-core";
    static constexpr const char* kCjkJapanese = "Noto Sans CJK JP";
    static constexpr const char* kCjkChinese = "Noto Sans CJK SC";
    static constexpr const char* kCjkPackage = "fonts-noto-cjk";

    // The font file of the face. When DejaVu Sans (or its bold face) is not installed, an error line
    // names the package and the file is fontconfig's nearest substitute; empty when there is none.
    static const std::filesystem::path& File(bool bold);
    // Null (with one log line per file) when the font cannot be opened.
    static TTF_Font* Get(bool bold, int pixelSize);
    // The face that draws `cp`: 0 (regular) or 1 (bold) when the game's own face has it, else a fallback's
    // number; -1, with one log line per script, when no installed font has it.
    static int FaceFor(bool bold, char32_t cp, bool report = true);
    // Whether every letter of `text` has a font (nothing logged).
    static bool Draws(std::string_view text);
    // An instance of a face for shaped runs, whose direction and script are set before each use (the plain
    // instances of Get keep SDL_ttf's defaults, so that texts without such runs draw as they always did).
    static TTF_Font* Shaped(int face, int pixelSize);
    // The file of a face ("...NotoSansCJK-Regular.ttc#0"), for log lines and tests.
    static std::string FaceName(int face);
    // Closes every open font and forgets the files found (tests; the next call asks fontconfig again).
    static void Clear();
};

}  // namespace engine
