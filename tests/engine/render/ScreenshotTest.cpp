/*
 * Saves screenshots through the application's display and reads the PNG files back, checking exact
 * edges, black bars, seams, scripted input and a full disk. Each test installs a headless display
 * of the size it needs, fills the scene and then saves directly or through a ScriptRunner. Script
 * tests alternate the runner's BetweenFrames with Application::RunFrame until the script is
 * finished. The display and the scene are shared by the whole program, while the picture file
 * belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <utility>
#include <sstream>

#include "engine/Application.h"
#include "engine/render/Canvas.h"
#include "engine/ui/DemoWidgets.h"
#include "engine/display/HeadlessRenderDisplay.h"
#include "engine/render/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "engine/core/Log.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
constexpr std::uint32_t kRed = 0xFFFF0000;

// Holds a loaded picture converted to 32-bit ARGB, so At can read any PNG the same way. The
// surface stays null when loading fails, and callers must check that before At. It frees the
// surface it owns, so it must not be copied.
struct Png {
    SDL_Surface* surface = nullptr;
    explicit Png(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Png() { SDL_FreeSurface(surface); }
    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
};

std::uint32_t Background() {
    // Adding 0.5 before the cut to an integer rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
    // 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.f + 0.5f); };
    const Color c = Renderer::kCanvasBackground;
    return 0xFF000000 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

struct ScreenshotTest : ::testing::Test {
    TestEnvironment env;
    std::filesystem::path file = env.dataDir() / "shot.png";
    GameObject* canvas = nullptr;
    void SetUp() override { canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280)); }
    void Use(int w, int h) { Application::SetDisplay(std::make_unique<HeadlessRenderDisplay>(w, h)); }
    // An image whose lower-left corner sits at (x, y) on the canvas.
    Image* Put(float x, float y, float w, float h, Color color) {
        return ui::MakeImage(canvas, "Image", nullptr, {{0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0}}, color);
    }
};
}  // namespace

TEST_F(ScreenshotTest, ARedImageLandsExactlyOnItsRectangle) {
    Use(720, 1280);
    Put(100, 200, 200, 100, {1, 0, 0, 1});
    ASSERT_TRUE(Application::display().SaveScreenshot(file));
    Png png(file);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 720);
    EXPECT_EQ(png.surface->h, 1280);
    // Canvas y 200..300 are output rows 980..1079 (y down).
    struct Probe {
        int x, y;
        bool red;
    };
    // The probes sit on both sides of each edge: columns 100 and 299 are red, 99 and 300 are not,
    // and likewise rows 980 and 1079 against 979 and 1080. An image one pixel off or too large
    // therefore fails.
    const Probe probes[] = {{150, 1030, true}, {100, 980, true}, {299, 1079, true}, {99, 1030, false},
                            {300, 1030, false}, {150, 979, false}, {150, 1080, false}, {5, 5, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(png.At(p.x, p.y), p.red ? kRed : Background()) << p.x << "," << p.y;
}

TEST_F(ScreenshotTest, AWideWindowShowsTheCanvasBetweenBlackBars) {
    Use(1280, 720);
    Put(0, 0, 720, 1280, {1, 0, 0, 1});
    ASSERT_TRUE(Application::display().SaveScreenshot(file));
    Png png(file);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 1280);
    EXPECT_EQ(png.surface->h, 720);
    // 720 x 1280 at 0.5625 is 405 x 720, starting at x = 437.5.
    EXPECT_EQ(png.At(10, 360), 0xFF000000u);
    // The canvas runs from 437.5 to 437.5 + 405 = 842.5. The probes at 436, 440, 840 and 845 keep
    // clear of the two half-covered columns.
    EXPECT_EQ(png.At(436, 360), 0xFF000000u);
    EXPECT_EQ(png.At(440, 10), kRed);
    EXPECT_EQ(png.At(840, 700), kRed);
    EXPECT_EQ(png.At(845, 360), 0xFF000000u);
}

TEST_F(ScreenshotTest, TheWidgetsDemoDrawsAndAnswersScriptedInput) {
    Use(720, 1280);
    RegisterWidgetsDemo();
    SceneManager::LoadScene(DemoWidgets::kSceneName);
    ASSERT_NE(SceneManager::FindPath("Canvas/Panel"), nullptr);
    auto* counter = SceneManager::FindPath("Canvas/Counter")->GetComponent<Text>();
    GameObject* grid = SceneManager::FindPath("Canvas/ScrollFrame/Scroll/Content");
    ASSERT_NE(grid, nullptr);

    std::ostringstream out;
    ScriptRunner runner(out);
    // The green button, the disabled one, then a drag up the item grid.
    runner.LoadText("step 2\nclick 145 600\nclick 575 600\ndrag 360 250 360 450 5\nscreenshot " + file.string() + "\n");
    while (!runner.finished()) {
        runner.BetweenFrames();
        // The second test of finished() avoids drawing one more frame after the last command.
        if (!runner.finished()) Application::RunFrame();
    }
    EXPECT_EQ(runner.exitCode(), 0);
    // A count of 1 also shows that the click on the disabled button did nothing.
    EXPECT_EQ(counter->text, "Clicks: 1 (green)");
    // The pointer travels 450 - 250 = 200 units; asking for only more than 100 leaves room for a
    // drag threshold.
    EXPECT_GT(grid->transform.anchoredPosition.y, 100);
    Png png(file);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 720);
}

TEST_F(ScreenshotTest, PiecesThatShareAnEdgeMeetWithoutASeam) {
    // Cells of 17.3 units put edges on fractions of a pixel; in a 721-pixel window, on other fractions too.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{721, 1280}, std::pair{723, 1286}}) {
        SceneManager::Reset();
        // The scene was just reset, so canvas has to point to a new object before Put adds
        // children to it.
        SetUp();
        Use(w, h);
        // Each piece starts where the one before ends, at 27.3, 44.6 and so on. Rounding position
        // and width separately could leave a column between two pieces uncovered.
        for (int i = 0; i < 30; ++i) Put(10 + 17.3f * i, 600, 17.3f, 40, {1, 0, 0, 1});
        ASSERT_TRUE(Application::display().SaveScreenshot(file));
        Png png(file);
        ASSERT_NE(png.surface, nullptr);
        const Letterbox box = Canvas::Fit(w, h);
        // Canvas height 620 is the middle of the strip, which spans 600 to 640, so its upper and
        // lower edges play no part.
        int row = static_cast<int>(box.DesignToOutput({0, 620}).y);
        // The outermost columns may be partly covered and are left out: at scale 1 the strip
        // starts at 10 and the scan at 11.
        int first = static_cast<int>(std::ceil(box.DesignToOutput({10, 0}).x)) + 1;
        int last = static_cast<int>(box.DesignToOutput({10 + 17.3f * 30, 0}).x) - 1;
        for (int x = first; x <= last; ++x) EXPECT_EQ(png.At(x, row), kRed) << "a gap at column " << x << " in " << w << "x" << h;
        // The bars stay black: the canvas colour is clipped to the same pixels as the content.
        if (box.x >= 1) {
            EXPECT_EQ(png.At(0, row), 0xFF000000u) << w << "x" << h;
        }
    }
}

// On a full disk a screenshot once came out cut at 16 KB while the log said "wrote" and the script passed.
TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheScriptAndLeavesNoCutFile) {
    SmallDisk disk(1 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    Use(720, 1280);
    RegisterWidgetsDemo();
    SceneManager::LoadScene(DemoWidgets::kSceneName);
    const auto shot = disk.path() / "shots" / "demo.png";
    // The folder is made while there is still room, so the failure can only come from writing the
    // picture.
    std::filesystem::create_directories(shot.parent_path());
    disk.Fill(16 * 1024);

    LogCapture log;
    std::ostringstream out;
    ScriptRunner runner(out);
    // The dump is there to show that the script stops: it would write to out, which must stay
    // empty.
    runner.LoadText("step 2\nscreenshot " + shot.string() + "\ndump\n");
    while (!runner.finished()) {
        runner.BetweenFrames();
        if (!runner.finished()) Application::RunFrame();
    }
    EXPECT_EQ(runner.exitCode(), 1) << "a command that could not do its work fails the run";
    EXPECT_TRUE(out.str().empty()) << "nothing after the failed screenshot ran";
    EXPECT_FALSE(log.Contains("screenshot: wrote"));
    EXPECT_TRUE(log.Contains("screenshot: cannot write " + shot.string() + ": No space left on device"));
    EXPECT_TRUE(std::filesystem::is_empty(shot.parent_path())) << "no cut picture, no leftover part file";

    // With room again the same command writes the whole picture.
    disk.Free();
    // A new runner starts with its own exit code, while the display and scene are still those set
    // up above, so no step is needed before the picture.
    ScriptRunner again(out);
    again.LoadText("screenshot " + shot.string() + "\n");
    while (!again.finished()) {
        again.BetweenFrames();
        if (!again.finished()) Application::RunFrame();
    }
    EXPECT_EQ(again.exitCode(), 0);
    Png png(shot);
    ASSERT_NE(png.surface, nullptr);
    EXPECT_EQ(png.surface->w, 720);
    // A size above 16 KB tells the whole picture from one cut at that length.
    EXPECT_GT(std::filesystem::file_size(shot), 16u * 1024u);
}
