#pragma once
// The way out of a dead end (in a window: tiles left and no free pair): Undo, Shuffle while the level
// start's shuffle is there, Restart and New game, each with its key on its button. A choice closes the
// dialog, then runs; Enter takes the first way offered (Shuffle, else Undo), the back key only closes.
#include <functional>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/ui/Button.h"

class UITipDeadEnd : public UIDialog {
public:
    struct Ways {
        std::function<void()> undo, shuffle, restart, newGame;
        bool canShuffle = false;
    };
    // What the buttons do, set before the dialog is shown.
    void Offer(Ways ways);
    void Choose(const std::function<void()>& way);
    // The buttons' keys: Ctrl+Z (or U) undo, S shuffle, R restart, N new game; Enter (the base's default
    // button) the first way offered, Escape closes.
    void Update() override;
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> mShuffleBtn;
    engine::Ref<engine::Button> mShuffleButton;
    engine::Ref<engine::Button> mUndoBtn;

protected:
    void BeforeShow() override { answered_ = false; }

private:
    Ways ways_;
    bool answered_ = false;
};
