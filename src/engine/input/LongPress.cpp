#include "engine/input/LongPress.h"

#include "engine/input/EventSystem.h"

namespace engine {

void LongPress::OnPointerDown(const PointerEventData&) {
    if (hold_) StopCoroutine(hold_);
    hold_ = StartCoroutine(Hold());
}

void LongPress::OnPointerUp(const PointerEventData&) {
    if (hold_) StopCoroutine(hold_);
    hold_ = 0;
}

Routine LongPress::Hold() {
    co_await Seconds{seconds};
    hold_ = 0;
    // Moved past a click's reach meanwhile (a drag), or let go: it stays what it was.
    if (!EventSystem::isClickPending()) co_return;
    EventSystem::CancelPointer();   // the press ends here: no click after it
    if (onLongPress) onLongPress();
}

}  // namespace engine
