#pragma once
// Base of the widgets a player presses: buttons and toggles. It tints its target graphic (the first
// graphic on its object unless set) while pressed or not interactable.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ref.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.75f};

    void SetTargetGraphic(Graphic* graphic);
    Graphic* targetGraphic() const;
    bool isPressed() const { return pressed_; }
    // Takes presses now: enabled, active and interactable.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    // Picks up a change of `interactable` or of the tints; the target is looked up only then.
    void LateUpdate() override;
    void OnDisable() override;

protected:
    void ApplyTint();
    Color WantedTint() const;

private:
    Ref<Graphic> target_;
    bool targetSet_ = false;
    bool pressed_ = false;
    bool applied_ = false;   // `appliedTint_` is what the target was last given
    Color appliedTint_;
};

}  // namespace engine
