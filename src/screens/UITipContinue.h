#pragma once
// Offers the board left unfinished when the game was last closed, before Play or Daily go their usual
// way: Continue opens that board as it was, New game forgets it and goes on as usual. Enter or Space is
// Continue; the back key closes the prompt without a choice (the board stays for the next Play).
#include <functional>
#include <string>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UITipContinue : public UIDialog {
public:
    static void RegisterTemplate() { DialogTemplate::Register<UITipContinue>(Layout); }
    // The prompt under the canvas, or null.
    static UITipContinue* Find();
    // The open dialog drawn above every other open one (the last in the canvas's order), or null: the
    // only one a prompt's own keys may answer.
    static UIDialog* TopDialog();

    // Opens the prompt naming the stored level; the chosen callback runs once the prompt has closed.
    void Offer(const std::string& levelName, std::function<void()> onContinue, std::function<void()> onNewGame);
    void Continue();
    void NewGame();
    void Update() override;

    engine::Ref<engine::Text> mMessage;   // names the stored level

private:
    static void Layout(UITipContinue& dialog);
    void Answer(std::function<void()> callback, bool animated);
    std::function<void()> onContinue_, onNewGame_;
    bool answered_ = false;
};
