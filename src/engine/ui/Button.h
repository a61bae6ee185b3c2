#pragma once
// A pressable button: a click (a press released without travelling, or a scripted tap) calls the
// onClick listeners, unless the button is not interactable, disabled or inactive.
// `onClick.RemoveAllListeners()` followed by `AddListener` replaces what a click does.
#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // Clicks from code, with the same checks as a real click.
    void Click();
};

}  // namespace engine
