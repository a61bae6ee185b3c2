/*
 * Starts a classic game from whichever dialog is up. NewGame finds the top dialog and either
 * redeals the board in place or hands over to DealLast, which closes the open dialogs, sets where
 * the chooser leads back to, and shows the game with the chosen layout.
 */
#include "screens/ClassicGame.h"

#include "app/UIControl.h"
#include "board/UIGame.h"
#include "engine/core/Log.h"
#include "layoutfiles/ClassicLayouts.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/UIHome.h"
#include "screens/UIMyLayouts.h"

bool ClassicGame::DealLast(UIDialog* from) {
    UIControl* control = ScreenRules::Control();
    if (!control || !control->uigame || !control->uiMyLayouts) return false;
    std::optional<LayoutLibrary::Entry> layout = ClassicLayouts::Last();
    if (!layout) {
        engine::Log::Error("ClassicGame: no classic layout can be dealt");
        return false;
    }
    // Done before the layout is moved into the control below, while its key is still there to
    // read.
    ClassicLayouts::Remember(layout->key);
    engine::Ref<UIDialog> back = engine::Ref<UIDialog>::FromRaw(from);
    if (engine::GameObject* root = control->canvas.get())
        for (UIDialog* dialog : root->GetComponentsInChildren<UIDialog>(false)) dialog->Close(false, false, nullptr);
    // Back from the board leads to the chooser, and from there where the player was.
    UIMyLayouts* chooser = control->uiMyLayouts.get();
    // The chooser and the board are not taken as places to return to: the chooser would lead back
    // to itself, or to the board just left. Its earlier target then stays.
    if (back && back.get() != chooser && back.get() != control->uigame.get()) chooser->uiLastDialog = back;
    if (!chooser->uiLastDialog) chooser->uiLastDialog = engine::Ref<UIDialog>::FromRaw(control->uihome.get());
    control->mPresentLayout = std::move(*layout);
    control->ShowGame(true, chooser, nullptr);
    return true;
}

bool ClassicGame::NewGame() {
    if (platform::Device::Current().IsPhone() || !ScreenRules::OnlyOneDialogActive()) return false;
    UIControl* control = ScreenRules::Control();
    engine::GameObject* root = control ? control->canvas.get() : nullptr;
    if (!root) return false;
    UIDialog* up = nullptr;
    // The last dialog found is taken as the top one.
    for (UIDialog* dialog : root->GetComponentsInChildren<UIDialog>(false)) up = dialog;
    if (!up) return false;
    UIGame* game = control->uigame.get();
    if (up != game) return DealLast(up);
    if (!game->TakesTileTaps()) return false;
    engine::Log::Info("ClassicGame: a new deal of the board's layout");
    engine::Ref<UIGame> ref = game->RefAs<UIGame>();
    // The callback holds a Ref, not the raw pointer, because the game screen may be gone by the
    // time the board is hidden.
    game->HideBoard([ref] {
        if (UIGame* g = ref.get()) g->StartNewGame();
    });
    return true;
}
