#include "AssetWriter.h"

#include "Canvas.h"
#include "ThemeCatalog.h"

#include <cstdio>
#include <fstream>

bool AssetWriter::writeAll() const {
    bool ok = writePictureSets();
    return ok;
}

bool AssetWriter::writePictureSets() const {
    bool ok = true;
    for (const Theme& theme : ThemeCatalog::all()) {
        const std::filesystem::path dir = root_ / "Resources" / theme.resource;
        std::filesystem::create_directories(dir);
        std::ofstream index(dir / "index.txt");
        for (int i = -1; i < theme.faces->count(); ++i) {
            // The blank tile is written first but listed last, after the faces.
            const std::string name = i < 0 ? ThemeCatalog::kBlankName : theme.faces->name(i);
            Canvas canvas(TileBody::kWidth, TileBody::kHeight);
            ThemeCatalog::paintTile(canvas.cr(), theme, i);
            ok = canvas.savePng(dir / (name + ".png")) && ok;
            if (i >= 0) {
                index << name << '\n';
            }
        }
        index << ThemeCatalog::kBlankName << '\n';
        if (!index.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / "index.txt").c_str());
            ok = false;
        }
    }
    return ok;
}
