#pragma once
// A press held still on the object for `seconds` calls onLongPress and ends the press there, so the
// click it would have been does not follow. A press that moves (a drag) or lets go early stays what it
// was. The wait is a routine of seconds, so an idle loop wakes for it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class LongPress : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float kSeconds = 0.6f;
    float seconds = kSeconds;
    std::function<void()> onLongPress;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    Routine Hold();
    RoutineId hold_ = 0;
};

}  // namespace engine
