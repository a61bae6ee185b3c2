#include "AssetWriter.h"

#include "Backgrounds.h"
#include "Canvas.h"
#include "MusicLoop.h"
#include "PieceCutter.h"
#include "SoundEffects.h"
#include "ThemeCatalog.h"
#include "UiArt.h"
#include "WebpWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace {
constexpr int kTilePictureScale = 2;
}  // namespace

bool AssetWriter::writeAll() const {
    // Sound needs no fonts or cairo, so it is made alongside the pictures.
    std::future<bool> sound = std::async(std::launch::async, [this] {
        const bool effects = SoundEffects::writeAll(root_ / "StreamingAssets" / "Sound");
        const bool music = MusicLoop::write(root_ / "Resources" / "Music" / "music_play.ogg");
        return effects && music;
    });
    bool ok = writePictureSets();
    ok = Backgrounds::writeAll(root_ / "Resources") && ok;
    ok = UiArt::writeAll(root_ / "Resources" / "UI") && ok;
    ok = storePicturesAsWebp() && ok;
    ok = sound.get() && ok;
    if (!ok) {
        std::fprintf(stderr, "assetgen: some assets could not be written into %s\n", root_.c_str());
    }
    return ok;
}

bool AssetWriter::writePictureSets() const {
    bool ok = true;
    for (const Theme& theme : ThemeCatalog::all()) {
        const std::filesystem::path dir = root_ / "Resources" / theme.resource;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::ofstream index(dir / "index.txt");
        std::vector<std::string> faces;
        for (int i = -1; i < theme.faces->count(); ++i) {
            // The blank tile is written first but listed last, after the faces.
            const std::string name = i < 0 ? ThemeCatalog::kBlankName : theme.faces->name(i);
            // Drawn at twice the design's 2 pixels a unit: a board that fills a 4K window still draws
            // its tiles from a larger picture, never a blown-up one.
            Canvas canvas(TileBody::kWidth * kTilePictureScale, TileBody::kHeight * kTilePictureScale);
            cairo_scale(canvas.cr(), kTilePictureScale, kTilePictureScale);
            ThemeCatalog::paintTile(canvas.cr(), theme, i);
            ok = canvas.savePng(dir / (name + ".png")) && ok;
            if (i >= 0) {
                index << name << '\n';
                faces.push_back(name);
            }
        }
        index << ThemeCatalog::kBlankName << '\n';
        ok = PieceCutter::cutFaces(dir, ThemeCatalog::kBlankName, faces) && ok;
        if (!index.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / "index.txt").c_str());
            ok = false;
        }
    }
    return ok;
}

bool AssetWriter::storePicturesAsWebp() const {
    std::vector<std::filesystem::path> pictures;
    std::vector<std::filesystem::path> folders{root_ / "Resources" / "Background", root_ / "Resources" / "UI"};
    for (const Theme& theme : ThemeCatalog::all()) folders.push_back(root_ / "Resources" / theme.resource);
    for (const auto& folder : folders) {
        std::error_code ec;
        // A WebP of an earlier run goes first: the picture is written again as PNG by this one.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".webp") {
                std::filesystem::path png = entry.path();
                if (std::filesystem::exists(png.replace_extension(".png"), ec)) std::filesystem::remove(entry.path(), ec);
            }
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    // The strongest lossless setting is slow: the pictures are shared out over a few threads.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::future<bool>> jobs;
    for (unsigned t = 0; t < threads; ++t)
        jobs.push_back(std::async(std::launch::async, [&pictures, t, threads] {
            bool ok = true;
            for (std::size_t i = t; i < pictures.size(); i += threads) ok = WebpWriter::ReplacePng(pictures[i]) && ok;
            return ok;
        }));
    bool ok = true;
    for (auto& job : jobs) ok = job.get() && ok;
    return ok;
}
