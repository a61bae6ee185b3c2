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
    void Update() override;

protected:
    virtual void BeforeShow() {}
    virtual void AfterShow();
    virtual void AfterClose();

private:
    engine::Routine OpeningRoutine();
    engine::Routine ClosingRoutine();
    // A new Show or Close ends the opening or closing still under way, so each callback runs at most once.
    void StopTransition();
    engine::RoutineId transition_ = 0;
};
