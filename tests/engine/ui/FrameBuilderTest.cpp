#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
std::shared_ptr<Sprite> Picture(std::uint32_t argb, const char* name, SpriteBorder border = {}) {
    return Sprite::Create(Texture::Solid(64, 48, argb, name), name, border);
}

// A small screen with one of each thing the drawing reads: a picture, a sliced panel, a plain
// rectangle, a group's alpha and a mask above some of them, a child that follows its parent.
struct FrameBuilderTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    GameObject* group = nullptr;
    GameObject* view = nullptr;
    Image* picture = nullptr;
    Image* panel = nullptr;
    Image* plain = nullptr;
    Image* child = nullptr;
    std::shared_ptr<Sprite> other = Picture(0xFF00FF00, "green");
    std::shared_ptr<Sprite> rim = Picture(0xFF0000FF, "rim", {8, 8, 8, 8});
    void SetUp() override {
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        group = ui::MakeObject(canvas, "Group", ui::Box::Center(0, 200, 400, 400));
        group->AddComponent<CanvasGroup>();
        picture = ui::MakeImage(group, "Picture", Picture(0xFFFF0000, "red"), ui::Box::Center(-100, 0, 93, 125));
        child = ui::MakeImage(picture->gameObject(), "Child", nullptr, ui::Box::Center(10, 10, 20, 20), {1, 1, 0, 1});
        view = ui::MakeObject(canvas, "View", ui::Box::Center(0, -300, 300, 200));
        view->AddComponent<RectMask>();
        panel = ui::MakePanel(view, "Panel", rim, ui::Box::Center(50, 0, 400, 120));
        plain = ui::MakeImage(canvas, "Plain", nullptr, ui::Box::Center(0, 500, 100, 30), {0.2f, 0.4f, 0.6f, 1});
    }
    std::vector<Image*> images() const { return {picture, child, panel, plain}; }
};

// What the frame's list holds, texture identity included; equal for equal frames.
struct Listed {
    std::uint64_t hash;
    std::vector<const Texture*> textures;
    bool operator==(const Listed&) const = default;
};
Listed Of(const DrawList& list) {
    Listed out{list.Hash(), {}};
    for (const DrawCommand& c : list.commands()) out.textures.push_back(c.texture.get());
    return out;
}
}  // namespace

// After each kind of change the next frame lists what a walk that reuses nothing lists, while the
// graphics the change did not reach are reused.
TEST_F(FrameBuilderTest, EachKindOfChangeShowsInTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> redrawn;   // by name: each case has a screen of its own
    };
    const std::vector<Case> cases = {
        {"position", [&] { picture->transform().anchoredPosition.x += 3; }, {"Picture", "Child"}},
        {"scale", [&] { picture->transform().localScale = {1.5f, 1.5f, 1}; }, {"Picture", "Child"}},
        {"rotation", [&] { picture->transform().localEulerAngles.z = 30; }, {"Picture", "Child"}},
        {"size", [&] { panel->transform().sizeDelta.x = 380; }, {"Panel"}},
        {"anchors", [&] { plain->transform().AnchorTop(); }, {"Plain"}},
        {"pivot", [&] { plain->transform().pivot = {0, 1}; }, {"Plain"}},
        {"a parent moved", [&] { group->transform.anchoredPosition.y -= 7; }, {"Picture", "Child"}},
        {"colour", [&] { plain->color = {1, 0, 0, 1}; }, {"Plain"}},
        {"alpha", [&] { plain->SetAlpha(0.5f); }, {"Plain"}},
        {"state tint", [&] { picture->stateTint = {0.5f, 0.5f, 0.5f, 1}; }, {"Picture"}},
        {"group alpha", [&] { group->GetComponent<CanvasGroup>()->alpha = 0.6f; }, {"Picture", "Child"}},
        {"sprite", [&] { picture->sprite = other; }, {"Picture"}},
        {"sprite gone", [&] { picture->sprite = nullptr; }, {"Picture"}},
        {"sliced to simple", [&] { panel->type = Image::Type::Simple; }, {"Panel"}},
        {"border scale", [&] { panel->borderScale = 2; }, {"Panel"}},
        {"preserve aspect", [&] { picture->preserveAspect = true; }, {"Picture"}},
        {"cover", [&] { picture->cover = true; }, {"Picture"}},
        {"mask moved", [&] { view->transform.sizeDelta.x = 200; }, {"Panel"}},
        {"mask off", [&] { view->GetComponent<RectMask>()->SetEnabled(false); }, {"Panel"}},
        {"hidden", [&] { picture->gameObject()->SetActive(false); }, {}},
        {"disabled", [&] { plain->SetEnabled(false); }, {}},
        {"moved to another parent", [&] { plain->gameObject()->SetParent(view); }, {"Plain"}},
    };
    for (const Case& c : cases) {
        SceneManager::Reset();   // a fresh screen for each case
        SetUp();
        FrameBuilder::Build(720, 1280);
        const Listed still = Of(FrameBuilder::Build(720, 1280));
        for (Image* image : images()) EXPECT_TRUE(image->reusedLastDraw()) << c.what << ": unchanged and drawn again";
        c.change();
        const Listed next = Of(FrameBuilder::Build(720, 1280));
        EXPECT_EQ(next, Of(FrameBuilder::BuildFresh(720, 1280))) << c.what;
        EXPECT_NE(next, still) << c.what << ": the change shows nothing";
        for (Image* image : images()) {
            if (!image->isActiveAndEnabled() || !image->gameObject()->activeInHierarchy()) continue;
            const bool redrawn = std::find(c.redrawn.begin(), c.redrawn.end(), image->gameObject()->name) != c.redrawn.end();
            EXPECT_EQ(image->reusedLastDraw(), !redrawn) << c.what << ": " << image->gameObject()->name;
        }
    }
}

// Another output size (a screenshot beside the window) is drawn for its size, then the window's frame
// again for the window's.
TEST_F(FrameBuilderTest, AnotherOutputSizeIsDrawnForItsSize) {
    FrameBuilder::Build(720, 1280);
    const Listed window = Of(FrameBuilder::Build(720, 1280));
    EXPECT_EQ(Of(FrameBuilder::Build(1080, 1920)), Of(FrameBuilder::BuildFresh(1080, 1920)));
    EXPECT_EQ(Of(FrameBuilder::Build(720, 1280)), window);
}

// A kept drawing does not hold the picture it was drawn from: once the image shows another, the old
// picture goes with its last owner, even while the image is not drawn (faded out) to notice.
TEST_F(FrameBuilderTest, AKeptDrawingHoldsNoPicture) {
    std::weak_ptr<Texture> red = picture->sprite->texture();
    FrameBuilder::Build(720, 1280);
    group->GetComponent<CanvasGroup>()->alpha = 0;
    picture->sprite = other;
    FrameBuilder::Build(720, 1280);
    EXPECT_TRUE(red.expired());
}
