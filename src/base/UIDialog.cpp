/*
 * Runs a dialog's opening and closing, either as a coroutine over its tweens or at once when no
 * animation is asked for or set. Show and Close store their callback, stop the routine still under
 * way and end in AfterShow or AfterClose. The id of the routine is kept in transition_, which is
 * how a later call finds what to stop.
 */
#include "base/UIDialog.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/core/Log.h"

void UIDialog::Show(bool playAni, UIDialog* last, Callback callback) {
    StopTransition();
    // Activated before the routine starts, because routines run on this object and hiding it
    // cancels them.
    gameObject()->SetActive(true);
    BeforeShow();
    uiLastDialog = engine::Ref<UIDialog>::FromRaw(last);
    cbDialogShow = std::move(callback);
    if (playAni && aniDialog)
        transition_ = StartCoroutine(OpeningRoutine());
    else
        AfterShow();
}

void UIDialog::Close(bool playAni, bool showlast, Callback callback) {
    ShowLast = showlast;
    cbDialogClose = std::move(callback);
    // On a hidden dialog nothing closes: the callback is not called and the previous dialog is not
    // shown.
    if (!gameObject()->activeSelf()) return;
    StopTransition();
    if (playAni && aniDialog)
        transition_ = StartCoroutine(ClosingRoutine());
    else
        AfterClose();
}

void UIDialog::StopTransition() {
    if (transition_) StopCoroutine(transition_);
    transition_ = 0;
}

bool UIDialog::IsShow() const { return gameObject()->activeSelf(); }

engine::Routine UIDialog::OpeningRoutine() {
    float duration = 0;
    // A copy, so the loop stays valid if aniDialog is changed during one of the waits.
    auto tweens = aniDialog ? *aniDialog : std::vector<engine::Ref<engine::Tweener>>{};
    for (auto& tween : tweens) {
        if (tween) {
            tween->SetEnabled(true);
            tween->PlayForward();
            // Tweens of 0.3 s and of 0.2 s after a 0.4 s delay give a wait of 0.6 s.
            duration = std::max(duration, tween->duration + tween->delay);
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Info("OnShow duration = " + engine::FormatFloat(duration));
    co_await engine::Seconds(duration);
    AfterShow();
}

engine::Routine UIDialog::ClosingRoutine() {
    float duration = 0;
    auto tweens = aniDialog ? *aniDialog : std::vector<engine::Ref<engine::Tweener>>{};
    // Last tween first, the reverse of the opening order.
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
        if (*it) {
            (*it)->SetEnabled(true);
            (*it)->PlayBackward();
            duration = std::max(duration, (*it)->duration + (*it)->delay);
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Info("OnClose duration = " + engine::FormatFloat(duration));
    co_await engine::Seconds(duration);
    AfterClose();
}

void UIDialog::AfterShow() {
    auto callback = cbDialogShow;   // the callback may show this dialog again and replace it
    if (callback) callback();
}

void UIDialog::AfterClose() {
    auto callback = cbDialogClose;
    if (callback) callback();
    if (uiLastDialog && ShowLast) {
        UIDialog* last = uiLastDialog.get();
        last->Show(true, last->uiLastDialog.get(), nullptr);
    }
    // Comes last, since after an animated close this hides the object the closing routine itself
    // runs on.
    gameObject()->SetActive(false);
}

void UIDialog::DoClose() {
    if (clickSound) clickSound();
    Close(true, true, nullptr);
}

void UIDialog::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) DoClose();
}
