/*
 * Holds a list of refs that toggles enter and leave through their own SetGroup and OnDestroy;
 * readers skip refs that are null, and Unregister drops those along with the leaving toggle.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (Toggle* toggle = t.get()) out.push_back(toggle);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::Register(Toggle* toggle) {
    for (auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.push_back(Ref<Toggle>::FromRaw(toggle));
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::TurnOthersOff(Toggle* chosen, bool notify) {
    // toggles() returns a new vector, so a listener that joins or leaves the group does not
    // disturb this loop.
    for (Toggle* t : toggles())
        if (t != chosen && t->isOn()) t->Set(false, notify);
}

}  // namespace engine
