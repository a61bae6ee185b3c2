#pragma once
// Makes its toggles behave as one choice: turning one on turns the others off (notifying them the same
// way the first was set). Unless switching off is allowed, clicking the chosen toggle keeps it on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The first toggle that is on, or null.
    Toggle* ActiveToggle() const;
    std::vector<Toggle*> toggles() const;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void TurnOthersOff(Toggle* chosen, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
