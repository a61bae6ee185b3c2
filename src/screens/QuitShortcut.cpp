#include "screens/QuitShortcut.h"

#include "ads/AdSdk.h"
#include "app/UIControl.h"
#include "engine/input/Input.h"
#include "screens/ScreenRules.h"
#include "screens/UIQuitWindow.h"

void QuitShortcut::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Q, engine::KeyMod::kCtrl)) return;
    UIControl* control = ScreenRules::Control();
    if (UIQuitWindow* prompt = control ? control->uiQuitWindow.get() : nullptr; prompt && prompt->IsShow()) return;
    if (AdSdk* ads = ScreenRules::Ads()) ads->ShowQuit();
}
