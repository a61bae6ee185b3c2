/*
 * Polls for the long press: the press sets a deadline and asks for a frame then, and Update either
 * drops it, when no click is pending any more, or fires once.
 */
#include "engine/ui/LongPress.h"

#include "engine/Application.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"

namespace engine {

void LongPress::OnPointerDown(const PointerEventData&) {
    held_ = true;
    since_ = Time::time();
    Application::RequestFrameBy(since_ + seconds);
}

void LongPress::OnPointerUp(const PointerEventData&) { held_ = false; }

void LongPress::Update() {
    if (!held_) return;
    if (!EventSystem::isClickPending()) {
        held_ = false;
        return;
    }
    // The tolerance lets a frame that falls short of the deadline by rounding still fire.
    if (Time::time() + 1e-9 < since_ + seconds) {
        Application::RequestFrameBy(since_ + seconds);
        return;
    }
    held_ = false;
    EventSystem::CancelPointer();   // the press ends here: no click after it
    if (onLongPress) onLongPress();
}

}  // namespace engine
