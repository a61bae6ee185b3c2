/*
 * Writes the tint for the present state into the target graphic: at once on press, release or a
 * new target, otherwise from LateUpdate when the wanted tint differs from the one last applied.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Done while the old target can still be found, or it would keep its tint.
    if (Graphic* old = targetGraphic()) old->stateTint = Color::White();
    applied_ = false;
    target_ = Ref<Graphic>::FromRaw(graphic);
    // From here on a null target means none, without falling back to the object's own graphic.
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
    applied_ = false;
    if (Graphic* g = targetGraphic()) g->stateTint = Color::White();
}

Color Selectable::WantedTint() const {
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : Color::White();
}

void Selectable::LateUpdate() {
    if (applied_ && WantedTint() == appliedTint_) return;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    // Without a graphic this stays false, so LateUpdate keeps trying until one appears.
    applied_ = g != nullptr;
    if (!g) return;
    appliedTint_ = WantedTint();
    g->stateTint = appliedTint_;
}

}  // namespace engine
