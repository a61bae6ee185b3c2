/*
 * Checks the generated pictures on disk against the sizes, names and layout rules expected of
 * them. The parameterised tests run once for each theme folder and start from its index.txt,
 * loading pictures through AssetsFolder so that faces are composed over the blank tile first. The
 * remaining tests compare the themes with each other and check the backgrounds, previews, icon,
 * nine-patch borders and the written catalogue of interface pictures.
 */
#include "AssetsFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kPixelsPerUnit = 4;   // twice the interface's, for boards that fill a 4K window
// Gives 93 * 4 = 372 by 125 * 4 = 500 pixels.
constexpr int kTileWidth = 93 * kPixelsPerUnit;   // the 93 x 125 unit footprint
constexpr int kTileHeight = 125 * kPixelsPerUnit;
constexpr int kMinFaces = 36;
constexpr const char* kBlank = "g_bg_medium";

struct Size {
    int w;
    int h;
};

// Takes ownership: the surface is destroyed here and must not be used afterwards. A picture that
// could not be loaded measures 0 x 0, so it fails a size check instead of crashing.
Size pictureSize(cairo_surface_t* s) {
    if (s == nullptr) {
        return {0, 0};
    }
    const Size size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}
Size pictureSize(const fs::path& folder, const std::string& name) { return pictureSize(AssetsFolder::loadPicture(folder, name)); }

// Reads the pixel as a native-endian 32-bit ARGB value, which puts alpha in the top byte on any
// machine. x and y must lie inside the surface, as nothing is checked here.
unsigned alphaAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(row + 4 * x);
    return pixel >> 24;
}

class PictureSetTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureSetTest, IndexListsFacesThenTheBlankTileAndEveryPictureHasTileSize) {
    const fs::path dir = AssetsFolder::root() / "Resources" / GetParam();
    const std::vector<std::string> names = AssetsFolder::readLines(dir / "index.txt");
    // At least 36 faces plus the blank tile, so 37 lines. It has to be an ASSERT, since
    // names.back() below needs a non-empty list.
    ASSERT_GE(names.size(), kMinFaces + 1u) << dir;
    EXPECT_EQ(names.back(), kBlank);
    // A set drops repeated names, so equal sizes mean that every name is unique.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
    for (const std::string& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_FALSE(fs::exists(dir / (name + ".png")) && fs::exists(dir / (name + ".webp"))) << name << ": stored twice";
        const Size size = pictureSize(dir, name);
        EXPECT_EQ(size.w, kTileWidth) << name;
        EXPECT_EQ(size.h, kTileHeight) << name;
    }
}

// The faces are stored as the rectangles that differ from the blank tile, over it.
TEST_P(PictureSetTest, EveryFaceIsStoredAsAPieceOverTheBlankTile) {
    const fs::path dir = AssetsFolder::root() / "Resources" / GetParam();
    std::ifstream in(dir / "pieces.json");
    // A missing or malformed file gives a discarded value, which the next line turns into a
    // failure before `pieces` is used.
    const nlohmann::json pieces = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(pieces.is_object());
    const std::vector<std::string> names = AssetsFolder::readLines(dir / "index.txt");
    // Keys of a JSON object are unique and each must also be found in the index, so with unique
    // index names exactly one name is left without a piece.
    EXPECT_EQ(pieces.size(), names.size() - 1) << "every face, not the blank tile";
    for (const auto& [name, piece] : pieces.items()) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_EQ(piece[0], kBlank) << name;
    }
}

TEST_P(PictureSetTest, TileIsTransparentOutsideItsShapeAndOpaqueOnItsFace) {
    const fs::path dir = AssetsFolder::root() / "Resources" / GetParam();
    for (const std::string& name : AssetsFolder::readLines(dir / "index.txt")) {
        cairo_surface_t* s = AssetsFolder::loadPicture(dir, name);
        ASSERT_NE(s, nullptr) << name;
        // The face sits at the upper right, the thickness below and to the left: the two
        // corners away from the body are empty.
        EXPECT_EQ(alphaAt(s, 0, 0), 0u) << name;
        EXPECT_EQ(alphaAt(s, kTileWidth - 1, kTileHeight - 1), 0u) << name;
        // Five units right of and above the centre, at (206, 230), because the face is shifted
        // that way from the middle of the picture.
        EXPECT_EQ(alphaAt(s, kTileWidth / 2 + 5 * kPixelsPerUnit, kTileHeight / 2 - 5 * kPixelsPerUnit), 255u) << name;
        // Fifteen units in from the lower left corner, at (60, 440), where the thickness of the
        // tile should be solid.
        EXPECT_EQ(alphaAt(s, 15 * kPixelsPerUnit, kTileHeight - 15 * kPixelsPerUnit), 255u) << name << ": no edge below left";
        cairo_surface_destroy(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PictureSetTest, ::testing::Values("mj01", "mj02", "mj03"));

TEST(PictureSets, AllThemesHaveTheSameNumberOfFaces) {
    // A theme change on an open board keeps every tile's face number, so the counts must agree.
    std::set<std::size_t> counts;
    for (const char* theme : {"mj01", "mj02", "mj03"}) {
        counts.insert(AssetsFolder::readLines(AssetsFolder::root() / "Resources" / theme / "index.txt").size());
    }
    // A theme whose index is missing reads as zero lines, which adds a second count when the other
    // themes have faces.
    EXPECT_EQ(counts.size(), 1u);
}

TEST(ScreenPictures, BackgroundsPreviewsAndIconHaveTheirSizes) {
    const fs::path res = AssetsFolder::root() / "Resources";
    for (int theme = 1; theme <= 3; ++theme) {
        const Size bg = pictureSize(res / "Background", "bg_" + std::to_string(theme));
        EXPECT_EQ(bg.w, 720);
        EXPECT_EQ(bg.h, 1280);
        const Size preview = pictureSize(res / "UI", "theme_preview_" + std::to_string(theme));
        EXPECT_EQ(preview.w, 200);
        EXPECT_EQ(preview.h, 280);
    }
    const Size icon = pictureSize(res / "UI", "app_icon");
    EXPECT_EQ(icon.w, 256);
    EXPECT_EQ(icon.h, 256);
}

// Elements 0 and 2 of a border are taken from the width, 1 and 3 from the height. Each pair must
// leave at least one pixel to stretch: in a picture 200 wide, 100 + 99 passes and 100 + 100 fails.
TEST(ScreenPictures, NinePatchBordersNameExistingPicturesAndFitInside) {
    const fs::path ui = AssetsFolder::root() / "Resources" / "UI";
    std::ifstream in(ui / "ninepatch.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json borders = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(borders.is_discarded()) << "ninepatch.json is not JSON";
    ASSERT_TRUE(borders.is_object());
    EXPECT_GE(borders.size(), 5u);
    for (const auto& [name, b] : borders.items()) {
        const Size size = pictureSize(ui, name);
        // The size is 0 x 0 when the picture cannot be loaded, so this also catches a border entry
        // whose file is gone.
        ASSERT_GT(size.w, 0) << name << " is listed but missing";
        ASSERT_TRUE(b.is_array() && b.size() == 4) << name;
        for (const auto& v : b) {
            // Checked before get<int>(), which would otherwise quietly cut a fraction such as 2.5
            // to 2.
            ASSERT_TRUE(v.is_number_integer()) << name;
            EXPECT_GE(v.get<int>(), 0) << name;
        }
        EXPECT_LT(b[0].get<int>() + b[2].get<int>(), size.w) << name << ": no stretchable column";
        EXPECT_LT(b[1].get<int>() + b[3].get<int>(), size.h) << name << ": no stretchable row";
    }
}

TEST(ScreenPictures, EveryInterfacePictureIsInTheCatalogue) {
    std::ifstream doc(fs::path(TILESTACK_SOURCE_DIR) / "docs" / "assets.md");
    ASSERT_TRUE(doc.good());
    std::stringstream text;
    text << doc.rdbuf();
    const std::string catalogue = text.str();
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(AssetsFolder::root() / "Resources" / "UI")) {
        const std::string file = entry.path().filename().string();
        // Looks for the complete file name with its extension anywhere in the text, so renaming a
        // picture or changing its format means updating the catalogue too.
        EXPECT_NE(catalogue.find(file), std::string::npos) << file << " is not described in docs/assets.md";
        ++pictures;
    }
    // Keeps the test from passing on an empty or mostly empty folder, where the loop would have
    // little or nothing to check.
    EXPECT_GT(pictures, 40);
}

}  // namespace
