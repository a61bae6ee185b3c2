#include "app/UIDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/KeyFocus.h"
#include "engine/layout/Placement.h"
#include "platform/Device.h"

void UIDialog::Show(bool playAni, UIDialog* last, Callback callback) {
    StopTransition();
    closing_ = false;
    DropFocus();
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
    if (!gameObject()->activeSelf()) return;
    closing_ = true;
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
    auto tweens = aniDialog ? *aniDialog : std::vector<engine::Ref<engine::Tweener>>{};
    for (auto& tween : tweens) {
        if (tween) {
            tween->SetEnabled(true);
            tween->PlayForward();
            duration = std::max(duration, tween->duration + tween->delay);
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Info("OnShow duration = " + engine::FormatFloat(duration));
    // The wait starts once the last tween has been started, so the longest one decides: 0.3 s
    // without delay and 0.2 s after a 0.2 s delay give 0.4 s.
    co_await engine::Seconds(duration);
    AfterShow();
}

engine::Routine UIDialog::ClosingRoutine() {
    float duration = 0;
    auto tweens = aniDialog ? *aniDialog : std::vector<engine::Ref<engine::Tweener>>{};
    // Closing runs through the list from its end, so the tween that opened last is the first to go
    // back.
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
    DropFocus();
    auto callback = cbDialogClose;
    if (callback) callback();
    if (uiLastDialog && ShowLast) {
        UIDialog* last = uiLastDialog.get();
        last->Show(true, last->uiLastDialog.get(), nullptr);
    }
    gameObject()->SetActive(false);
}

void UIDialog::DoClose() {
    if (clickSound) clickSound();
    Close(true, true, nullptr);
}

void UIDialog::SetKeyButtons(engine::Selectable* enter, engine::Selectable* escape) {
    defaultButton = engine::Ref<engine::Selectable>::FromRaw(enter);
    cancelButton = engine::Ref<engine::Selectable>::FromRaw(escape);
}

UIDialog* UIDialog::TopDialog() const {
    engine::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    UIDialog* top = nullptr;
    for (UIDialog* dialog : root->GetComponentsInChildren<UIDialog>(false)) top = dialog;
    return top;
}

engine::Selectable* UIDialog::Focused() const { return focused_.get(); }

void UIDialog::DropFocus() {
    focused_ = {};
    engine::KeyFocus::Mark(gameObject(), nullptr);
}

void UIDialog::Update() {
    using engine::Input;
    using engine::KeyCode;
    const bool desktop = !platform::Device::Current().IsPhone();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        engine::Selectable* cancel = cancelButton.get();
        if (desktop && cancel && cancel->IsInteractable() && !closing_ && TopDialog() == this)
            engine::KeyFocus::Press(*cancel);
        else
            DoClose();
        return;
    }
    if (desktop && keyFocus && !closing_ && IsShow() && TopDialog() == this) AnswerKeys();
}

void UIDialog::AnswerKeys() {
    using engine::Input;
    using engine::KeyCode;
    using engine::KeyMod::kNone;
    for (auto& [key, button] : keyButtons)
        if (Input::GetKeyDown(key, kNone) && button && button->IsInteractable()) {
            engine::KeyFocus::Press(*button);
            return;
        }
    if (Input::GetKeyDown(KeyCode::Return, kNone)) {
        engine::Selectable* target = focused_ && focused_->IsInteractable() ? focused_.get() : nullptr;
        if (!target && defaultButton && defaultButton->IsInteractable()) target = defaultButton.get();
        if (!target) {
            const auto reachable = engine::KeyFocus::Reachable(gameObject());
            if (reachable.size() == 1) target = reachable.front();
        }
        if (target) engine::KeyFocus::Press(*target);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab, kNone)) return MoveFocus(0, 0, 1);
    if (Input::GetKeyDown(KeyCode::Tab, engine::KeyMod::kShift)) return MoveFocus(0, 0, -1);
    if (Input::GetKeyDown(KeyCode::Left, kNone)) return MoveFocus(-1, 0, 0);
    if (Input::GetKeyDown(KeyCode::Right, kNone)) return MoveFocus(1, 0, 0);
    if (Input::GetKeyDown(KeyCode::Up, kNone)) return MoveFocus(0, 1, 0);
    if (Input::GetKeyDown(KeyCode::Down, kNone)) return MoveFocus(0, -1, 0);
}

namespace {
constexpr int kMaxFocusNotches = 4;
constexpr float kSameColumn = 200.f;   // units across: a row below or above, not one of the next page
}

void UIDialog::MoveFocus(int dx, int dy, int tab) {
    auto reachable = engine::KeyFocus::Reachable(gameObject());
    if (reachable.empty()) return;
    const int count = static_cast<int>(reachable.size());
    auto indexOf = [&](const engine::Selectable* s) {
        const auto it = std::find(reachable.begin(), reachable.end(), s);
        return it == reachable.end() ? -1 : static_cast<int>(it - reachable.begin());
    };
    int at = indexOf(focused_.get());
    int next = at;
    if (at < 0) {
        // The first key only shows the mark: on the default button where it can be reached.
        next = std::max(0, indexOf(defaultButton.get()));
    } else if (tab != 0) {
        next = (at + tab + count) % count;
    } else {
        // Among `among` (all when null): the nearest widget that way from the focused one.
        auto nearest = [&](engine::GameObject* among) {
            std::vector<engine::Vec2> centres;
            std::vector<int> index;
            for (int i = 0; i < static_cast<int>(reachable.size()); ++i)
                if (!among || engine::KeyFocus::ScrollOwner(*reachable[i]) == among) {
                    centres.push_back(engine::KeyFocus::Centre(*reachable[i]));
                    index.push_back(i);
                }
            const int found = engine::KeyFocus::Nearest(centres, engine::KeyFocus::Centre(*reachable[at]), dx, dy);
            return found < 0 ? -1 : index[found];
        };
        int found = -1;
        // In a list, up and down keep to its rows, scrolling it a notch when the next one is out of
        // sight; past its ends they go on to the rest of the dialog.
        engine::GameObject* list = dy != 0 ? engine::KeyFocus::ScrollOwner(*reachable[at]) : nullptr;
        if (list) {
            found = nearest(list);
            // Only towards a row of the list still out of sight in the same column (not the next page,
            // which the wheel would turn to); a few notches at most, a row may be taller than one.
            const engine::Vec2 from = engine::KeyFocus::Centre(*reachable[at]);
            bool hiddenAhead = false;
            for (engine::Selectable* s : list->GetComponentsInChildren<engine::Selectable>(false)) {
                const engine::Vec2 c = engine::KeyFocus::Centre(*s);
                if (s->IsInteractable() && std::fabs(c.x - from.x) < kSameColumn && (c.y - from.y) * dy > 1) hiddenAhead = true;
            }
            for (int notch = 0; hiddenAhead && notch < kMaxFocusNotches && found < 0 && list->activeInHierarchy() &&
                                engine::EventSystem::Scroll(engine::KeyFocus::Centre(*reachable[at]), static_cast<float>(dy));
                 ++notch) {
                // The rows now inside the list's view: a list may show a row's picture only from the
                // next frame, so by their place, not by what a click would reach yet.
                engine::Selectable* from = reachable[at];
                const engine::Rect view = engine::Placement::Of(list).CanvasBounds();
                reachable.clear();
                for (engine::Selectable* s : list->GetComponentsInChildren<engine::Selectable>(false))
                    if (s->IsInteractable() && view.Contains(engine::KeyFocus::Centre(*s))) reachable.push_back(s);
                at = indexOf(from);
                if (at < 0) {
                    reachable.push_back(from);   // scrolled out of reach: the nearest row from where it is now
                    at = static_cast<int>(reachable.size()) - 1;
                }
                found = nearest(list);
            }
        }
        if (found < 0) found = nearest(nullptr);
        if (found >= 0) next = found;
    }
    focused_ = reachable[next]->RefAs<engine::Selectable>();
    engine::KeyFocus::Mark(gameObject(), focused_.get());
}
