#pragma once
// The game's two faces, DejaVu Sans and DejaVu Sans Bold, as the system has them installed (Debian's
// fonts-dejavu-core), found through fontconfig once and opened once per pixel size. Main thread only.
#include <filesystem>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* kFamily = "DejaVu Sans";
    static constexpr const char* kPackage = "fonts-dejavu-core";

    // The font file of the face. When DejaVu Sans (or its bold face) is not installed, an error line
    // names the package and the file is fontconfig's nearest substitute; empty when there is none.
    static const std::filesystem::path& File(bool bold);
    // Null (with one log line per file) when the font cannot be opened.
    static TTF_Font* Get(bool bold, int pixelSize);
    // Closes every open font and forgets the files found (tests; the next call asks fontconfig again).
    static void Clear();
};

}  // namespace engine
