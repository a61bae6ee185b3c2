#include "screens/QuitShortcut.h"

#include <optional>

#include "ads/AdSdk.h"
#include "app/UIControl.h"
#include "engine/input/Input.h"
#include "screens/ClassicGame.h"
#include "screens/ScreenRules.h"
#include "screens/UIGuide.h"
#include "screens/UIQuitWindow.h"

void QuitShortcut::Update() {
    // By name, so that the key works as soon as the input layer maps it.
    static const std::optional<engine::KeyChord> kHelp = engine::Input::ParseChord("f1");
    if (kHelp && engine::Input::GetKeyDown(kHelp->key, kHelp->mods)) UIGuide::Open();
    if (engine::Input::GetKeyDown(engine::KeyCode::N, engine::KeyMod::kCtrl)) ClassicGame::NewGame();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Q, engine::KeyMod::kCtrl)) return;
    UIControl* control = ScreenRules::Control();
    if (UIQuitWindow* prompt = control ? control->uiQuitWindow.get() : nullptr; prompt && prompt->IsShow()) return;
    if (AdSdk* ads = ScreenRules::Ads()) ads->ShowQuit();
}
