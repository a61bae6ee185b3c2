#pragma once
// Terse construction of widget trees from code:
//     auto* ok = ui::MakeButton(panel, "Ok", SpriteCache::Get("UI/btn_green"), ui::Box::Bottom(0, 60, 240, 90), "OK");
//     ok->onClick.AddListener([] { ... });
// Every function makes a new object under `parent` (a root of the active scene when null) and returns
// the widget it put there; the object is `widget->gameObject()`.
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The builders' defaults, named so that callers can refer to them.
struct Widgets {
    static constexpr float kTextSize = 32.f;
    static constexpr float kButtonLabelSize = 34.f;
    static constexpr float kButtonLabelInset = 8.f;
    static constexpr Color kLabelColor = Color::White();
};

namespace ui {

// A rectangle inside the parent: anchors, the pivot's offset from them and the size (design units).
struct Box {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // Centred on the parent's centre, offset by (x, y).
    static Box Center(float x, float y, float w, float h) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h}}; }
    // From the middle of the parent's top edge (y is usually negative) or bottom edge.
    static Box Top(float x, float y, float w, float h) { return {{0.5f, 1}, {0.5f, 1}, {x, y}, {w, h}}; }
    static Box Bottom(float x, float y, float w, float h) { return {{0.5f, 0}, {0.5f, 0}, {x, y}, {w, h}}; }
    // The whole parent, less `inset` on every side.
    static Box Fill(float inset = 0) { return {{0, 0}, {1, 1}, {}, {-2 * inset, -2 * inset}}; }
    void ApplyTo(Transform& t) const;
};

GameObject* MakeObject(GameObject* parent, std::string name, const Box& box = Box::Fill());
// A plain rectangle of the colour when `sprite` is null.
Image* MakeImage(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box,
                 Color color = Color::White());
// A sliced image: the sprite's border keeps its size.
Image* MakePanel(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box,
                 Color color = Color::White());
Text* MakeText(GameObject* parent, std::string name, std::string text, const Box& box,
               float fontSize = Widgets::kTextSize, Color color = Widgets::kLabelColor,
               HorizontalAlign alignment = HorizontalAlign::Center);
// A sliced image that is the button, with an optional bold label in a child named "Text".
Button* MakeButton(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box,
                   std::string label = {}, float fontSize = Widgets::kButtonLabelSize);
// The off picture as background and the on picture (the toggle's graphic, child "Checkmark") over it.
Toggle* MakeToggle(GameObject* parent, std::string name, const Box& box, std::shared_ptr<Sprite> offSprite,
                   std::shared_ptr<Sprite> onSprite, bool isOn = false);

struct ScrollView {
    ScrollRect* scroll = nullptr;   // on the scroll view's object, which is also its viewport
    GameObject* content = nullptr;  // child "Content", anchored at the top, as wide as the view
};
// A clipped scroll view; its transparent image catches drags in the gaps between items.
ScrollView MakeScrollView(GameObject* parent, std::string name, const Box& box, bool horizontal, bool vertical);

}  // namespace ui
}  // namespace engine
