#pragma once
// The daily challenges: easy, normal (from 60 stars) and hard (from 120 stars), each one level of the
// day's daily layout, "0/1" until won and "1/1" with a check afterwards. A won challenge opens the
// already-solved notice instead of the board. The three mode records are the screen's own, made with the
// dialog and never saved; once unlocked they stay so for the run. The back key closes it as any dialog.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "board/SavedBoard.h"
#include "data/DataGameModeSave.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UIDaily : public UIDialog {
public:
    static constexpr int kNormalStars = 60;
    static constexpr int kHardStars = 120;

    engine::Ref<engine::GameObject> mNormalLock;
    engine::Ref<engine::GameObject> mHardLock;
    engine::Ref<engine::Text> mEasyLevelTxt;
    engine::Ref<engine::Text> mNormalLevelTxt;
    engine::Ref<engine::Text> mHardLevelTxt;
    engine::Ref<engine::GameObject> mEasyLevelChecked;
    engine::Ref<engine::GameObject> mNormalLevelChecked;
    engine::Ref<engine::GameObject> mHardLevelChecked;
    // Made whole here too, for a stored daily continued before the screen has ever woken.
    DataGameModeSave DailyEasyMode{1, "DailyEasy", 0, false, 1};
    DataGameModeSave DailyNormalMode{2, "DailyNormal", kNormalStars, true, 1};
    DataGameModeSave DailyHardMode{3, "DailyHard", kHardStars, true, 1};

    static void RegisterTemplate() { DialogTemplate::Register<UIDaily>(Layout); }

    void Awake() override;
    void DailyEasy();
    void DailyNormal();
    void DailyHard();
    // Chooses the stored board's challenge as Choose would, without opening anything: false when it is
    // not today's unfinished task of that difficulty.
    bool SelectStoredBoard(const SavedBoard::Record& record);

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UIDaily& daily);
    void Choose(DataGameModeSave& mode, DataGameLevelSave* task, const char* which);
    engine::Ref<engine::GameObject> normalInfo_;   // the texts of the normal and hard cards
    engine::Ref<engine::GameObject> hardInfo_;
};
