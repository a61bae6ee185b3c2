#pragma once
// The level result after a normal-mode win: the stars of the mode counting this win, what is left to
// do, and retry, next (or menu after the last level), share and trophy. It opens while the level's
// record may still read as before the win, and counts the win in either case. The phone's back key does
// not close it; on the desktop Enter is Next, R Retry and Escape leaves for the level select.
#include <functional>
#include <vector>

#include "app/DialogTemplate.h"
#include "app/UIDialog.h"
#include "board/LevelPlay.h"
#include "engine/ui/Text.h"

class UITipScore : public UIDialog {
public:
    static constexpr int kLevelsPerMode = 60;
    static constexpr float kBarWidth = 240.f;
    static constexpr float kBarMinWidth = 30.f;

    std::vector<engine::Ref<engine::GameObject>> mStarPartical;
    engine::Ref<engine::Text> mPresentStarNum;
    engine::Ref<engine::Text> mPresentStarProgress;
    engine::Ref<engine::GameObject> mStarProgressBar;
    engine::Ref<engine::Text> mReststarInfo;
    engine::Ref<engine::Text> mNextLevelBtn;
    engine::Ref<engine::GameObject> mCanShare;
    engine::Ref<engine::GameObject> mTrophy;
    engine::Ref<engine::Text> mBestTime;   // a desktop win's time: "2:48  best 2:31" or "2:31  new best"

    // What the next opening shows and what its buttons do: the win's figures, the retry of the board and
    // the next level (or the way back after the last one).
    void SetResult(const LevelPlay::Result& result, std::function<void()> retry, std::function<void()> next);

    void OpenStar(int count);
    void CloseAllStar();
    void ClickToRetry();
    void ClickToNextLevel();
    void OnTrophyBtn();
    void FBShare();
    void UpdateBtnState();
    // The line under the stars for a win of `seconds` (0: none is shown) and its best time.
    static std::string BestTimeText(int seconds, bool isNewBest, int best);
    // The back key: nothing on the phone; on the desktop the result closes with the game screen, back
    // to the level select.
    void DoClose() override;
    static void RegisterTemplate();

protected:
    void BeforeShow() override;

private:
    LevelPlay::Result result_;
    std::function<void()> retry_;
    std::function<void()> next_;
};
