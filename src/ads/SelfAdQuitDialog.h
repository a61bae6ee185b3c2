#pragma once
// The exit dialog with a promotion, opened by the ad manager's exit flow instead of the plain quit
// dialog. Placed inactive under the canvas by the main scene. Its content stays hidden until the
// promotion picture has loaded. Exit closes it and sends the app to the background (the game keeps
// running there); the close button and the back key (on every platform) close it without leaving.
#include <optional>

#include "ads/SelfAdUnit.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SelfAdQuitDialog : public UIDialog {
public:
    engine::Ref<engine::Image> uiAdImage;
    engine::Ref<engine::Button> uiCloseBtn;
    engine::Ref<engine::Button> uiExitBtn;
    engine::Ref<engine::GameObject> uiChild;
    Callback closeCb;
    std::optional<SelfAdUnit> adUnit;

    static void RegisterTemplate();

    void SetAd(const std::optional<SelfAdUnit>& unit);
    void OnAdClick();
    void ShowQuitDialog(Callback cb);
    void OnExitBtn();
    void onCancelBtn();
    void DoClose() override { onCancelBtn(); }

private:
    static void Layout(SelfAdQuitDialog& dialog);
    engine::Routine Opening();
    engine::RoutineId opening_ = 0;
};
