/*
 * Builds the home screen and leads from it to the mode menu, the daily challenges, a stored board,
 * the classic game and the layouts. Layout creates every button once, and BeforeShow then hides
 * and moves them to suit the device and the videos on offer. AfterShow compares the stored login
 * day with today and, on a new one, StartNewDay credits it and opens the reward, with mCanClick
 * holding back most buttons meanwhile. Play and DailyTask share Enter, which may follow a
 * redirect, offer the stored board through ContinueBoard, or pass on to GoOn.
 */
#include "screens/UIHome.h"

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "data/DataLoginStreak.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UIDaily.h"
#include "screens/UIGiftIcon.h"
#include "screens/UITipContinue.h"
#include "screens/UITipDailyLogin.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the home screen (design units, from the canvas centre unless noted).
constexpr float kLogoY = -300.f;   // from the top
constexpr float kLogoWidth = 600.f;
constexpr float kLogoHeight = 225.f;
constexpr float kPlayY = -20.f;
constexpr float kDailyY = -180.f;
constexpr float kMainButtonWidth = 440.f;
constexpr float kMainButtonHeight = 130.f;
constexpr float kClassicY = 140.f;   // the desktop's Classic Game, between the logo and Play
constexpr float kClassicHeight = 120.f;
constexpr float kRoundRowY = 190.f;   // from the bottom
constexpr float kRoundButton = 124.f;
constexpr float kRoundSpacing = 200.f;
constexpr float kCloseSpacing = 180.f;   // four round buttons in a row
constexpr float kRoundLabelY = 100.f;   // from the bottom
constexpr float kCounterY = -70.f;      // from the top
constexpr float kCounterWidth = 170.f;
constexpr float kCounterHeight = 76.f;
constexpr float kCounterIcon = 52.f;

// Returns only the number's text, which starts at "0" until BeforeShow fills it in. The text box
// stretches with the panel and is narrowed and shifted to leave room for the icon.
engine::Text* Counter(engine::GameObject* root, const std::string& name, const std::string& icon, float x) {
    engine::Image* panel = ui::MakePanel(root, name, S::Sprite("panel_dark"), ui::Box::Top(x, kCounterY, kCounterWidth, kCounterHeight));
    panel->raycastTarget = false;
    ui::MakeImage(panel->gameObject(), "Icon", S::Sprite(icon), {{0, 0.5f}, {0, 0.5f}, {kCounterIcon * 0.5f + 12, 0}, {kCounterIcon, kCounterIcon}})
        ->raycastTarget = false;
    return S::Label(panel->gameObject(), "Num", "0", {{0, 0}, {1, 1}, {kCounterIcon * 0.5f + 8, 0}, {-kCounterIcon - 28, 0}},
                    S::kBodySize, S::kLight, true);
}

// The value of a hex digit in either case, 'b' and 'B' both giving 11, and -1 for any other
// character, which UnescapeUrl uses to reject a malformed escape.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void UIHome::Layout(UIHome& home) {
    engine::GameObject* root = home.gameObject();
    engine::GameObject* content = ui::MakeObject(root, "Content", ui::Box::Fill());
    S::Background(content);
    engine::Image* logo = ui::MakeImage(content, "Logo", S::Sprite("logo"), ui::Box::Top(0, kLogoY, kLogoWidth, kLogoHeight));
    logo->preserveAspect = true;
    logo->raycastTarget = false;
    // Half the counter's width (85) is added because the box is placed by its middle; its outer
    // edge then stands kMargin inside the side at -360. The star counter mirrors this at 360.
    home.mHintNum = Counter(content, "Hints", "icon_hint", -360 + S::kMargin + kCounterWidth * 0.5f)->RefAs<engine::Text>();
    home.mStarNum = Counter(content, "Stars", "star_on", 360 - S::kMargin - kCounterWidth * 0.5f)->RefAs<engine::Text>();

    auto self = home.RefAs<UIHome>();
    // Turns a method of the home screen into a click handler that checks, at the click, that the
    // screen still exists.
    auto on = [self](void (UIHome::*handler)()) {
        return [self, handler] {
            if (UIHome* h = self.get()) (h->*handler)();
        };
    };
    engine::Button* play =
        S::WideButton(content, "Play", "green", ui::Box::Center(0, kPlayY, kMainButtonWidth, kMainButtonHeight), tr("Play"));
    play->onClick.AddListener(on(&UIHome::Play));
    home.defaultButton = play->RefAs<engine::Selectable>();
    S::WideButton(content, "Daily", "blue", ui::Box::Center(0, kDailyY, kMainButtonWidth, kMainButtonHeight - 10), tr("Daily Challenges"))
        ->onClick.AddListener(on(&UIHome::DailyTask));

    // The desktop's classic game and chooser; BeforeShow leaves them out on a phone.
    engine::Button* classic = S::WideButton(content, "Classic", "orange", ui::Box::Center(0, kClassicY, kMainButtonWidth, kClassicHeight),
                                            tr("Classic Game"));
    classic->onClick.AddListener(on(&UIHome::DealClassic));
    home.mClassic = engine::Ref<engine::GameObject>::FromRaw(classic->gameObject());
    // Placed on the same spot as the options button; BeforeShow moves the two apart before they
    // are seen.
    engine::Button* layouts =
        S::RoundButton(content, "Layouts", "green", "icon_play", ui::Box::Bottom(kRoundSpacing, kRoundRowY, kRoundButton, kRoundButton));
    layouts->onClick.AddListener(on(&UIHome::OpenLayouts));
    engine::Text* layoutsLabel =
        S::Label(content, "LayoutsLabel", tr("Layouts"), ui::Box::Bottom(kRoundSpacing, kRoundLabelY, 220, 44), S::kSmallSize, S::kLight, true);
    home.mLayouts = {engine::Ref<engine::GameObject>::FromRaw(layouts->gameObject()),
                     engine::Ref<engine::GameObject>::FromRaw(layoutsLabel->gameObject())};

    engine::Button* video =
        S::RoundButton(content, "Video", "orange", "icon_video", ui::Box::Bottom(-kRoundSpacing, kRoundRowY, kRoundButton, kRoundButton));
    video->onClick.AddListener(on(&UIHome::WatchAds));
    engine::Text* videoLabel =
        S::Label(content, "VideoLabel", tr("Free hints"), ui::Box::Bottom(-kRoundSpacing, kRoundLabelY, 220, 44), S::kSmallSize, S::kLight, true);
    home.mVideo = engine::Ref<engine::GameObject>::FromRaw(video->gameObject());
    home.mVideoLabel = engine::Ref<engine::GameObject>::FromRaw(videoLabel->gameObject());
    engine::Button* options =
        S::RoundButton(content, "Options", "blue", "icon_settings", ui::Box::Bottom(kRoundSpacing, kRoundRowY, kRoundButton, kRoundButton));
    options->onClick.AddListener(on(&UIHome::Option));
    engine::Text* optionsLabel =
        S::Label(content, "OptionsLabel", tr("Options"), ui::Box::Bottom(kRoundSpacing, kRoundLabelY, 220, 44), S::kSmallSize, S::kLight, true);
    // A promoted app between them, shown once the promotion has one.
    UIGiftIcon* gift = UIGiftIcon::Build(content, "GiftIcon", ui::Box::Bottom(0, kRoundRowY, kRoundButton, kRoundButton), false);
    // The order matters: BeforeShow treats entries 0 and 1 as the options button with its label,
    // and entry 2 as the gift. The gift's entry is its holder, so moving it leaves the icon's own
    // hiding and showing alone.
    home.mRoundRow = {engine::Ref<engine::GameObject>::FromRaw(options->gameObject()),
                      engine::Ref<engine::GameObject>::FromRaw(optionsLabel->gameObject()),
                      engine::Ref<engine::GameObject>::FromRaw(gift->gameObject())};

    home.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

void UIHome::BeforeShow() {
    // Where no ad network can bring a video (the desktop) the button could only say so: it is left out.
    AdSdk* ads = ScreenRules::Ads();
    // No ad service counts as no videos.
    const bool videos = ads && ads->OffersVideos();
    for (const auto* part : {&mVideo, &mVideoLabel})
        if (*part) (*part)->SetActive(videos);
    // Without it the options stand in the middle, and a promoted app takes the video's place.
    const float optionsX = videos ? kRoundSpacing : 0.f;
    // Without a video the gift goes to -200 and the options to 0, and on the desktop the layouts
    // take 200. On a phone with videos the row is video, gift, options at -200, 0 and 200.
    const float giftX = videos ? 0.f : -kRoundSpacing;
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* part = mRoundRow[i].get()) part->transform.anchoredPosition.x = i < 2 ? optionsX : giftX;
    // The classic game and the chooser are the desktop's. The chooser closes the round row on the
    // right; with a video button too, the four stand closer.
    const bool desktop = !platform::Device::Current().IsPhone();
    if (mClassic) mClassic->SetActive(desktop);
    for (auto* part : {&mLayouts[0], &mLayouts[1]})
        if (*part) (*part)->SetActive(desktop);
    if (desktop && videos) {
        // Gives -270, -90, 90 and 270, from left to right for the video, the gift, the options and
        // the layouts. Labels move with their buttons.
        const float x[] = {-1.5f * kCloseSpacing, -0.5f * kCloseSpacing, 0.5f * kCloseSpacing, 1.5f * kCloseSpacing};
        for (auto* part : {&mVideo, &mVideoLabel})
            if (*part) (*part)->transform.anchoredPosition.x = x[0];
        for (int i = 0; i < 3; ++i)
            if (engine::GameObject* part = mRoundRow[i].get()) part->transform.anchoredPosition.x = i < 2 ? x[2] : x[1];
        for (auto* part : {&mLayouts[0], &mLayouts[1]})
            if (*part) (*part)->transform.anchoredPosition.x = x[3];
    } else {
        // Written out even though Layout uses the same value, because an earlier showing with
        // videos may have left the pair at 270.
        for (auto* part : {&mLayouts[0], &mLayouts[1]})
            if (*part) (*part)->transform.anchoredPosition.x = kRoundSpacing;
    }
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayMusicPlay();
    if (Navigator* control = ScreenRules::Control()) S::SetText(mStarNum, engine::Language::Number(control->Stars()));
    UpdateHintNum();
}

// Called from BeforeShow and again in each LateUpdate; without user data the number stays as it
// was.
void UIHome::UpdateHintNum() {
    if (DataGameUser* user = DataGameUser::Instance()) S::SetText(mHintNum, engine::Language::Number(user->GetDataGameUser().Hints));
}

void UIHome::AfterShow() {
    UIDialog::AfterShow();
    // The login streak is counted on the desktop only, and before the return below, so it also
    // runs when the day has already been processed.
    if (DataLoginStreak* streak = DataLoginStreak::Instance(); streak && !platform::Device::Current().IsPhone())
        streak->CountDay(engine::Clock::Today());
    DataGameUser* user = DataGameUser::Instance();
    if (!user) return;
    const int today = engine::Clock::Today().day;
    // A day already processed goes no further than SwitchMenuVideo; otherwise StartNewDay takes
    // over and stores the new login time, so the next showing today ends here.
    if (today == user->GetDataGameUser().loginTime) {
        ScreenRules::SwitchMenuVideo();
        return;
    }
    StartNewDay();
}

// Needs the user data to exist, which AfterShow has checked; it is used here without a further
// test.
void UIHome::StartNewDay() {
    DataGameUser* user = DataGameUser::Instance();
    // Holds back the buttons that test this flag until the reward has opened, so that a quick tap
    // cannot leave the screen under it.
    mCanClick = false;
    {
        // The day, its reward and its tasks reach the disk in one save, before the reward starts to open:
        // a stop at any moment after it keeps them all, a stop before it leaves the day to be processed.
        DataGameUser::SaveTogether together(*user);
        user->SetUserLoginTime();
        UITipDailyLogin::CreditDay(*user);
        // Must come before the task is built, because the task takes its level from the counter
        // raised here.
        user->FinishDailyTimesPlus();
        // One unlocked task is handed to all three difficulties, so they share a level number and
        // replace whatever was left of the previous day's tasks.
        const DataGameLevelSave task(user->GetDataGameUser().finishDailyTimes, Define::LevelState::unLock);
        user->SetUserEasyDailyTask(task);
        user->SetUserNormalDailyTask(task);
        user->SetUserHardDailyTask(task);
    }
    if (Navigator* control = ScreenRules::Control()) {
        auto self = RefAs<UIHome>();
        // This callback only frees the buttons and holds a reference to the home screen, checked
        // when it runs. If there is no Navigator, nothing is shown and LateUpdate frees them
        // instead.
        control->Show(Navigator::Screen::TipDailyLogin, true, nullptr, [self] {
            if (UIHome* home = self.get()) home->mCanClick = true;
        });
    }
}

void UIHome::LateUpdate() {
    if (!mCanClick) {
        // The reward's own callback frees the buttons once it has opened; a reward closed before that
        // (or never shown) frees them too.
        Navigator* control = ScreenRules::Control();
        UIDialog* reward = control ? control->Find(Navigator::Screen::TipDailyLogin) : nullptr;
        // A reward that still reports itself as shown keeps the lock. With no Navigator or no such
        // dialog there is nothing to wait for, so the buttons cannot stay locked for good.
        if (!reward || !reward->IsShow()) mCanClick = true;
    }
    UpdateHintNum();   // hints change while the home screen shows (the new day, a video, a gift)
}

void UIHome::Play() { Enter(Define::GameMode::normal, false); }

void UIHome::DailyTask() { Enter(Define::GameMode::daily, true); }

// Both arguments describe the same choice: kind selects the stored board and the Navigator's kind,
// daily the screen that GoOn opens. Play and DailyTask must keep them in step.
void UIHome::Enter(Define::GameMode kind, bool daily) {
    if (!mCanClick) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    Navigator* control = ScreenRules::Control();
    // Set before any of the branches below, so the chosen kind holds for the redirect, the prompt
    // and the plain way on alike.
    if (control) control->ChooseKind(kind);
    AdSdk* ads = ScreenRules::Ads();
    const bool redirect = ads && ads->IsForceRedirect();
    engine::Log::Info(std::string("Play isRedirect: ") + (redirect ? "True" : "False"));
    // A forced redirect replaces the game start altogether: the link is opened and the home screen
    // stays up.
    if (redirect) {
        OnNewModeBtn();
        return;
    }
    // Only a stored board of the chosen kind is offered, so tapping Play does not bring up a daily
    // one. If the prompt cannot be found the code falls through to GoOn and leaves the record
    // untouched.
    if (auto record = SavedBoard::Pending(kind))
        if (UITipContinue* prompt = UITipContinue::Find()) {
            auto self = RefAs<UIHome>();
            // The first callback continues, the second declines. The record is copied into the
            // first because the local one is gone by the time the player answers.
            prompt->Offer(
                LevelName(*record),
                [self, board = *record] {
                    if (UIHome* home = self.get()) home->ContinueBoard(board);
                },
                [self, daily] {
                    // Declining drops the stored board before moving on, so it is not offered
                    // again.
                    SavedBoard::Clear();
                    if (UIHome* home = self.get()) home->GoOn(daily);
                });
            return;
        }
    GoOn(daily);
}

// The next screen is opened from the callback of Close, so it follows the closing of this one. The
// home screen is passed along to it, and is looked up again because time has passed.
void UIHome::GoOn(bool daily) {
    auto self = RefAs<UIHome>();
    Close(true, false, [self, daily] {
        Navigator* c = ScreenRules::Control();
        if (!c) return;
        c->Show(daily ? Navigator::Screen::Daily : Navigator::Screen::Menu, true, self.get(), nullptr);
    });
}

std::string UIHome::LevelName(const SavedBoard::Record& record) {
    // Only marked for translation here and looked up at use, since a static table filled with
    // translated text would keep the language of the first call.
    static const char* const kDaily[] = {trNoop("Daily Easy"), trNoop("Daily Normal"), trNoop("Daily Hard")};
    if (record.kind == Define::GameMode::daily)
        return record.mode >= 1 && record.mode <= 3 ? tr(kDaily[record.mode - 1]) : tr("Daily");
    // The fallback when no mode has this id, or when there is no progress data: mode 4 is then
    // called "Mode 4" in the player's language.
    std::string mode = engine::Format(tr("Mode %s"), {engine::Language::Number(record.mode)});
    if (DataGameProgress* progress = DataGameProgress::Instance())
        for (DataGameModeSave* m : progress->GetAllDataGameModeList())
            if (m->id == record.mode) {
                // Drops everything up to the first dot, so a stored "2.Castle" is shown as
                // "Castle"; a name without a dot is used whole.
                const size_t dot = m->gameModeName.find('.');
                mode = DataGameProgress::ShownName(dot == std::string::npos ? m->gameModeName : m->gameModeName.substr(dot + 1));
            }
    // With mode "Castle" and level 7 this gives "Castle  -  Level 7", before translation.
    return engine::Format(tr("%s  -  Level %s"), {mode, engine::Language::Number(record.level)});
}

// Restores the choices the player would have made on the way to this board, links the skipped
// screens for the way back, and then starts the game. If the record no longer fits, it falls back
// to GoOn and the ordinary screens.
void UIHome::ContinueBoard(const SavedBoard::Record& record) {
    Navigator* control = ScreenRules::Control();
    UIDialog* game = control ? control->Find(Navigator::Screen::Game) : nullptr;
    if (!game) return;
    UIDialog* previous = nullptr;
    if (record.kind == Define::GameMode::daily) {
        auto* daily = static_cast<UIDaily*>(control->Find(Navigator::Screen::Daily));
        // The stored task may be from another day or already won; the player then lands on the
        // daily screen to choose afresh.
        if (!daily || !daily->SelectStoredBoard(record)) {
            GoOn(true);
            return;
        }
        // The daily screen was never opened on this path, so its way back to home has to be set by
        // hand.
        daily->uiLastDialog = RefAs<UIHome>();
        previous = daily;
    } else {
        DataGameProgress* progress = DataGameProgress::Instance();
        DataGameModeSave* mode = nullptr;
        if (progress)
            for (DataGameModeSave* m : progress->GetAllDataGameModeList())
                if (m->id == record.mode) mode = m;
        // A mode id that is no longer in the list leaves nothing to resume, so the mode menu opens
        // instead.
        if (!mode) {
            GoOn(false);
            return;
        }
        control->ChooseKind(Define::GameMode::normal);
        control->ChooseMode(mode);
        control->ChooseLevel(record.level);
        // Clears any daily task chosen earlier in the run, so that this level does not count as a
        // daily one.
        control->ChooseDaily(nullptr);
        // Back leads to the level select, the mode menu and home, as after choosing the level.
        UIDialog* menu = control->Find(Navigator::Screen::Menu);
        if (menu) menu->uiLastDialog = RefAs<UIHome>();
        // Together with the line above this makes the chain level select, menu, home. The link is
        // set even if the menu was not found, and is then empty.
        if (UIDialog* level = control->Find(Navigator::Screen::Level))
            level->uiLastDialog = engine::Ref<UIDialog>::FromRaw(menu);
        previous = control->Find(Navigator::Screen::Level);
    }
    // Handed over before closing, because the callback below passes PlayChosen only the screen to
    // return to, not the board.
    control->ContinueBoard(record);
    engine::Ref<UIDialog> from = engine::Ref<UIDialog>::FromRaw(previous);
    // In a window the way back to a kept board takes no closing animation (the phone keeps its own).
    Close(platform::Device::Current().IsPhone(), false, [from] {
        if (Navigator* c = ScreenRules::Control()) c->PlayChosen(from.get());
    });
}

// Does nothing when there is no ad service or no address. The escapes are resolved before opening,
// while a refusal logs the address as it was received.
void UIHome::OnNewModeBtn() {
    AdSdk* ads = ScreenRules::Ads();
    const std::string url = ads ? ads->GetRedirectUrl() : std::string();
    if (url.empty()) return;
    const std::string link = UnescapeUrl(url);
    // The opener takes only web and store addresses, and never through a shell.
    if (!engine::SystemUrl::Open(link)) engine::Log::Warning("UIHome: the redirect link was refused: " + url);
}

void UIHome::WatchAds() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    RequestRewardedVideo();
}

// Kept apart from WatchAds so that a video can be requested without the click sound.
void UIHome::RequestRewardedVideo() {
    Navigator* control = ScreenRules::Control();
    AdSdk* ads = ScreenRules::Ads();
    if (!control || !ads) return;
    if (ads->canWatchVideo()) {
        UIDialog* notice = control->Find(Navigator::Screen::TipVideoOpen);
        if (notice && notice->IsShow()) return;   // a video is already on its way
        // The notice goes up before the video is asked for, and while it shows, the test above
        // turns further taps away.
        control->Show(Navigator::Screen::TipVideoOpen, true, nullptr, nullptr);
        engine::Log::Info("AdSdk.Instance.canWatchVideo: True");
        ads->ShowRewardedVideo(nullptr);
    } else {
        // The same guard for the other notice: repeated taps do not stack it.
        UIDialog* notice = control->Find(Navigator::Screen::TipVideoUnavailable);
        if (notice && notice->IsShow()) return;
        control->Show(Navigator::Screen::TipVideoUnavailable, true, nullptr, nullptr);
        engine::Log::Info("AdSdk.Instance.canWatchVideo: False");
    }
}

void UIHome::Option() {
    if (!mCanClick) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::Option, true, nullptr, nullptr);
}

void UIHome::DealClassic() {
    if (!mCanClick) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    // Passes this screen along and does not close it here; what follows is left to the Navigator.
    if (Navigator* control = ScreenRules::Control()) control->DealLastClassic(this);
}

void UIHome::OpenLayouts() {
    if (!mCanClick) return;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    Navigator* control = ScreenRules::Control();
    // Checked before closing, because closing home with no screen to open in its place would leave
    // the player with nothing.
    if (!control || !control->Find(Navigator::Screen::MyLayouts)) return;
    auto self = RefAs<UIHome>();
    Close(true, false, [self] {
        if (Navigator* c = ScreenRules::Control()) c->Show(Navigator::Screen::MyLayouts, true, self.get(), nullptr);
    });
}

// Does not close the screen: home is the last one on the way back, so the request becomes the quit
// prompt. It is ignored while the buttons are locked or another dialog is open, which should take
// the back key itself.
void UIHome::DoClose() {
    if (!mCanClick || !ScreenRules::OnlyOneDialogActive()) return;
    if (AdSdk* ads = ScreenRules::Ads()) ads->ShowQuit();   // no sound here
}


// Resolves %XX escapes in a single pass: "%2F" becomes 2 * 16 + 15 = 47, a slash, and "%252F"
// becomes "%2F", not a slash. A plus sign stays a plus.
std::string UIHome::UnescapeUrl(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a cut-off escape such as "%4" at the end is
        // copied as it is, as is one with a character that is not hex.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own step then passes the percent sign.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
