/*
 * Looks up the canvas, speaker, navigator and ad manager afresh on each call and keeps no state;
 * sound and video requests do nothing when their target is absent.
 */
#include "screens/ScreenRules.h"

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "base/UIDialog.h"
#include "engine/core/Scene.h"
#include "services/Speaker.h"

int ScreenRules::ActiveDialogCount() {
    engine::GameObject* canvas = engine::SceneManager::FindPath(kCanvasName);
    // Without a canvas the count is 0, so OnlyOneDialogActive answers false.
    if (!canvas) return 0;
    return static_cast<int>(canvas->GetComponentsInChildren<UIDialog>(false).size());
}

bool ScreenRules::OnlyOneDialogActive() { return ActiveDialogCount() == 1; }

void ScreenRules::PlayClick() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(kClickSound);
}

Navigator* ScreenRules::Control() { return Navigator::Current(); }

AdSdk* ScreenRules::Ads() { return AdSdk::Instance(); }

void ScreenRules::SwitchMenuVideo() {
    if (AdSdk* ads = Ads()) ads->ShowSwitchMenuVideo();
}
