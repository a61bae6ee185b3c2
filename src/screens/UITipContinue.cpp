/*
 * Builds a two-button prompt and hands the player's answer to one of two callbacks. Offer stores
 * the callbacks, clears answered_ and opens the dialog; the buttons and the keys read in Update
 * end in Answer, which lets one answer through and gives its callback to Close. TopDialog tells
 * whether the keys belong to this prompt or to a dialog above it.
 */
#include "screens/UITipContinue.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

namespace {
using S = ScreenStyle;
constexpr float kPanelWidth = 600.f;
constexpr float kPanelHeight = 520.f;
constexpr const char* kMessage = trNoop("You left a game unfinished:");
}  // namespace

void UITipContinue::Layout(UITipContinue& dialog) {
    auto popup = S::MakePopup(dialog.gameObject(), tr("Continue?"), tr(kMessage), kPanelWidth, kPanelHeight);
    dialog.mMessage = popup.message->RefAs<engine::Text>();
    auto [go, fresh] = S::PopupButtons(popup.panel, "green", trNoop("Continue"), "blue", trNoop("New game"));
    go->gameObject()->name = "Continue";
    fresh->gameObject()->name = "NewGame";
    // The listeners keep a Ref and look it up at each click, so a click that comes after the
    // dialog has gone does nothing.
    auto self = dialog.RefAs<UITipContinue>();
    go->onClick.AddListener([self] {
        if (UITipContinue* d = self.get()) d->Continue();
    });
    fresh->onClick.AddListener([self] {
        if (UITipContinue* d = self.get()) d->NewGame();
    });
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(popup.panel)};
}

UITipContinue* UITipContinue::Find() {
    engine::GameObject* canvas = engine::SceneManager::FindPath(ScreenRules::kCanvasName);
    return canvas ? canvas->GetComponentInChildren<UITipContinue>(true) : nullptr;
}

UIDialog* UITipContinue::TopDialog() {
    engine::GameObject* canvas = engine::SceneManager::FindPath(ScreenRules::kCanvasName);
    if (!canvas) return nullptr;
    UIDialog* top = nullptr;
    for (UIDialog* dialog : canvas->GetComponentsInChildren<UIDialog>(false)) top = dialog;
    return top;
}

void UITipContinue::Offer(const std::string& levelName, std::function<void()> onContinue, std::function<void()> onNewGame) {
    // The text is built from kMessage each time, so a second offer replaces the earlier level name
    // instead of adding to it.
    S::SetText(mMessage, tr(kMessage) + "\n" + levelName);
    onContinue_ = std::move(onContinue);
    onNewGame_ = std::move(onNewGame);
    // Cleared before Show: while it is set, Answer ignores the buttons and Update the keys.
    answered_ = false;
    Show(true, nullptr, nullptr);
}

// In a window the kept board is wanted at once: the prompt goes without its closing animation.
void UITipContinue::Continue() { Answer(onContinue_, platform::Device::Current().IsPhone()); }

void UITipContinue::NewGame() { Answer(onNewGame_, true); }

// The callback comes by value, so moving it into Close leaves the member whole.
void UITipContinue::Answer(std::function<void()> callback, bool animated) {
    if (answered_) return;
    answered_ = true;
    ScreenRules::PlayClick();
    Close(animated, false, std::move(callback));
}

void UITipContinue::Update() {
    UIDialog::Update();
    using engine::Input;
    using engine::KeyCode;
    if (!IsShow() || answered_ || TopDialog() != this) return;
    if (Input::GetKeyDown(KeyCode::Return, engine::KeyMod::kNone) || Input::GetKeyDown(KeyCode::Space, engine::KeyMod::kNone))
        Continue();
}
