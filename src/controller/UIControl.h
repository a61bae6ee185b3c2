#pragma once
// The application controller on the main scene's "Canvas": it holds every dialog, starts the managers
// the main scene needs, closes every dialog and opens the home screen when the scene starts, keeps what
// the player has chosen to play, counts stars, shows the gift dialogs that rewards lead to, drives the
// pulse of hinted tiles and forwards pause and resume to the ad manager. It is published in gUIControl
// once the scene has started; a registry field left empty is skipped everywhere.
#include <filesystem>
#include <optional>
#include <string>

#include "base/Define.h"
#include "board/Navigator.h"
#include "base/UIDialog.h"
#include "board/LevelEnd.h"
#include "layoutfiles/LayoutLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "engine/core/Ref.h"

struct DataGameModeSave;
struct DataGameLevelSave;
class UILogin;
class UIHome;
class UIMenu;
class UILevel;
class UIGame;
class UIOption;
class UITipQuit;
class UITipScore;
class UITipRate;
class UITipTop;
class UIDaily;
class UIQuitWindow;
class SelfAdInterstitial;
class SelfAdQuitDialog;
class UITipLock;
class UITipUnlock;
class UITipVideoUnavailable;
class UITipVideoOpen;
class UITipVideoAddHints;
class UITipNoDiamond;
class UITipDailyLogin;
class UITipShareUnlock;
class UITipTheme;
class UITipSolved;
class UIMore;
class UIShuffle;
class UITipDeadEnd;
class UITipRestart;
class UITipGetGift;
class UIStatistics;
class UIGuide;
class UIMyLayouts;
class UILayoutEditor;

class UIControl : public engine::Component, public Navigator {
public:
    static inline engine::Ref<UIControl> gUIControl;

    static constexpr int kFrameRate = 60;
    static constexpr int kAdsGiftHints = 5;
    static constexpr const char* kGiftText = LevelEnd::kGiftText;

    engine::Ref<engine::GameObject> canvas;

    // The dialog registry (not owned).
    engine::Ref<UILogin> uiLogin;
    engine::Ref<UIHome> uihome;
    engine::Ref<UIMenu> uimenu;
    engine::Ref<UILevel> uilevel;
    engine::Ref<UIGame> uigame;
    engine::Ref<UIOption> uioption;
    engine::Ref<UITipQuit> uitipquit;
    engine::Ref<UITipScore> uitipscore;
    engine::Ref<UITipRate> uiTipRate;
    engine::Ref<UITipTop> uiTipTop;
    engine::Ref<UIDaily> uiDaily;
    engine::Ref<UIQuitWindow> uiQuitWindow;
    engine::Ref<SelfAdInterstitial> uiAdInterstitial;
    engine::Ref<SelfAdQuitDialog> uiAdQuit;
    engine::Ref<UITipLock> uiTipLock;
    engine::Ref<UITipUnlock> uiTipUnlock;
    engine::Ref<UITipVideoUnavailable> uiTipVideoUnavailable;
    engine::Ref<UITipVideoOpen> uiTipVideoOpen;
    engine::Ref<UITipVideoAddHints> uiTipVideoAddHints;
    engine::Ref<UITipNoDiamond> uiTipNoDiamond;
    engine::Ref<UITipDailyLogin> uiTipDailyLogin;
    engine::Ref<UITipShareUnlock> uiTipShareUnlock;
    engine::Ref<UITipTheme> uiTipTheme;
    engine::Ref<UITipSolved> uiTipSolved;
    engine::Ref<UIMore> uiMore;
    engine::Ref<UIShuffle> uiShuffle;
    engine::Ref<UITipDeadEnd> uiTipDeadEnd;
    engine::Ref<UITipRestart> uiTipRestart;
    engine::Ref<UITipGetGift> uiTipGetGift;
    engine::Ref<UITipGetGift> uiTipGetGiftReward;
    engine::Ref<UITipGetGift> uiTipGetGiftAds;
    engine::Ref<UIStatistics> uiStatistics;
    engine::Ref<UIGuide> uiGuide;
    engine::Ref<UIMyLayouts> uiMyLayouts;   // desktop only
    engine::Ref<UILayoutEditor> uiLayoutEditor;   // desktop only, from the layouts chooser

    // The present selection; not persisted. The mode and daily level records are not owned.
    DataGameModeSave* mPresentMode = nullptr;
    int mPresentLevelId = 0;
    Define::GameMode gameMode = Define::GameMode::normal;
    DataGameLevelSave* mDailyLevel = nullptr;
    // Another desktop game's layout chosen in My layouts: while set, the game screen plays it instead of
    // the kind, mode and level above (which stay as they were). The list clears it when it shows again,
    // and so does every way to a chapter's level (menu, level select, daily).
    std::optional<LayoutLibrary::Entry> mPresentLayout;
    // The hint pulse: 0 down to -50 and back, one step a frame.
    float mAlpha = 0;
    bool mAlphaRise = true;
    Define::DeviceType deviceType = Define::DeviceType::phone;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void ShowMenu(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowLevel(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowGame(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowOption(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipQuit(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipScore(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipRate(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipTop(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowDaily(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipLock(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipUnlock(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipVideoUnavailable(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipVideoOpen(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipVideoAddHints(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipNoDiamond(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipDailyLogin(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipShareUnlock(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipTheme(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipSolved(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowMore(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowTipGetGift(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowStatistics(bool playAni, UIDialog* last, UIDialog::Callback callback);
    void ShowMyLayouts(bool playAni, UIDialog* last, UIDialog::Callback callback);

    // Plays the first layout of a layout or map file on the game screen, from whatever is up (closed at
    // once); back from the board leads to My layouts, the mode menu and home. The error text ("" on
    // success) when the file gives no layout (its reader has logged why) or the main scene is not up.
    std::string PlayLayoutFile(const std::filesystem::path& file);
    // The file the next scene start plays instead of opening the home screen (`tilestack --open FILE`, or
    // the file a file manager passed), taken by that start; on the phone it is only listed.
    static void PlayAtStart(std::filesystem::path file) { playAtStart_ = std::move(file); }

    // Finished levels over all game modes.
    int GetPresentStar() const;
    // Finished levels of the named mode; 0 for a mode that does not exist.
    int GetGameModeLevelStar(const std::string& modename) const;
    void ShowGetGiftReward(int giftnum);
    // The reward of a finished rewarded video or a successful share: 5 hints.
    void ShowGetGiftAds();

    // The level number the analytics use: level + 60 x (mode id - 1); 0 without a mode.
    std::string PresentLevelNumber() const override;

    // --- The navigator, as the screens and the board's view reach the controller ---
    void Show(Screen screen, bool playAni, UIDialog* last, UIDialog::Callback callback) override;
    UIDialog* Find(Screen screen) const override;
    Define::GameMode ChosenKind() const override { return gameMode; }
    DataGameModeSave* ChosenMode() const override { return mPresentMode; }
    int ChosenLevel() const override { return mPresentLevelId; }
    void ChooseKind(Define::GameMode kind) override { gameMode = kind; }
    void ChooseMode(DataGameModeSave* mode) override { mPresentMode = mode; }
    void ChooseLevel(int level) override { mPresentLevelId = level; }
    void ChooseDaily(DataGameLevelSave* task) override { mDailyLevel = task; }
    LevelRequest ChosenRequest() const override;
    void PlayChosen(UIDialog* from) override;
    void Play(const LevelRequest& request, UIDialog* from) override;
    void ContinueBoard(const SavedBoard::Record& record) override;
    void ForgetLayout() override { mPresentLayout.reset(); }
    int Stars() const override { return GetPresentStar(); }
    int ModeStars(const std::string& modeName) const override { return GetGameModeLevelStar(modeName); }
    bool DealLastClassic(UIDialog* from) override;
    bool NewClassicGame() override;
    void ReskinBoard() override;
    void ShowChosenTheme() override;
    void ReDealBoard() override;

private:
    engine::Subscription rewardedVideo_;
    static inline std::filesystem::path playAtStart_;
};
