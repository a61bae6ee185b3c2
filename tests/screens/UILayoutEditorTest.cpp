// The layout editor's board on screen: a click lands on the tile whose picture is under it (the board
// draws tiles and maps clicks with one geometry), and a click on the ground beside places a tile there.
// The harness's canvas is the portrait one, so this is the editor laid out for a tall window.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "engine/input/EventSystem.h"
#include "engine/layout/Placement.h"
#include "screens/UILayoutEditor.h"
#include "support/GameHarness.h"

namespace {
// The middle of the face of a tile picture, in canvas units (the picture is 93 x 125 with its face from
// (21.25, 0.25), 71.5 x 107.5, measured from its top-left corner).
engine::Vec2 FaceMiddle(engine::GameObject* picture) {
    const engine::Rect r = engine::Placement::Of(picture).CanvasBounds();
    const float scale = r.w / 93.f;
    return {r.x + (21.25f + 71.5f * 0.5f) * scale, r.y + r.h - (0.25f + 107.5f * 0.5f) * scale};
}

void Click(engine::Vec2 p) {
    engine::EventSystem::PointerDown(p);
    engine::EventSystem::PointerUp(p);
}

TEST(UILayoutEditor, AClickLandsWhereTheTileIsDrawn) {
    GameHarness game;
    game.Advance(1);
    // The first day's login reward would lie over the editor.
    if (game.IsActive("Canvas/UITipDailyLogin")) game.Tap("Canvas/UITipDailyLogin/Panel/OK");
    game.Advance(1);
    UILayoutEditor* editor = game.control().uiLayoutEditor.get();
    ASSERT_NE(editor, nullptr);
    editor->OpenNew();
    editor->Show(false, nullptr, nullptr);
    game.Advance(0.5);
    ASSERT_EQ(editor->Model().Place(10, 6, 0), EditorLayout::Refusal::None);
    editor->Changed();
    game.Step(2);
    engine::GameObject* drawn = game.Find("Canvas/UILayoutEditor/Content/Canvas/Board/Tiles/Tile1");
    ASSERT_NE(drawn, nullptr);
    const engine::Vec2 middle = FaceMiddle(drawn);
    const float cell = engine::Placement::Of(drawn).CanvasBounds().w / 93.f * 36.f;   // a cell across, on the canvas

    // The tile's middle is cell 11 across, 7 down. A click is a place centred on the point, or the
    // nearest one that fits, or (on a tile of the layer) a removal.
    struct Step {
        float cells;          // right of the first tile's middle
        const char* after;    // the tiles across, on row 6
    };
    const Step steps[] = {
        {4.f, "10 14"},     // the ground four cells over: a tile there
        {2.f, "10 12 14"},  // between the two: exactly fits
        {1.5f, "10 14"},    // on the one just placed: taken away
        {0.f, "14"},        // on the first: taken away
        {2.5f, "12 14"},    // centred there it would overlap: half a tile left, where it fits
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cells);
        Click({middle.x + step.cells * cell, middle.y});
        game.Step(1);
        std::string across;
        for (const PeerTile& t : editor->Model().Tiles()) across += (across.empty() ? "" : " ") + std::to_string(t.x);
        EXPECT_EQ(across, step.after);
        for (const PeerTile& t : editor->Model().Tiles()) EXPECT_EQ(t.y, 6);
    }
}

}  // namespace
