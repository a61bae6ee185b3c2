// assetgen: draws every picture and synthesizes every sound of Tilestack.
//   assetgen --out DIR              writes the run-time assets into DIR
//   assetgen --contact-sheet FILE   renders all tile faces of all themes into one PNG
//   assetgen --icons DIR            writes the desktop's application icons into DIR, laid out as the
//                                   hicolor icon theme (<n>x<n>/apps/, scalable/apps/)
#include "AppIconPainter.h"
#include "AssetWriter.h"
#include "ContactSheet.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {
constexpr const char* kAppId = "org.tilestack.mahjong";  // the icon's name, as the desktop entry names it

void usage() {
    std::fprintf(stderr, "usage: assetgen [--out DIR] [--contact-sheet FILE] [--icons DIR]\n");
}
}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string sheet;
    std::string icons;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue) {
            sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--icons") == 0 && hasValue) {
            icons = argv[++i];
        } else {
            std::fprintf(stderr, "assetgen: unknown or incomplete argument '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    if (out.empty() && sheet.empty() && icons.empty()) {
        usage();
        return 2;
    }
    bool ok = true;
    try {
        if (!sheet.empty()) {
            ok = ContactSheet::render(sheet) && ok;
        }
        if (!out.empty()) {
            ok = AssetWriter(out).writeAll() && ok;
        }
        if (!icons.empty()) {
            ok = AppIconPainter::writeDesktopIcons(icons, kAppId) && ok;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        ok = false;
    }
    return ok ? 0 : 1;
}
