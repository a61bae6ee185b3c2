#include "AssetsFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

namespace fs = std::filesystem;

constexpr int kThumbWidth = 40;
constexpr const char* kBlank = "g_bg_medium";
// Two faces whose 40-pixel thumbnails are closer than this (see distance() below; 0 means the same
// picture, 1 black against white everywhere) would be near-identical to a player. Measured on the
// generated sets: a face against itself moved by one design unit (2 source pixels) reaches at most
// 0.0043 (classic dots and bamboo, which have the most edges), while the closest pairs of different
// faces are 0.015 (bold 8 and 9 triangles, classic 8 and 9 characters) and 0.031 (playful). The
// threshold sits at twice the moved-face distance and about half the closest real pair.
constexpr double kMinDistance = 0.008;
constexpr int kShiftPixels = 2;

struct Thumb {
    int w = 0;
    int h = 0;
    std::vector<double> rgb;  // premultiplied, 0..1, three values a pixel
};

// The inside of a tile's face, within its border: the part that differs between faces (the body
// is shared, and leaving the border out keeps a moved picture from showing empty space).
constexpr double kFaceX = 48;
constexpr double kFaceY = 6;
constexpr double kFaceW = 132;
constexpr double kFaceH = 204;

// The face's place above is in pixels of a picture 186 wide (2 pixels a unit). A larger picture is
// first halved as often as it takes (a halving averages 2 x 2 pixels exactly), so that the thumbnail
// is filtered as the 186-wide picture would be rather than sampled sparsely.
constexpr int kPlaceWidth = 186;

cairo_surface_t* placeSized(cairo_surface_t* src) {
    cairo_surface_t* at = cairo_surface_reference(src);
    while (cairo_image_surface_get_width(at) >= 2 * kPlaceWidth) {
        const int w = cairo_image_surface_get_width(at) / 2, h = cairo_image_surface_get_height(at) / 2;
        cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(half);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, at, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(at);
        at = half;
    }
    return at;
}

// Downscales the face of a tile picture to 40 pixels wide, optionally moving the picture by
// (dx, dy) pixels (of a 186-wide picture) first.
Thumb thumbnail(cairo_surface_t* picture, double dx = 0, double dy = 0) {
    cairo_surface_t* src = placeSized(picture);
    const double k = kThumbWidth / kFaceW;
    Thumb t;
    t.w = kThumbWidth;
    t.h = static_cast<int>(std::lround(kFaceH * k));
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.w, t.h);
    cairo_t* cr = cairo_create(dst);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, src, dx - kFaceX, dy - kFaceY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst);
    const unsigned char* data = cairo_image_surface_get_data(dst);
    const int stride = cairo_image_surface_get_stride(dst);
    std::vector<double> raw;
    for (int y = 0; y < t.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < t.w; ++x) {
            const std::uint32_t p = row[x];
            raw.push_back(((p >> 16) & 0xFF) / 255.0);
            raw.push_back(((p >> 8) & 0xFF) / 255.0);
            raw.push_back((p & 0xFF) / 255.0);
        }
    }
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
    t.rgb = std::move(raw);
    return t;
}

// How far apart two thumbnails look, 0..1. Each colour value is compared with the range of that
// channel over the 3 x 3 pixels around the same place in the other thumbnail and costs only as much
// as it lies outside it: a move by up to a pixel (edges included, whose blended values lie inside
// the range) costs almost nothing, while a shape that is missing or different costs its area.
// Taken both ways and the larger kept.
double oneWay(const Thumb& a, const Thumb& b) {
    double sum = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            for (int c = 0; c < 3; ++c) {
                double lo = 1;
                double hi = 0;
                for (int yy = std::max(0, y - 1); yy <= std::min(b.h - 1, y + 1); ++yy) {
                    for (int xx = std::max(0, x - 1); xx <= std::min(b.w - 1, x + 1); ++xx) {
                        const double v = b.rgb[(yy * b.w + xx) * 3 + c];
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                }
                const double v = a.rgb[(y * a.w + x) * 3 + c];
                sum += std::max(0.0, lo - v) + std::max(0.0, v - hi);
            }
        }
    }
    return sum / (a.w * a.h * 3);
}

double distance(const Thumb& a, const Thumb& b) {
    if (a.w != b.w || a.h != b.h || a.rgb.empty()) {
        return 0;
    }
    return std::max(oneWay(a, b), oneWay(b, a));
}

class FaceDistinctnessTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FaceDistinctnessTest, NoTwoFacesAreNearIdenticalAt40Pixels) {
    const fs::path dir = AssetsFolder::root() / "Resources" / GetParam();
    std::vector<std::string> names;
    std::vector<Thumb> thumbs;
    double worstShift = 0;
    for (const std::string& name : AssetsFolder::readLines(dir / "index.txt")) {
        if (name == kBlank) {
            continue;
        }
        cairo_surface_t* s = AssetsFolder::loadPicture(dir, name);
        ASSERT_NE(s, nullptr) << name;
        names.push_back(name);
        thumbs.push_back(thumbnail(s));
        worstShift = std::max(worstShift, distance(thumbs.back(), thumbnail(s, kShiftPixels, kShiftPixels)));
        cairo_surface_destroy(s);
    }
    ASSERT_GE(thumbs.size(), 36u);
    // The threshold only means something if shifting a face by a unit stays below it.
    EXPECT_LT(worstShift, kMinDistance);

    double closest = std::numeric_limits<double>::max();
    std::string closestPair;
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        for (std::size_t j = i + 1; j < thumbs.size(); ++j) {
            const double d = distance(thumbs[i], thumbs[j]);
            EXPECT_GT(d, kMinDistance) << names[i] << " and " << names[j] << " look alike";
            if (d < closest) {
                closest = d;
                closestPair = names[i] + " / " + names[j];
            }
        }
    }
    RecordProperty("closest_pair", closestPair);
    RecordProperty("closest_distance", std::to_string(closest));
    RecordProperty("largest_shift_distance", std::to_string(worstShift));
}

INSTANTIATE_TEST_SUITE_P(Themes, FaceDistinctnessTest, ::testing::Values("mj01", "mj02", "mj03"));

}  // namespace
