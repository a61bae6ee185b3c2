#include "screens/QuitShortcut.h"

#include <optional>

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "screens/ScreenRules.h"
#include "screens/UIGuide.h"

void QuitShortcut::Update() {
    // By name, so that the key works as soon as the input layer maps it.
    static const std::optional<engine::KeyChord> kHelp = engine::Input::ParseChord("f1");
    if (kHelp && engine::Input::GetKeyDown(kHelp->key, kHelp->mods)) UIGuide::Open();
    if (engine::Input::GetKeyDown(engine::KeyCode::N, engine::KeyMod::kCtrl)) if (Navigator* control = ScreenRules::Control()) control->NewClassicGame();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Q, engine::KeyMod::kCtrl)) return;
    Navigator* control = ScreenRules::Control();
    if (UIDialog* prompt = control ? control->Find(Navigator::Screen::QuitWindow) : nullptr; prompt && prompt->IsShow()) return;
    if (engine::Application::QuitGuarded()) return;   // unsaved work asks its own question
    if (AdSdk* ads = ScreenRules::Ads()) ads->ShowQuit();
}
