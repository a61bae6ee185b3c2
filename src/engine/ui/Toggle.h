#pragma once
// An on/off switch. A click flips it (a toggle of a group that forbids switching off stays on).
// onValueChanged fires once for each real change made by a click or SetIsOn; setting the value it
// already has fires nothing, and SetIsOnWithoutNotify never fires. The graphic object (a check mark, an
// "on" picture) is active exactly while the toggle is on.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void SetGraphic(GameObject* graphic);
    GameObject* graphic() const { return graphic_.get(); }
    // Joins a group (null: leaves it). Joining while on turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void OnPointerClick(const PointerEventData& data) override;
    void Click();
    void Awake() override { ShowState(); }
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = false;
    Ref<GameObject> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
