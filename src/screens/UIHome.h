#pragma once
// The home screen: Play (the mode menu), Daily (the daily challenges), a video for hints (only where an
// ad network can bring one), the options. On the desktop each showing also counts the day in the run of
// days played (DataLoginStreak).
// Every time it has finished showing it checks the calendar day: the first showing of a new day starts
// the login reward and rolls the daily challenges over; on a day already processed it offers the ad
// manager's menu video. A remote switch turns Play and Daily into a link opened in the system.
// While a new day's reward opens the buttons do not answer (the video button does); they answer again
// once the reward has opened or has closed, whichever comes first. When the game was closed in the
// middle of a level, Play (Daily, for a daily) first offers to continue that board. In a window the
// home screen adds a classic game in one step (Classic Game, as Ctrl+N: ClassicGame) and the layout
// chooser (Layouts).
#include <array>
#include <string>

#include "app/Define.h"
#include "app/DialogTemplate.h"
#include "app/UIDialog.h"
#include "board/SavedBoard.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UIHome : public UIDialog {
public:
    engine::Ref<engine::Button> uiNewModeBtn;   // declared for the scene; this layout has none
    bool mCanClick = true;

    engine::Ref<engine::Text> mHintNum;   // the player's hints, kept current
    engine::Ref<engine::Text> mStarNum;
    engine::Ref<engine::GameObject> mVideo;        // the free-hints video button and its label
    engine::Ref<engine::GameObject> mVideoLabel;
    std::array<engine::Ref<engine::GameObject>, 3> mRoundRow;   // the options button, its label, the gift icon
    engine::Ref<engine::GameObject> mClassic;   // the desktop's Classic Game button
    std::array<engine::Ref<engine::GameObject>, 2> mLayouts;    // the desktop's chooser button and its label

    static void RegisterTemplate() { DialogTemplate::Register<UIHome>(Layout); }

    void Play();
    void DailyTask();
    void WatchAds();
    void Option();
    void DealClassic();
    void OpenLayouts();
    void OnNewModeBtn();
    void RotateMode() {}
    engine::Routine DoWaitFor(float time, Callback callback);

    void DoClose() override;
    void LateUpdate() override;

    // The rewarded-video request: the video-opening notice and a video when one can be watched, the
    // video-unavailable notice otherwise. The hint offer of the board makes the same request.
    static void RequestRewardedVideo();
    // Percent escapes decoded ("%41" is "A"); a malformed escape stays as written and "+" stays "+".
    static std::string UnescapeUrl(const std::string& text);

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UIHome& home);
    // Play and Daily: the game kind, the redirect switch, then the next screen once the home has closed.
    void Enter(Define::GameMode kind, bool daily);
    void GoOn(bool daily);
    // Opens the game screen on the stored board, with back leading where the usual path would.
    void ContinueBoard(const SavedBoard::Record& record);
    static std::string LevelName(const SavedBoard::Record& record);
    void StartNewDay();
    void UpdateHintNum();
};
