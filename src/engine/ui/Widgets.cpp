/*
 * Builds widgets in layers: MakeObject creates and places an object, MakeImage and MakeText put a
 * graphic on it, and the button, toggle and scroll view builders add their behaviour to an image's
 * object.
 */
#include "engine/ui/Widgets.h"

namespace engine::ui {

void Box::ApplyTo(Transform& t) const {
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.pivot = pivot;
    t.anchoredPosition = {position.x, position.y, 0};
    // The size is added to the span between the anchors: Box::Fill(8) gives -16, so in a parent
    // 240 wide the object is 224 wide, while with equal anchors it is the size itself.
    t.sizeDelta = size;
}

GameObject* MakeObject(GameObject* parent, std::string name, const Box& box) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    box.ApplyTo(o->transform);
    return o;
}

Image* MakeImage(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box, Color color) {
    auto* image = MakeObject(parent, std::move(name), box)->AddComponent<Image>(std::move(sprite));
    image->color = color;
    return image;
}

Image* MakePanel(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box, Color color) {
    Image* image = MakeImage(parent, std::move(name), std::move(sprite), box, color);
    image->type = Image::Type::Sliced;
    return image;
}

Text* MakeText(GameObject* parent, std::string name, std::string text, const Box& box, float fontSize, Color color,
               HorizontalAlign alignment) {
    auto* label = MakeObject(parent, std::move(name), box)->AddComponent<Text>(std::move(text), fontSize);
    label->color = color;
    label->alignment = alignment;
    return label;
}

Button* MakeButton(GameObject* parent, std::string name, std::shared_ptr<Sprite> sprite, const Box& box,
                   std::string label, float fontSize) {
    Image* image = MakePanel(parent, std::move(name), std::move(sprite), box);
    GameObject* o = image->gameObject();
    if (!label.empty()) {
        Text* text = MakeText(o, "Text", std::move(label), Box::Fill(Widgets::kButtonLabelInset), fontSize, Widgets::kLabelColor);
        text->bold = true;
        text->shadow = true;
        text->wrap = false;
    }
    // The button shares the image's object, so the image is the graphic it tints as long as no
    // target is set.
    return o->AddComponent<Button>();
}

Toggle* MakeToggle(GameObject* parent, std::string name, const Box& box, std::shared_ptr<Sprite> offSprite,
                   std::shared_ptr<Sprite> onSprite, bool isOn) {
    Image* background = MakeImage(parent, std::move(name), std::move(offSprite), box);
    GameObject* o = background->gameObject();
    Image* check = MakeImage(o, "Checkmark", std::move(onSprite), Box::Fill());
    // Presses must land on the background, whose object has the toggle.
    check->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(isOn);
    // This call hides the check mark of a toggle that starts off: the call before it returns early
    // then, as the value is false already.
    toggle->SetGraphic(check->gameObject());
    return toggle;
}

ScrollView MakeScrollView(GameObject* parent, std::string name, const Box& box, bool horizontal, bool vertical) {
    Image* catcher = MakeImage(parent, std::move(name), nullptr, box, Color::Clear());
    GameObject* o = catcher->gameObject();
    // Stretched across the view's top edge with a height of 0, which the caller has to set; the
    // pivot on the top edge makes it grow downwards.
    GameObject* content = MakeObject(o, "Content", {{0, 1}, {1, 1}, {}, {0, 0}, {0.5f, 1}});
    ScrollView view;
    view.scroll = o->AddComponent<ScrollRect>();
    view.scroll->horizontal = horizontal;
    view.scroll->vertical = vertical;
    view.scroll->SetContent(content);
    view.content = content;
    return view;
}

}  // namespace engine::ui
