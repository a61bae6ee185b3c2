/*
 * Builds the widgets scene from top to bottom: one canvas object, then a Build function for each
 * band of the screen, which hangs its objects under that canvas. Frames and buttons get their
 * pictures through Art, which asks the sprite cache first and otherwise draws a rounded rectangle
 * and registers it for later calls. The listeners hold what they need themselves, by Ref and
 * shared pointer, because they run after the building functions have returned.
 */
#include "engine/ui/DemoWidgets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/layout/GridLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
constexpr Color kBackground = Color::Rgb255(22, 58, 52);
constexpr Color kHeader = Color::Rgb255(14, 40, 36);
constexpr Color kInk = Color::Rgb255(40, 44, 52);
constexpr Color kSoftWhite = Color::Rgb255(236, 242, 238);
constexpr Color kAccent = Color::Rgb255(255, 209, 102);
// Numbered from 1 on screen, so the last cell reads 30.
constexpr int kGridItems = 30;
constexpr float kMargin = 40;

// Rounded rectangle with a darker rim, antialiased; the fallback when the interface art is missing.
std::shared_ptr<Sprite> RoundedSprite(const std::string& name, int w, int h, int radius, Color fill, Color rim, int rimWidth) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Signed distance to the rounded outline, positive inside.
            float qx = std::fabs(x + 0.5f - w * 0.5f) - (w * 0.5f - radius);
            // Taken at pixel centres, hence the 0.5, and folded by fabs so that one quarter stands
            // for all four. For w = 120 and radius 28, x = 0 gives 59.5 - 32 = 27.5.
            float qy = std::fabs(y + 0.5f - h * 0.5f) - (h * 0.5f - radius);
            // Round distance where both values are positive, otherwise the distance to the nearest
            // straight edge. The leftmost pixel halfway down has qx 27.5 and qy -31.5, so outside
            // is 27.5 + 0 - 28 = -0.5.
            float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
            float inside = -outside;
            // That pixel lies 0.5 inside and gets half coverage, which smooths the edge; from one
            // pixel inward coverage is full.
            float coverage = std::clamp(inside, 0.f, 1.f);
            // Rim and fill blend over one pixel: with rimWidth 6, a depth of 5.5 is all rim, 6 is
            // half and 6.5 is all fill.
            float rimMix = std::clamp(rimWidth - inside + 0.5f, 0.f, 1.f);
            Color c{fill.r + (rim.r - fill.r) * rimMix, fill.g + (rim.g - fill.g) * rimMix,
                    fill.b + (rim.b - fill.b) * rimMix, fill.a * coverage};
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
            // The pitch counts bytes and may include padding, so rows are stepped by pitch / 4
            // pixels and not by w.
            pixels[y * (s->pitch / 4) + x] = byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    // The slice border takes in the whole curve and the rim, so stretching the middle leaves them
    // undistorted. Radius 28 and rim 6 give 34, which leaves 52 of 120 pixels to stretch.
    float border = static_cast<float>(radius + rimWidth);
    return Sprite::Create(Texture::FromSurface(s, name), name, {border, border, border, border});
}

// The shipped picture, or a drawn stand-in registered under the same path.
std::shared_ptr<Sprite> Art(const std::string& path, Color fill, Color rim, int w = 120, int h = 120, int radius = 28) {
    if (auto sprite = SpriteCache::TryGet(path)) return sprite;
    // Only a missing path that begins with UI/ is worth a log line; the Demo/ pictures are meant
    // to be drawn here.
    if (path.rfind("UI/", 0) == 0) Log::Info("WidgetsDemo: no " + path + ", drawing a stand-in");
    auto sprite = RoundedSprite(path, w, h, radius, fill, rim, 6);
    // The first call for a path settles its size, radius and colours for whoever asks for that
    // path later.
    SpriteCache::Register(path, sprite);
    return sprite;
}

void BuildHeader(GameObject* canvas) {
    Image* bar = ui::MakeImage(canvas, "Header", nullptr, {{0, 1}, {1, 1}, {0, 0}, {0, 120}, {0.5f, 1}}, kHeader);
    Text* title = ui::MakeText(bar->gameObject(), "Title", "Widgets", ui::Box::Fill(), 52, kSoftWhite);
    title->bold = true;
    title->shadow = true;
}

// Four pictures with centres 160 apart, from -240 to 240: one plain, one turned, one enlarged, and
// one turned, shrunk and faded.
void BuildPictures(GameObject* canvas) {
    GameObject* row = ui::MakeObject(canvas, "Pictures", ui::Box::Top(0, -225, 640, 150));
    auto faces = SpriteCache::GetSet("mj01");   // logs once when the tile art is missing
    const float angles[4] = {0, 12, 0, -8};
    const float scales[4] = {1, 1, 1.15f, 0.9f};
    const float alphas[4] = {1, 1, 1, 0.45f};
    for (int i = 0; i < 4; ++i) {
        // Steps by three to vary the faces: 0, 3, 6, 9 in a large set, 0, 3, 1, 4 in a set of
        // five. The test on i comes first, so an empty set never reaches the modulo.
        std::shared_ptr<Sprite> sprite = i < static_cast<int>(faces.size()) ? faces[i * 3 % faces.size()] : nullptr;
        // A picture keeps its own colours under white; a plain rectangle gets a different tint for
        // each i, from (80, 160, 200) to (200, 160, 110).
        Color tint = sprite ? Color::White() : Color::Rgb255(80 + 40 * i, 160, 200 - 30 * i);
        Image* image = ui::MakeImage(row, "Picture" + std::to_string(i), sprite, ui::Box::Center(-240 + 160.f * i, 0, 96, 128), tint);
        image->preserveAspect = true;
        image->transform().localEulerAngles.z = angles[i];
        image->transform().localScale = {scales[i], scales[i], 1};
        image->SetAlpha(alphas[i]);
    }
}

// The three texts are 540 wide in a panel of 640, so they share side margins of 50 and their
// alignments can be compared.
void BuildPanel(GameObject* canvas) {
    auto panelSprite = Art("UI/dialog_frame", Color::Rgb255(252, 246, 230), Color::Rgb255(196, 130, 70), 160, 160, 40);
    Image* panel = ui::MakePanel(canvas, "Panel", panelSprite, ui::Box::Top(0, -470, 640, 280));
    GameObject* p = panel->gameObject();
    Text* heading = ui::MakeText(p, "Heading", "A nine-slice panel", ui::Box::Top(0, -50, 540, 44), 32, kInk,
                                 HorizontalAlign::Left);
    heading->bold = true;
    Text* body = ui::MakeText(p, "Body",
                              "Long texts wrap within the width of their rectangle; a line break starts a new line.\n"
                              "The corners keep their size however far the panel stretches.",
                              ui::Box::Center(0, -12, 540, 140), 24, kInk, HorizontalAlign::Left);
    body->verticalAlignment = VerticalAlign::Top;
    Text* note = ui::MakeText(p, "Note", "right aligned", ui::Box::Bottom(0, 44, 540, 30), 20,
                              Color::Rgb255(120, 110, 90), HorizontalAlign::Right);
    note->verticalAlignment = VerticalAlign::Bottom;
}

void BuildButtons(GameObject* canvas) {
    GameObject* row = ui::MakeObject(canvas, "Buttons", ui::Box::Top(0, -680, 640, 100));
    auto green = Art("UI/btn_green", Color::Rgb255(76, 175, 80), Color::Rgb255(46, 125, 50), 120, 120, 36);
    auto blue = Art("UI/btn_blue", Color::Rgb255(30, 136, 229), Color::Rgb255(21, 101, 192), 120, 120, 36);
    auto grey = Art("UI/btn_grey", Color::Rgb255(141, 153, 166), Color::Rgb255(100, 110, 122), 120, 120, 36);
    Text* counter = ui::MakeText(canvas, "Counter", "Clicks: 0", ui::Box::Top(0, -760, 640, 40), 26, kAccent);
    // Shared by the three listeners, which keep the number alive once this function has returned.
    auto clicks = std::make_shared<int>(0);
    Ref<Text> counterRef = counter->RefAs<Text>();
    // Makes one listener per button. `which` is kept as a bare pointer, so pass string literals,
    // not the buffer of a temporary string.
    auto count = [clicks, counterRef](const char* which) {
        return [clicks, counterRef, which] {
            if (Text* t = counterRef.get()) t->text = "Clicks: " + std::to_string(++*clicks) + " (" + which + ")";
        };
    };
    ui::MakeButton(row, "Green", green, ui::Box::Center(-215, 0, 200, 88), "Green")->onClick.AddListener(count("green"));
    ui::MakeButton(row, "Blue", blue, ui::Box::Center(0, 0, 200, 88), "Blue")->onClick.AddListener(count("blue"));
    Button* off = ui::MakeButton(row, "Disabled", grey, ui::Box::Center(215, 0, 200, 88), "Off");
    off->interactable = false;
    // Attached to show that it stays silent: Click returns before onClick while interactable is
    // false, so the counter does not move.
    off->onClick.AddListener(count("disabled"));
}

void BuildToggle(GameObject* canvas) {
    GameObject* row = ui::MakeObject(canvas, "ToggleRow", ui::Box::Top(0, -835, 640, 80));
    auto offArt = SpriteCache::TryGet("UI/toggle_off");
    auto onArt = SpriteCache::TryGet("UI/toggle_on");
    // Both pictures are replaced even if just one is missing, so the two states match in style.
    // The drawn pair has its own Demo/ names and leaves the UI/ paths alone.
    if (!offArt || !onArt) {
        offArt = Art("Demo/toggle_off", Color::Rgb255(120, 130, 140), Color::Rgb255(90, 98, 106), 160, 80, 40);
        onArt = Art("Demo/toggle_on", Color::Rgb255(76, 175, 80), Color::Rgb255(46, 125, 50), 160, 80, 40);
    }
    Toggle* toggle = ui::MakeToggle(row, "Sound", ui::Box::Center(-230, 0, 120, 60), offArt, onArt, true);
    // The listener only reports changes, so this first text has to agree with the `true` passed to
    // MakeToggle.
    Text* label = ui::MakeText(row, "Label", "Sound: on", ui::Box::Center(60, 0, 440, 60), 30, kSoftWhite,
                               HorizontalAlign::Left);
    Ref<Text> labelRef = label->RefAs<Text>();
    toggle->onValueChanged.AddListener([labelRef](bool on) {
        if (Text* t = labelRef.get()) t->text = on ? "Sound: on" : "Sound: off";
    });
}

void BuildScrollView(GameObject* canvas) {
    auto frameSprite = Art("UI/panel_dark", Color::Rgb255(18, 44, 40), Color::Rgb255(60, 110, 96));
    // The anchors span the canvas width, so a width of -80 leaves a margin of 40 on either side.
    Image* frame = ui::MakePanel(canvas, "ScrollFrame", frameSprite, {{0, 0}, {1, 0}, {0, kMargin}, {-2 * kMargin, 370}, {0.5f, 0}});
    ui::ScrollView view = ui::MakeScrollView(frame->gameObject(), "Scroll", ui::Box::Fill(14), false, true);
    auto* grid = view.content->AddComponent<GridLayout>();
    grid->cellSize = {130, 130};
    grid->spacing = {14, 14};
    grid->padding = {10, 10, 12, 12};
    grid->fitHeight = true;
    auto cell = Art("Demo/cell", Color::Rgb255(250, 246, 236), Color::Rgb255(214, 196, 160), 120, 120, 24);
    for (int i = 0; i < kGridItems; ++i) {
        Button* item = ui::MakeButton(view.content, "Item" + std::to_string(i + 1), cell, ui::Box::Center(0, 0, 130, 130));
        Text* number = ui::MakeText(item->gameObject(), "Number", std::to_string(i + 1), ui::Box::Fill(), 40, kInk);
        number->bold = true;
    }
    // Comes after the loop so that the layout takes in all the items at once.
    grid->Rebuild();
}
}  // namespace

void DemoWidgets::Build() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.sizeDelta = {Canvas::kWidth, Canvas::kHeight};
    // Made before the other children, because siblings are drawn in order and this one has to lie
    // behind them.
    ui::MakeImage(canvas, "Background", nullptr, ui::Box::Fill(), kBackground);
    BuildHeader(canvas);
    BuildPictures(canvas);
    BuildPanel(canvas);
    BuildButtons(canvas);
    BuildToggle(canvas);
    BuildScrollView(canvas);
}

void RegisterWidgetsDemo() { SceneManager::Register(DemoWidgets::kSceneName, {DemoWidgets::Build, {}}); }

}  // namespace engine
