/*
 * Turns the pressed flag and interactable into the stateTint of one graphic, at once on pointer
 * events and again in each LateUpdate, so a plain write to interactable shows without a setter.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic()) old->stateTint = Color::White();
    target_ = Ref<Graphic>::FromRaw(graphic);
    // From here on a null target means no tint at all, not the first graphic on the object.
    targetSet_ = true;
    ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
    if (targetSet_) return target_.get();
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic()) g->stateTint = Color::White();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (!interactable)
        g->stateTint = disabledTint;
    else if (pressed_)
        g->stateTint = pressedTint;
    else
        g->stateTint = Color::White();
}

}  // namespace engine
