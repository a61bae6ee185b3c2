/*
 * Checks how a label lays out its text and how often it makes its picture again. The fixture
 * builds the label on a 720 by 1280 canvas for each test and skips when the font is missing, since
 * the expected numbers need real glyph widths. One test changes the label step by step and
 * compares its render count around single frames. The other asks for laid-out lines and measures
 * them with SDL_ttf.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct TextTest : ::testing::Test {
    TestEnvironment env;
    Text* label = nullptr;
    void SetUp() override {
        GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        label = ui::MakeText(canvas, "Label", "Hello tiles", ui::Box::Center(0, 0, 400, 200), 30);
        if (!FontCache::Get(false, 30)) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    int RendersForOneFrame() {
        // The counter is read on both sides of one frame, so the result covers that frame alone,
        // whatever was rendered earlier.
        int before = label->renderCount();
        Renderer::BuildFrame(720, 1280);
        return label->renderCount() - before;
    }
    // Measures at size 30, which matches the label only while its fontSize stays at the value
    // given in SetUp.
    static int Width(const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(FontCache::Get(false, 30), s.c_str(), &w, &h);
        return w;
    }
};
}  // namespace

TEST_F(TextTest, ThePictureIsMadeAgainOnlyWhenTheLayoutChanges) {
    EXPECT_EQ(RendersForOneFrame(), 1);
    struct Change {
        const char* what;
        std::function<void()> apply;
        int renders;
    };
    // The rows build on each other, so their order matters: setting the same text costs nothing
    // because the row before it set that text, and the last width change costs nothing because
    // wrapping is already off.
    const Change changes[] = {
        {"nothing", [] {}, 0},
        {"colour and alpha", [&] { label->color = {1, 0, 0, 0.5f}; }, 0},
        {"text", [&] { label->text = "Hello stacks"; }, 1},
        {"the same text again", [&] { label->text = "Hello stacks"; }, 0},
        {"size", [&] { label->fontSize = 40; }, 1},
        {"bold", [&] { label->bold = true; }, 1},
        {"wrapping width", [&] { label->transform().sizeDelta.x = 300; }, 1},
        {"height", [&] { label->transform().sizeDelta.y = 120; }, 0},
        {"position", [&] { label->transform().anchoredPosition.x = 40; }, 0},
        {"alignment", [&] { label->alignment = HorizontalAlign::Left; }, 1},
        {"wrapping off", [&] { label->wrap = false; }, 1},
        {"width without wrapping", [&] { label->transform().sizeDelta.x = 500; }, 0},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(RendersForOneFrame(), c.renders) << c.what;
    }
    // A second output of another scale keeps its own copy instead of trading the window's away.
    Renderer::BuildFrame(1080, 1920);
    int both = label->renderCount();
    Renderer::BuildFrame(720, 1280);
    Renderer::BuildFrame(1080, 1920);
    EXPECT_EQ(label->renderCount(), both);
}

TEST_F(TextTest, LinesWrapWithinTheWidthAndBreakAtNewlines) {
    label->text = "The quick brown fox jumps over the lazy dog\nand sleeps";
    auto lines = label->LayoutLines(250);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "and sleeps");
    std::string joined;
    // The last line comes after the newline, so the loop leaves it out and joins the rest with the
    // spaces that wrapping dropped.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(Width(lines[i]), 250) << lines[i];
        joined += (i ? " " : "") + lines[i];
    }
    EXPECT_EQ(joined, "The quick brown fox jumps over the lazy dog");
    // A greedy fill: the next word would not have fitted on the line.
    std::string next = lines[1].substr(0, lines[1].find(' '));
    EXPECT_GT(Width(lines[0] + " " + next), 250);

    label->text = "Mahjongsolitaire";   // a single word wider than the line is broken between letters
    lines = label->LayoutLines(100);
    ASSERT_GE(lines.size(), 2u);
    std::string rebuilt;
    for (auto& l : lines) {
        EXPECT_LE(Width(l), 100);
        rebuilt += l;
    }
    EXPECT_EQ(rebuilt, "Mahjongsolitaire");

    // The empty stretch between two newlines is kept as a line of its own.
    label->text = "one\n\nthree";
    EXPECT_EQ(label->LayoutLines(600), (std::vector<std::string>{"one", "", "three"}));
    label->text = "The quick brown fox";
    label->wrap = false;
    EXPECT_EQ(label->LayoutLines(50).size(), 1u);
    EXPECT_GT(label->PreferredSize(50).x, 50);
}
