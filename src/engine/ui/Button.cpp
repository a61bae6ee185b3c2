/*
 * Routes pointer clicks and scripted clicks through one interactable check.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
