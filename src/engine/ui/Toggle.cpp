/*
 * Click and both setters meet in Set, which stores the value, shows it on the graphic, turns the
 * group's other toggles off and only then notifies, so the others have already told their
 * listeners when this toggle's listeners run.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGraphic(GameObject* graphic) {
    graphic_ = graphic ? Ref<GameObject>(graphic->SharedFromThis()) : Ref<GameObject>();
    ShowState();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = Ref<ToggleGroup>::FromRaw(group);
    if (group) {
        group->Register(this);
        if (isOn_) group->TurnOthersOff(this, true);
    }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::OnPointerClick(const PointerEventData&) { Click(); }

void Toggle::Click() {
    if (!IsInteractable()) return;
    // The group's rule binds clicks only: SetIsOn(false) can still leave the group with nothing
    // on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    if (on && group_) group_->TurnOthersOff(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState() {
    if (GameObject* g = graphic_.get()) g->SetActive(isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

}  // namespace engine
