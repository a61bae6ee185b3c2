#pragma once
// A press held still on the object for `seconds` calls onLongPress and ends the press there, so the
// click it would have been does not follow. A press that moves (a drag) or lets go early stays what it
// was. While a press is held the loop is asked for a frame at its deadline, so an idle window keeps it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class LongPress : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr double kSeconds = 0.6;
    double seconds = kSeconds;
    std::function<void()> onLongPress;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void Update() override;

private:
    bool held_ = false;
    double since_ = 0;
};

}  // namespace engine
