/*
 * Leads a won level through its closing dialogs as a chain of callbacks. Run reads the outcome
 * from the level in play and picks the branch; for a chapter's level it goes on to
 * ShowRateAndScore and then ShowScore, either directly or from a dialog's button. The controller
 * is looked up again at each stage, and the steps that wait hold a Ref to the game screen, so that
 * each one can find the screen gone and stop.
 */
#include "controller/LevelEndFlow.h"

#include "controller/UIControl.h"
#include "board/LevelEnd.h"
#include "board/UIGame.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/core/Log.h"
#include "screens/RateController.h"
#include "screens/UILayoutEditor.h"
#include "screens/UIMyLayouts.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"
#include "screens/UITipTop.h"

namespace {
UIControl* Control() { return UIControl::gUIControl.get(); }

// The result's retry: the board in play dealt again.
void Retry() {
    if (UIControl* control = Control())
        if (UIGame* game = control->uigame.get()) game->ReStartGame();
}

// The result's next: the mode's next level, or back from the last one.
void Next() {
    // Level ids count from 1 while the vector counts from 0, so levels[next - 1] is the following
    // level. In a mode of 60 levels, id 59 leads to levels[59], the last one; id 60 gives next =
    // 61, past the size, and the screen closes. The id is stored before StartNewGame, since the
    // selection is what tells which level is chosen.
    UIControl* control = Control();
    UIGame* game = control ? control->uigame.get() : nullptr;
    if (!control || !game || !control->mPresentMode) return;
    const int next = control->mPresentLevelId + 1;
    if (next >= 1 && next <= static_cast<int>(control->mPresentMode->levels.size())) {
        control->mPresentLevelId = control->mPresentMode->levels[next - 1].id;
        game->StartNewGame();
    } else {
        game->Close(true, true, nullptr);
    }
}
}  // namespace

void LevelEndFlow::Run(UIGame& game) {
    UIControl* control = Control();
    const LevelPlay& play = game.Play();
    const LevelPlay::Result result = play.WinResult();
    // A file's board returns to where it was started from: the editor if that is the dialog behind
    // the game screen, otherwise the list of layouts, which also needs the layout's name. Neither
    // path goes on to the gift, rating or score dialogs.
    if (play.Playing().IsFile()) {
        UILayoutEditor* editor = control ? control->uiLayoutEditor.get() : nullptr;
        if (editor && game.uiLastDialog.get() == editor) {
            editor->ShowResult(result);
            return;
        }
        if (UIMyLayouts* list = control ? control->uiMyLayouts.get() : nullptr)
            list->ShowResult(play.Playing().file->Name(), result);
        return;
    }
    if (!control) return;
    const LevelEnd::Outcome& earned = play.Earned();
    // The dialogs show what the win has already credited.
    UITipGetGift* dialog = nullptr;
    if (earned.hasGift) {
        control->ShowTipGetGift(true, nullptr, nullptr);
        dialog = control->uiTipGetGift.get();
        if (dialog) dialog->SetGift(Define::GiftType::hint, earned.gift.hints, earned.gift.text, true);
    }
    // The callbacks run long after this function has returned, so they capture the Ref and their
    // own copy of the result; a reference to the local result would dangle by then.
    engine::Ref<UIGame> ref = game.RefAs<UIGame>();
    // Without a gift dialog there is no button to wait for, so the chain moves on at once.
    if (!earned.giftClosesScreen) {
        if (dialog)
            dialog->SetClickCallback([ref, result] {
                if (UIGame* g = ref.get())
                    g->DoWaitFor(LevelEnd::kFlowPause, [ref, result] {
                        if (UIGame* g = ref.get()) ShowRateAndScore(*g, result);
                    });
            });
        else
            ShowRateAndScore(game, result);
    } else if (dialog) {
        dialog->SetClickCallback([ref] {
            if (UIGame* g = ref.get()) g->Close(true, true, nullptr);
        });
    }
}

void LevelEndFlow::ShowRateAndScore(UIGame& game, const LevelPlay::Result& result) {
    UIControl* control = Control();
    RateController* rate = RateController::Instance();
    if (control && rate && rate->IsShowRate()) {
        engine::Ref<UIGame> ref = game.RefAs<UIGame>();
        // The callback is set before the prompt opens, so the button already leads on to the score
        // when it can be pressed.
        if (UITipRate* prompt = control->uiTipRate.get())
            prompt->SetClickCallback([ref, result] {
                if (UIGame* g = ref.get())
                    g->DoWaitFor(LevelEnd::kFlowPause, [ref, result] {
                        if (UIGame* g = ref.get()) ShowScore(*g, result);
                    });
            });
        control->ShowTipRate(true, nullptr, nullptr);
    } else {
        ShowScore(game, result);
    }
}

void LevelEndFlow::ShowScore(UIGame& /*game*/, const LevelPlay::Result& result) {
    UIControl* control = Control();
    if (!control || !control->mPresentMode) return;
    // Retry and Next are plain functions that capture nothing; they look up the controller and the
    // game screen when pressed.
    if (UITipScore* score = control->uitipscore.get()) score->SetResult(result, Retry, Next);
    control->ShowTipScore(true, nullptr, nullptr);
    // The level was marked finished and the next one opened at the win.
    const int stars = control->GetPresentStar();
    engine::Log::Info("finishlevelnum " + std::to_string(stars));
    DataGameProgress* progress = DataGameProgress::Instance();
    if (!progress) return;
    const auto& dic = progress->GetGameModeDic();
    // The lookup needs the exact star total: with an entry at 40, a total of 39 or 41 opens
    // nothing. The name is copied out first, so it stays valid whatever OpenGameMode changes in
    // the progress.
    if (auto it = dic.find(stars); it != dic.end()) {
        const std::string modeName = it->second;
        control->ShowTipTop(true, nullptr, nullptr);
        if (UITipTop* top = control->uiTipTop.get()) top->SetDesc(modeName);
        progress->OpenGameMode(modeName);
    }
}
