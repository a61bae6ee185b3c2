// The board's fit as numbers: the area it is fitted in, its scale and the middle of the tiles' bodies
// at the middle of the area, on portrait and landscape canvases, for small, large and wide layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardFit.h"
#include "board/UIMahjong.h"
#include "engine/render/Canvas.h"

namespace {
using engine::Rect;
using engine::Vec2;
constexpr float kHeight = engine::Canvas::kHeight;

// Where a point of the board (board units, the tiles' origin at the top-left of the board's 720 x 1100
// rectangle, which stands scaled about its middle on the canvas's middle) lands on the canvas.
Vec2 OnCanvas(const BoardFit::Place& place, float canvasWidth, Vec2 board) {
    return {canvasWidth * 0.5f + place.position.x + place.scale * (board.x - BoardFit::kFitWidth * 0.5f),
            kHeight * 0.5f + place.position.y + place.scale * (board.y + BoardFit::kCentreHeight * 0.5f)};
}

struct Layout {
    const char* name;
    std::vector<TilePos> tiles;
    int layers() const {
        int top = 0;
        for (const TilePos& t : tiles) top = std::max(top, t.layer);
        return top + 1;
    }
    BoardFit Measure() const {
        int r0 = 1000, r1 = -1, c0 = 1000, c1 = -1;
        for (const TilePos& t : tiles) {
            r0 = std::min(r0, t.row), r1 = std::max(r1, t.row);
            c0 = std::min(c0, t.column), c1 = std::max(c1, t.column);
        }
        return BoardFit::Measure(r0, r1, c0, c1, layers(), tiles);
    }
};

// A pyramid of `layers` layers on a full grid: the largest board the chapters' grid holds.
Layout Pyramid(int layers) {
    Layout l{"largest board", {}};
    for (int z = 0; z < layers; ++z)
        for (int r = z * 2; r <= 14 - z * 2; r += 2)
            for (int c = z * 2; c <= 34 - z * 2; c += 2) l.tiles.push_back({z, r, c});
    return l;
}

std::vector<Layout> Layouts() {
    std::vector<Layout> list{{"two tiles", {{0, 0, 0}, {0, 0, 2}}},
                             {"one tile on another, half over", {{0, 4, 10}, {1, 5, 11}}},
                             Pyramid(5)};
    Layout wide{"very wide layout", {}};
    for (int c = 0; c <= 34; c += 2) wide.tiles.push_back({0, 7, c});
    list.push_back(wide);
    Layout tall{"one column", {}};
    for (int r = 0; r <= 14; r += 2) tall.tiles.push_back({0, r, 16});
    list.push_back(tall);
    return list;
}

struct Canvas {
    const char* name;
    float width;
    bool landscape;
};
}  // namespace

// A wide window's area reaches down to the margin and stops short of the slim top bar and the tool
// column at the right; a tall landscape one (a window nearly square or upright) keeps both bars clear.
TEST(BoardFit, TheAreaLeavesRoomForTheBarsOnALandscapeCanvas) {
    EXPECT_EQ(BoardFit::Area(720, kHeight, false), (Rect{0, 150, 720, 1000}));
    struct Case {
        int windowWidth, windowHeight;
        bool sideTools;
    };
    for (const Case& c : {Case{1536, 864, true}, Case{1280, 800, true}, Case{1400, 1024, true}, Case{1280, 1024, false},
                          Case{800, 1280, false}}) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        const float wide = engine::Canvas::Fit(c.windowWidth, c.windowHeight, true).width;
        ASSERT_EQ(BoardFit::SideTools(wide, kHeight), c.sideTools);
        const Rect area = BoardFit::Area(wide, kHeight, true);
        if (c.sideTools) {
            const float side = BoardFit::kToolColumnWidth + 32;
            EXPECT_EQ(area, (Rect{side, 10, wide - 2 * side, kHeight - 20 - BoardFit::kSlimTopBarHeight}));
            EXPECT_LE(area.x + area.w, wide - BoardFit::kToolColumnWidth - BoardFit::kAreaMargin) << "the tool column stays clear";
            EXPECT_LE(area.y + area.h, kHeight - BoardFit::kSlimTopBarHeight);
        } else {
            EXPECT_EQ(area, (Rect{16, 176, wide - 32, kHeight - 176 - 112}));
            EXPECT_GE(area.y, BoardFit::kBottomBarHidden) << "the raised bottom bar with its badge stays clear";
            EXPECT_LE(area.y + area.h, kHeight - BoardFit::kTopBarHeight);
        }
    }
}

TEST(BoardFit, MeasuresTheBodiesAndPicturesOfTheTilesOnTheBoard) {
    // A layout box of rows 0-14 and columns 2-26 on three layers, before any tile is on the board.
    const BoardFit box = BoardFit::Measure(0, 14, 2, 26, 3, {});
    EXPECT_FLOAT_EQ(box.width, 24 * 36 + 93 + 2 * 9);
    EXPECT_FLOAT_EQ(box.height, 14 * 54 + 125 + 2 * 9);
    EXPECT_FLOAT_EQ(box.On(720, kHeight, false).scale, 720.f / 975.f);
    // A tile and one on the next layer, a column over: the upper one stands a layer shift right and up.
    const BoardFit two = BoardFit::Measure(0, 0, 0, 2, 2, {{0, 0, 0}, {1, 0, 2}});
    EXPECT_FLOAT_EQ(two.left, UIMahjong::kBodyLeft);
    EXPECT_FLOAT_EQ(two.right, 2 * 36 + 9 + UIMahjong::kBodyRight);
    EXPECT_FLOAT_EQ(two.top, 9 - UIMahjong::kBodyTop);
    EXPECT_FLOAT_EQ(two.bottom, -UIMahjong::kBodyBottom);
    EXPECT_EQ(two.pictures, (Rect{0, -125, 2 * 36 + 9 + 93, 125 + 9}));
}

// On every canvas: the bodies' middle at the area's middle, what is fitted (the layout's box on a
// portrait canvas, the tiles' pictures on a landscape one) inside the area and touching it on one axis.
TEST(BoardFit, TheBoardFillsItsAreaAboutTheMiddleOfTheTiles) {
    const Canvas canvases[] = {{"portrait", 720, false},
                               {"landscape 1280 x 800", engine::Canvas::Fit(1280, 800, true).width, true},
                               {"landscape 1920 x 1080", engine::Canvas::Fit(1920, 1080, true).width, true}};
    for (const Canvas& canvas : canvases)
        for (const Layout& layout : Layouts()) {
            SCOPED_TRACE(std::string(canvas.name) + ", " + layout.name);
            const BoardFit fit = layout.Measure();
            const BoardFit::Place place = fit.On(canvas.width, kHeight, canvas.landscape);
            const Rect area = BoardFit::Area(canvas.width, kHeight, canvas.landscape);
            const Vec2 middle = OnCanvas(place, canvas.width, {(fit.left + fit.right) * 0.5f, (fit.top + fit.bottom) * 0.5f});
            EXPECT_NEAR(middle.x, area.x + area.w * 0.5f, 0.01f);
            EXPECT_NEAR(middle.y, area.y + area.h * 0.5f, 0.01f);
            const float w = canvas.landscape ? fit.pictures.w : fit.width;
            const float h = canvas.landscape ? fit.pictures.h : fit.height;
            EXPECT_LE(place.scale * w, area.w + 0.01f);
            EXPECT_LE(place.scale * h, area.h + 0.01f);
            if (canvas.landscape) {
                const Vec2 low = OnCanvas(place, canvas.width, {fit.pictures.x, fit.pictures.y});
                const Vec2 high = OnCanvas(place, canvas.width, {fit.pictures.x + fit.pictures.w, fit.pictures.y + fit.pictures.h});
                EXPECT_GE(low.x, area.x - 0.01f);
                EXPECT_GE(low.y, area.y - 0.01f);
                EXPECT_LE(high.x, area.x + area.w + 0.01f);
                EXPECT_LE(high.y, area.y + area.h + 0.01f);
                // The pictures need not be centred, so one side of them meets the area.
                const float gap = std::min({low.x - area.x, area.x + area.w - high.x, low.y - area.y, area.y + area.h - high.y});
                EXPECT_NEAR(gap, 0.f, 0.05f);
            } else {
                EXPECT_NEAR(std::max(place.scale * w / area.w, place.scale * h / area.h), 1.f, 1e-5f);
            }
        }
}

TEST(BoardFit, AWideLayoutIsBoundByTheWidthAndATallOneByTheHeight) {
    const std::vector<Layout> layouts = Layouts();
    const BoardFit wide = layouts[3].Measure(), tall = layouts[4].Measure();
    const float canvas = engine::Canvas::Fit(1920, 1080, true).width;
    const Rect area = BoardFit::Area(canvas, kHeight, true);
    // The least room left beside the pictures, across and up.
    auto room = [&](const BoardFit& fit) {
        const BoardFit::Place place = fit.On(canvas, kHeight, true);
        const Vec2 low = OnCanvas(place, canvas, {fit.pictures.x, fit.pictures.y});
        const Vec2 high = OnCanvas(place, canvas, {fit.pictures.x + fit.pictures.w, fit.pictures.y + fit.pictures.h});
        return Vec2{std::min(low.x - area.x, area.x + area.w - high.x), std::min(low.y - area.y, area.y + area.h - high.y)};
    };
    EXPECT_NEAR(room(wide).x, 0.f, 0.05f);
    EXPECT_GT(room(wide).y, 100.f);
    EXPECT_NEAR(room(tall).y, 0.f, 0.05f);
    EXPECT_GT(room(tall).x, 100.f);
    EXPECT_NEAR(wide.On(720, kHeight, false).scale * wide.width, BoardFit::kFitWidth, 0.05f);
    EXPECT_NEAR(tall.On(720, kHeight, false).scale * tall.height, BoardFit::kFitHeight, 0.05f);
    // The wide layout grows with the canvas's width; the tall one keeps its scale.
    const float narrower = engine::Canvas::Fit(1280, 800, true).width;
    EXPECT_GT(wide.On(canvas, kHeight, true).scale, wide.On(narrower, kHeight, true).scale * 1.05f);
    EXPECT_FLOAT_EQ(tall.On(canvas, kHeight, true).scale, tall.On(narrower, kHeight, true).scale);
}
