#pragma once
// Base of every screen and pop-up. A dialog is visible exactly while its object is active. Show and
// Close play the opening tweens forward or backward (one frame apart), then wait for the longest of
// them; the hooks run when that is over. The previous-dialog link is one step: a dialog re-opens the
// dialog it was shown from when it closes with `showlast`. Routines run on the dialog's own object, so
// hiding a dialog in the middle of its opening cancels its AfterShow and show callback.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tweener.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"

class UIDialog : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The opening animation; an empty reference (nullopt) means none.
    std::optional<std::vector<engine::Ref<engine::Tweener>>> aniDialog;
    engine::Ref<UIDialog> uiLastDialog;
    bool ShowLast = false;
    Callback cbDialogShow;
    Callback cbDialogClose;

    void Show(bool playAni, UIDialog* last, Callback callback);
    void Close(bool playAni, bool showlast, Callback callback);
    bool IsShow() const;

    // The back key's reaction; close buttons may call it too. Base: click sound, close with animation
    // and re-open the previous dialog.
    virtual void DoClose();
    // The click the base's DoClose plays: sound belongs to the services above the dialogs, so the main
    // scene's registration sets it (GameScenes::Register); until then a close is silent.
    static inline std::function<void()> clickSound;

    // Makes a dialog from the object template "Prefabs/<name>" (the type's name when `templateName` is
    // empty) under `parent`, at the parent's origin with scale one.
    template <class T>
    static T* Create(engine::GameObject* parent, std::string templateName = "") {
        if (templateName.empty()) templateName = engine::SimpleTypeName<T>();
        engine::GameObject* object = engine::Resources::Instantiate("Prefabs/" + templateName, parent);
        if (!object) return nullptr;
        if (parent && object->parent() != parent) object->SetParent(parent);
        object->transform.anchoredPosition = {};
        object->transform.localScale = {1, 1, 1};
        object->transform.sizeDelta = {0, 0};
        T* dialog = object->GetComponent<T>();
        if (!dialog) {
            engine::Log::Error("UIDialog Create: the template Prefabs/" + templateName + " has no " +
                               engine::SimpleTypeName<T>());
            engine::GameObject::Destroy(object);
        }
        return dialog;
    }

    // Every frame while shown: the back key calls DoClose. Dialogs that watch the key themselves override
    // it; any other override of Update calls this one too.
    // On the desktop the open dialog drawn above every other one also answers the keyboard: Escape
    // presses its cancel button where it names one (else DoClose, as above), Enter the focused button,
    // else its default button, else its only button; the arrows and Tab (Shift+Tab back) move a focus
    // mark over its buttons and toggles, shown only from the first such key (engine::KeyFocus); a key
    // of `keyButtons` presses its button. A phone has no keyboard: there only the back key counts.
    void Update() override;

    engine::Ref<engine::Selectable> defaultButton;
    engine::Ref<engine::Selectable> cancelButton;
    std::vector<std::pair<engine::KeyCode, engine::Ref<engine::Selectable>>> keyButtons;
    // False for a dialog whose Enter and arrows mean something else (the board).
    bool keyFocus = true;
    // Names the default and cancel buttons (either may be null).
    void SetKeyButtons(engine::Selectable* enter, engine::Selectable* escape);

    // The open dialog drawn above every other open one on this dialog's canvas (the last in its order),
    // or null: the only one whose keys count.
    UIDialog* TopDialog() const;
    // The widget the focus mark is on, or null while none is shown.
    engine::Selectable* Focused() const;

protected:
    virtual void BeforeShow() {}
    virtual void AfterShow();
    virtual void AfterClose();

private:
    engine::Routine OpeningRoutine();
    engine::Routine ClosingRoutine();
    // A new Show or Close ends the opening or closing still under way, so each callback runs at most once.
    void StopTransition();
    // Enter, the arrows, Tab and the named keys, on the desktop, for the top dialog.
    void AnswerKeys();
    void MoveFocus(int dx, int dy, int tab);
    void DropFocus();
    engine::RoutineId transition_ = 0;
    bool closing_ = false;   // keys are not answered while the dialog goes
    engine::Ref<engine::Selectable> focused_;
};
