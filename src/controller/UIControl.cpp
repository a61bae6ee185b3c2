/*
 * Holds the main scene's dialogs together with the player's current selection: mode, level, daily
 * level or layout file. Screens ask it to show one another through Show and the ShowX methods, and
 * ChosenRequest turns the selection into what the game screen should play. A chosen layout file
 * outranks the rest of the selection, so the ways into menu, level list and daily clear it first.
 * Start must run before other code relies on gUIControl or the Navigator, as it sets both; after
 * that LateUpdate keeps only the hint pulse moving.
 */
#include "controller/UIControl.h"

#include <algorithm>
#include <utility>

#include "ads/AdSdk.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/UIMore.h"
#include "base/Utils.h"
#include "board/LevelRequest.h"
#include "board/MjPool.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "controller/ClassicGame.h"
#include "screens/UITipDeadEnd.h"
#include "screens/UITipRestart.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "data/DataLevelCsv.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Device.h"
#include "screens/UIDaily.h"
#include "screens/UIGuide.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UILogin.h"
#include "screens/UIMenu.h"
#include "screens/UILayoutEditor.h"
#include "screens/UIMyLayouts.h"
#include "screens/UIOption.h"
#include "screens/UIQuitWindow.h"
#include "screens/UIStatistics.h"
#include "screens/UITipDailyLogin.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipLock.h"
#include "screens/UITipNoDiamond.h"
#include "screens/UITipQuit.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"
#include "screens/UITipShareUnlock.h"
#include "screens/UITipSolved.h"
#include "screens/UITipTheme.h"
#include "screens/UITipTop.h"
#include "screens/UITipUnlock.h"
#include "screens/UITipVideoAddHints.h"
#include "screens/UITipVideoOpen.h"
#include "screens/UITipVideoUnavailable.h"
#include "services/FBSdk.h"
#include "services/SoundManager.h"
#include "services/Speaker.h"

namespace {
constexpr const char* kBlockAniSound = "se_blockani";
// The pulse swings between this value and 0, which at 60 units a second takes about 0.83 seconds
// each way.
constexpr float kPulseLow = -50.f;
constexpr int kLevelsPerMode = 60;

// A dialog that is not set is skipped quietly, and its callback is then dropped without being run,
// so a caller must not count on the callback for work that has to happen.
template <class T>
void ShowIfSet(const engine::Ref<T>& dialog, bool playAni, UIDialog* last, UIDialog::Callback callback) {
    if (T* d = dialog.get()) d->Show(playAni, last, std::move(callback));
}

// Closes without animation, previous dialog or callback, so that clearing the scene at start sets
// off no navigation.
template <class T>
void CloseAtStart(const engine::Ref<T>& dialog) {
    if (T* d = dialog.get()) d->Close(false, false, nullptr);
}

void PlayBlockAni() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio(kBlockAniSound);
}
}  // namespace

void UIControl::Awake() {
    Utils::GetAllPackages();
    if (AdSdk* ads = AdSdk::Instance()) ads->Init(canvas.get());
}

// Publishes the controller first, then starts the services and the level data, and only then
// clears the dialogs and opens the first screen, so that screen finds the controller, the pool and
// the levels ready.
void UIControl::Start() {
    engine::Application::SetTargetFrameRate(kFrameRate);
    deviceType = Define::DeviceType::phone;
    gUIControl = RefAs<UIControl>();
    // The lambda reads gUIControl at each call instead of keeping a pointer, so the Navigator
    // follows whichever controller is current.
    Navigator::SetCurrent([]() -> Navigator* { return gUIControl.get(); });
    mAlpha = 0;
    // hintPulse is static and can outlive this object. It holds a Ref instead of this, and the
    // pulse reads 0 once the controller is gone.
    UIMahjong::hintPulse = [ref = RefAs<UIControl>()] {
        const UIControl* control = ref.get();
        return control ? control->mAlpha : 0.f;
    };
    if (FBSdk* fb = FBSdk::Instance()) fb->Init();
    if (MjPool* pool = MjPool::Instance()) pool->Init();
    if (DataLevelCsv* levels = DataLevelCsv::Instance()) levels->Init();

    // Every dialog named here starts closed, whatever state the scene gave it; the first screen is
    // opened only afterwards, or it would be closed again.
    CloseAtStart(uiLogin);
    CloseAtStart(uihome);
    CloseAtStart(uimenu);
    CloseAtStart(uilevel);
    CloseAtStart(uigame);
    CloseAtStart(uioption);
    CloseAtStart(uitipquit);
    CloseAtStart(uitipscore);
    CloseAtStart(uiTipRate);
    CloseAtStart(uiTipGetGift);
    CloseAtStart(uiTipTop);
    CloseAtStart(uiDaily);
    CloseAtStart(uiTipLock);
    CloseAtStart(uiTipUnlock);
    CloseAtStart(uiTipVideoUnavailable);
    CloseAtStart(uiTipVideoOpen);
    CloseAtStart(uiTipVideoAddHints);
    CloseAtStart(uiTipNoDiamond);
    CloseAtStart(uiTipDailyLogin);
    CloseAtStart(uiTipShareUnlock);
    CloseAtStart(uiTipTheme);
    CloseAtStart(uiTipSolved);
    CloseAtStart(uiShuffle);
    CloseAtStart(uiTipDeadEnd);
    CloseAtStart(uiTipRestart);
    CloseAtStart(uiTipGetGiftReward);
    CloseAtStart(uiTipGetGiftAds);
    CloseAtStart(uiStatistics);
    CloseAtStart(uiGuide);
    CloseAtStart(uiMyLayouts);
    CloseAtStart(uiLayoutEditor);

    // A layout file opened from the command line (a file manager's "open with") shows its board at once,
    // once a run; the home screen waits behind the list and the menu.
    const std::filesystem::path opened = std::exchange(playAtStart_, {});
    // Starts as a non-empty text so that a run without a file, or on a phone, falls through to the
    // home screen; only a successful PlayLayoutFile empties it.
    std::string openError = "no file";
    if (!opened.empty() && !platform::Device::Current().IsPhone()) {
        openError = PlayLayoutFile(opened);
        // The library's line has named the file and said what is wrong; this only says what follows.
        if (!openError.empty()) engine::Log::Info("UIControl: the opened file gave no board; the home screen instead");
    }
    if (!openError.empty()) ShowIfSet(uihome, true, nullptr, nullptr);
    SoundManager::Instance();
    // The listener captures this directly, so the subscription must not outlive the controller;
    // OnDestroy resets it.
    rewardedVideo_ = engine::EventBus::AddListener(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE,
                                                   [this](const std::any&) { ShowGetGiftAds(); });
    // The ad manager gets a resume at start as well, so the first pause that follows has one
    // before it.
    if (AdSdk* ads = AdSdk::Instance()) ads->OnResume();
}

void UIControl::LateUpdate() {
    // A step a sixtieth of a second, so the pulse keeps its pace at a lower frame rate.
    const float step = static_cast<float>(std::min(engine::Time::deltaTimeExact() * 60, 3.0));
    // The direction turns only after an end has been reached or passed, so the value can overshoot
    // by less than one step: from -49 a step of 3 gives -52, and the next frame climbs from there.
    if (mAlphaRise) {
        mAlpha += step;
        if (mAlpha >= 0) mAlphaRise = false;
    } else {
        mAlpha -= step;
        if (mAlpha <= kPulseLow) mAlphaRise = true;
    }
}

void UIControl::OnApplicationPause(bool paused) {
    AdSdk* ads = AdSdk::Instance();
    if (!ads) return;
    if (paused)
        ads->OnPause();
    else
        ads->OnResume();
}

// Ends the reward subscription here, before its captured this becomes invalid.
void UIControl::OnDestroy() { rewardedVideo_.Reset(); }

// Entering the menu drops the chosen layout file; if it stayed, ChosenRequest would keep returning
// the file instead of the level picked next.
void UIControl::ShowMenu(bool a, UIDialog* l, UIDialog::Callback c) {
    mPresentLayout.reset();
    ShowIfSet(uimenu, a, l, std::move(c));
}
void UIControl::ShowLevel(bool a, UIDialog* l, UIDialog::Callback c) {
    mPresentLayout.reset();
    ShowIfSet(uilevel, a, l, std::move(c));
}
// Unlike the menu, the level list and the daily, this leaves mPresentLayout alone, because Play
// and PlayLayoutFile set it just before coming here.
void UIControl::ShowGame(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uigame, a, l, std::move(c)); }
void UIControl::ShowOption(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uioption, a, l, std::move(c)); }
void UIControl::ShowTipQuit(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uitipquit, a, l, std::move(c)); }
void UIControl::ShowTipTop(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipTop, a, l, std::move(c)); }
void UIControl::ShowDaily(bool a, UIDialog* l, UIDialog::Callback c) {
    mPresentLayout.reset();
    ShowIfSet(uiDaily, a, l, std::move(c));
}
void UIControl::ShowTipLock(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipLock, a, l, std::move(c)); }
void UIControl::ShowTipUnlock(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipUnlock, a, l, std::move(c)); }
void UIControl::ShowTipVideoUnavailable(bool a, UIDialog* l, UIDialog::Callback c) {
    ShowIfSet(uiTipVideoUnavailable, a, l, std::move(c));
}
void UIControl::ShowTipVideoOpen(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipVideoOpen, a, l, std::move(c)); }
void UIControl::ShowTipVideoAddHints(bool a, UIDialog* l, UIDialog::Callback c) {
    ShowIfSet(uiTipVideoAddHints, a, l, std::move(c));
}
void UIControl::ShowTipNoDiamond(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipNoDiamond, a, l, std::move(c)); }
void UIControl::ShowTipShareUnlock(bool a, UIDialog* l, UIDialog::Callback c) {
    ShowIfSet(uiTipShareUnlock, a, l, std::move(c));
}
void UIControl::ShowTipTheme(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipTheme, a, l, std::move(c)); }
void UIControl::ShowTipSolved(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiTipSolved, a, l, std::move(c)); }
void UIControl::ShowStatistics(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiStatistics, a, l, std::move(c)); }
void UIControl::ShowMyLayouts(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiMyLayouts, a, l, std::move(c)); }
void UIControl::ShowMore(bool a, UIDialog* l, UIDialog::Callback c) { ShowIfSet(uiMore, a, l, std::move(c)); }

// Maps a Screen value to its dialog. Screens with a method of their own go through it, so its side
// effects, such as the cleared layout or the sound, happen here too; the others are shown
// directly. A new Screen value needs a case both here and in Find.
void UIControl::Show(Screen screen, bool a, UIDialog* l, UIDialog::Callback c) {
    switch (screen) {
        case Screen::Home: ShowIfSet(uihome, a, l, std::move(c)); break;
        case Screen::Menu: ShowMenu(a, l, std::move(c)); break;
        case Screen::Level: ShowLevel(a, l, std::move(c)); break;
        case Screen::Daily: ShowDaily(a, l, std::move(c)); break;
        case Screen::Game: ShowGame(a, l, std::move(c)); break;
        case Screen::Option: ShowOption(a, l, std::move(c)); break;
        case Screen::Statistics: ShowStatistics(a, l, std::move(c)); break;
        case Screen::Guide: ShowIfSet(uiGuide, a, l, std::move(c)); break;
        case Screen::MyLayouts: ShowMyLayouts(a, l, std::move(c)); break;
        case Screen::More: ShowMore(a, l, std::move(c)); break;
        case Screen::QuitWindow: ShowIfSet(uiQuitWindow, a, l, std::move(c)); break;
        case Screen::TipTheme: ShowTipTheme(a, l, std::move(c)); break;
        case Screen::TipDailyLogin: ShowTipDailyLogin(a, l, std::move(c)); break;
        case Screen::TipVideoOpen: ShowTipVideoOpen(a, l, std::move(c)); break;
        case Screen::TipVideoUnavailable: ShowTipVideoUnavailable(a, l, std::move(c)); break;
        case Screen::TipSolved: ShowTipSolved(a, l, std::move(c)); break;
        case Screen::TipTop: ShowTipTop(a, l, std::move(c)); break;
        case Screen::TipScore: ShowTipScore(a, l, std::move(c)); break;
        case Screen::TipGetGift: ShowTipGetGift(a, l, std::move(c)); break;
        case Screen::TipVideoAddHints: ShowTipVideoAddHints(a, l, std::move(c)); break;
        case Screen::Shuffle: ShowIfSet(uiShuffle, a, l, std::move(c)); break;
        case Screen::DeadEnd: ShowIfSet(uiTipDeadEnd, a, l, std::move(c)); break;
        case Screen::ConfirmRestart: ShowIfSet(uiTipRestart, a, l, std::move(c)); break;
        case Screen::LayoutEditor: ShowIfSet(uiLayoutEditor, a, l, std::move(c)); break;
    }
}

// Looks a dialog up without showing it; the result is null when the field is not set, so callers
// have to test it.
UIDialog* UIControl::Find(Screen screen) const {
    switch (screen) {
        case Screen::Home: return uihome.get();
        case Screen::Menu: return uimenu.get();
        case Screen::Level: return uilevel.get();
        case Screen::Daily: return uiDaily.get();
        case Screen::Game: return uigame.get();
        case Screen::Option: return uioption.get();
        case Screen::Statistics: return uiStatistics.get();
        case Screen::Guide: return uiGuide.get();
        case Screen::MyLayouts: return uiMyLayouts.get();
        case Screen::More: return uiMore.get();
        case Screen::QuitWindow: return uiQuitWindow.get();
        case Screen::TipTheme: return uiTipTheme.get();
        case Screen::TipDailyLogin: return uiTipDailyLogin.get();
        case Screen::TipVideoOpen: return uiTipVideoOpen.get();
        case Screen::TipVideoUnavailable: return uiTipVideoUnavailable.get();
        case Screen::TipSolved: return uiTipSolved.get();
        case Screen::TipTop: return uiTipTop.get();
        case Screen::TipScore: return uitipscore.get();
        case Screen::TipGetGift: return uiTipGetGift.get();
        case Screen::TipVideoAddHints: return uiTipVideoAddHints.get();
        case Screen::Shuffle: return uiShuffle.get();
        case Screen::DeadEnd: return uiTipDeadEnd.get();
        case Screen::ConfirmRestart: return uiTipRestart.get();
        case Screen::LayoutEditor: return uiLayoutEditor.get();
    }
    return nullptr;
}

// Builds a fresh request from the selection on each call. With a layout file chosen, the file is
// filled in and everything else keeps its defaults, so a stale mode or level cannot leak into a
// file's game.
LevelRequest UIControl::ChosenRequest() const {
    LevelRequest request;
    if (mPresentLayout) {
        request.file = mPresentLayout;
        return request;
    }
    request.kind = gameMode;
    request.level = mPresentLevelId;
    request.dailyLevel = mDailyLevel;
    // With no mode selected, the mode's name and id keep the request's defaults.
    if (const DataGameModeSave* mode = mPresentMode) {
        request.modeName = mode->gameModeName;
        request.mode = mode->id;
    }
    // Passed as a function, so the stars are counted when the request's user asks and include
    // levels finished since the request was made. It captures nothing and gives 0 once the
    // controller is gone.
    request.starTotal = [] {
        const UIControl* c = gUIControl.get();
        return c ? c->GetPresentStar() : 0;
    };
    return request;
}

void UIControl::PlayChosen(UIDialog* from) {
    if (UIGame* game = uigame.get()) game->Show(true, from, nullptr);
}

// Only the file is taken from the request. For any other kind this clears the file and plays the
// controller's own selection, so mode, level and daily level must already be set there.
void UIControl::Play(const LevelRequest& request, UIDialog* from) {
    if (request.IsFile()) {
        mPresentLayout = request.file;
        ShowGame(true, from, nullptr);
        return;
    }
    mPresentLayout.reset();
    PlayChosen(from);
}

// Only hands the saved board to the game screen; showing that screen is a separate call.
void UIControl::ContinueBoard(const SavedBoard::Record& record) {
    if (UIGame* game = uigame.get()) game->SetBoardToContinue(record);
}

bool UIControl::DealLastClassic(UIDialog* from) { return ClassicGame::DealLast(from); }
bool UIControl::NewClassicGame() { return ClassicGame::NewGame(); }

// A hidden board is left as it is; the theme is applied at once only while the game screen is
// showing.
void UIControl::ReskinBoard() {
    if (UIGame* game = uigame.get(); game && game->IsShow()) game->ChangeTheme();
}

void UIControl::ShowChosenTheme() {
    if (UIOption* option = uioption.get()) option->UpdateThemeImg();
}

void UIControl::ReDealBoard() {
    if (UIGame* game = uigame.get()) game->ReDealMj();
}

// The sound comes before the test for the dialog, so it plays even when the dialog is not set; the
// rating and gift dialogs work the same way.
void UIControl::ShowTipScore(bool a, UIDialog* l, UIDialog::Callback c) {
    PlayBlockAni();
    ShowIfSet(uitipscore, a, l, std::move(c));
}

void UIControl::ShowTipRate(bool a, UIDialog* l, UIDialog::Callback c) {
    PlayBlockAni();
    ShowIfSet(uiTipRate, a, l, std::move(c));
}

void UIControl::ShowTipGetGift(bool a, UIDialog* l, UIDialog::Callback c) {
    PlayBlockAni();
    ShowIfSet(uiTipGetGift, a, l, std::move(c));
}

// Does not use ShowIfSet because the login count has to be filled in after Show, on the same
// dialog. Without user data the dialog still opens, with no date set.
void UIControl::ShowTipDailyLogin(bool a, UIDialog* l, UIDialog::Callback c) {
    UITipDailyLogin* dialog = uiTipDailyLogin.get();
    if (!dialog) return;
    dialog->Show(a, l, std::move(c));
    if (DataGameUser* user = DataGameUser::Instance()) dialog->SetDate(user->GetContinuouseLoginTimes());
}

// Returns an empty string on success and the reason otherwise. The file is read before any dialog
// closes, so a failed read leaves both the screens and the selection untouched.
std::string UIControl::PlayLayoutFile(const std::filesystem::path& file) {
    if (!uigame || !uiMyLayouts) return "the main scene is not up";
    // Only as far as the first layout: a folder of thousands is not read to play one.
    std::optional<LayoutLibrary::Entry> first = LayoutLibrary::ReadFirst(file);
    if (!first) return "no layout could be read from " + engine::Log::Outside(file.string(), 400);
    if (engine::GameObject* root = canvas.get())
        for (UIDialog* dialog : root->GetComponentsInChildren<UIDialog>(false)) dialog->Close(false, false, nullptr);
    // Rebuilds the way back that the player would have made by hand: the game leads to the list,
    // the list to the menu and the menu to the home screen. Without these links, leaving the list
    // would have no proper screen to return to.
    if (uimenu) uimenu->uiLastDialog = uihome;
    uiMyLayouts->uiLastDialog = uimenu;
    // Set just before the game opens, since this is what ChosenRequest reads to choose the file
    // over a level.
    mPresentLayout = std::move(*first);
    ShowGame(true, uiMyLayouts.get(), nullptr);
    return "";
}

// Each finished level is worth one star, summed over all modes: 60 finished in one mode and 12 in
// another give 72. The total is counted anew on every call, so there is no stored figure to keep
// in step.
int UIControl::GetPresentStar() const {
    DataGameProgress* progress = DataGameProgress::Instance();
    if (!progress) return 0;
    int stars = 0;
    for (DataGameModeSave* mode : progress->GetAllDataGameModeList())
        for (const DataGameLevelSave& level : mode->levels)
            if (level.levelState == Define::LevelState::isFinish) ++stars;
    return stars;
}

// The same count for a single mode; an unknown name gives 0, just as a mode with nothing finished
// does.
int UIControl::GetGameModeLevelStar(const std::string& modename) const {
    DataGameProgress* progress = DataGameProgress::Instance();
    DataGameModeSave* mode = progress ? progress->GetGameModeData(modename) : nullptr;
    if (!mode) return 0;
    int stars = 0;
    for (const DataGameLevelSave& level : mode->levels)
        if (level.levelState == Define::LevelState::isFinish) ++stars;
    return stars;
}

// Uses a gift dialog of its own, apart from the one for a won level and the one for videos. The
// gift is set after Show, as in the other gift paths.
void UIControl::ShowGetGiftReward(int giftnum) {
    UITipGetGift* dialog = uiTipGetGiftReward.get();
    if (!dialog) return;
    PlayBlockAni();
    dialog->Show(true, nullptr, nullptr);
    dialog->SetGift(Define::GiftType::hint, giftnum, kGiftText);
}

// Runs when the rewarded video completes. The notice that offered the video closes first so that
// it does not stay up with the gift, and the option and score dialogs refresh their buttons only
// if they are showing.
void UIControl::ShowGetGiftAds() {
    if (UITipVideoOpen* notice = uiTipVideoOpen.get(); notice && notice->IsShow()) notice->Close(false, false, nullptr);
    PlayBlockAni();
    if (UITipGetGift* dialog = uiTipGetGiftAds.get()) {
        dialog->Show(true, nullptr, nullptr);
        dialog->SetGift(Define::GiftType::hint, kAdsGiftHints, kGiftText);
    }
    if (UIOption* option = uioption.get(); option && option->IsShow()) option->UpdateBtnState();
    if (UITipScore* score = uitipscore.get(); score && score->IsShow()) score->UpdateBtnState();
}

// Numbers levels in one run across the modes, whose ids count from 1: level 5 of mode 2 is 5 + 60
// * 1 = 65, while level 5 of mode 1 stays 5. Without a mode the answer is "0", which no level in a
// mode can have.
std::string UIControl::PresentLevelNumber() const {
    if (!mPresentMode) return "0";
    return std::to_string(mPresentLevelId + kLevelsPerMode * (mPresentMode->id - 1));
}
