/*
 * Shows the three daily challenge cards and starts the one pressed. Layout builds the cards and
 * stores their changing parts in the dialog's fields, Awake sets up the three modes, and
 * BeforeShow fills in progress and locks from the user data and the star count. A press goes
 * through DailyEasy, DailyNormal or DailyHard to Choose, which gives mode, level and task to the
 * controller and closes the dialog; the close callback then starts play. SelectStoredBoard makes
 * the same selection for a saved board, without closing or starting anything.
 */
#include "screens/UIDaily.h"

#include "board/Navigator.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the three cards, from the canvas centre.
constexpr float kCardWidth = 600.f;   // twice the picture's own size: nothing of it stretches
constexpr float kCardHeight = 240.f;
constexpr float kCardScale = 2.f;
// From centre to centre: cards 240 high leave gaps of 30, with the centres at 290, 20 and -250.
constexpr float kCardPitch = 270.f;
constexpr float kCardsY = 20.f;
constexpr float kTextLeft = 190.f;   // right of the calendar mark
constexpr float kCheckSize = 72.f;

// The parts of a card that Layout connects or stores. `lock` is null for a card without a star
// price.
struct Card {
    engine::Button* button;
    engine::GameObject* info;
    engine::Text* progress;
    engine::GameObject* check;
    engine::GameObject* lock;
};

// Info and Lock are siblings under the button, so BeforeShow can hide the card's texts while the
// cover stays visible. A `stars` of 0 builds no cover.
Card MakeCard(engine::GameObject* parent, const std::string& name, const std::string& picture, float y, const std::string& title,
              int hints, int stars) {
    engine::Button* button = ui::MakeButton(parent, name, S::Sprite(picture), ui::Box::Center(0, y, kCardWidth, kCardHeight));
    // The cast is unchecked: it holds as long as the target graphic that MakeButton sets is an
    // Image.
    static_cast<engine::Image*>(button->targetGraphic())->borderScale = kCardScale;
    engine::GameObject* card = ui::MakeObject(button->gameObject(), "Info", ui::Box::Fill());
    S::Label(card, "Title", title, {{0, 0.5f}, {0, 0.5f}, {kTextLeft, 32}, {300, 60}, {0, 0.5f}}, S::kHeadingSize, S::kLight, true,
             engine::HorizontalAlign::Left);
    // trn picks the singular or plural by the plain count, while the shown number goes through
    // Language::Number; with 3 hints the plural form is filled in.
    S::Label(card, "Reward", engine::Format(trn("+%s hint", "+%s hints", hints), {engine::Language::Number(hints)}), {{0, 0.5f}, {0, 0.5f}, {kTextLeft, -30}, {300, 44}, {0, 0.5f}},
             S::kSmallSize, S::kLight, true, engine::HorizontalAlign::Left);
    engine::Text* progress = S::Label(card, "Progress", engine::Language::Digits("0/1"), {{1, 0.5f}, {1, 0.5f}, {-44, 30}, {120, 56}, {1, 0.5f}}, S::kHeadingSize,
                                      S::kLight, true, engine::HorizontalAlign::Right);
    engine::Image* check = ui::MakeImage(card, "Check", S::Sprite("icon_check"),
                                         {{1, 0.5f}, {1, 0.5f}, {-56, -36}, {kCheckSize, kCheckSize}, {1, 0.5f}});
    check->raycastTarget = false;
    engine::GameObject* lock = nullptr;
    if (stars > 0) {
        // The cover's own padlock sits in its middle; the price goes below it.
        engine::Image* cover = ui::MakePanel(button->gameObject(), "Lock", S::Sprite("card_daily_lock"), ui::Box::Fill());
        cover->borderScale = kCardScale;
        lock = cover->gameObject();
        S::Label(lock, "Title", title, ui::Box::Center(0, 72, 440, 56), S::kHeadingSize, S::kLight, true);
        S::Label(lock, "Needs", engine::Format(trn("%s star to unlock", "%s stars to unlock", stars), {engine::Language::Number(stars)}), ui::Box::Center(0, -72, 440, 50), S::kBodySize, S::kLight, true);
    }
    return {button, card, progress, check->gameObject(), lock};
}

// A missing task looks the same as an unsolved one: "0/1" and no check mark. Only isFinish gives
// "1/1" with the mark.
void ShowTask(const DataGameLevelSave* task, const engine::Ref<engine::Text>& text, const engine::Ref<engine::GameObject>& check) {
    const bool won = task && task->levelState == Define::LevelState::isFinish;
    S::SetText(text, engine::Language::Digits(won ? "1/1" : "0/1"));
    if (check) check->SetActive(won);
}
}  // namespace

void UIDaily::Layout(UIDaily& daily) {
    engine::GameObject* content = ui::MakeObject(daily.gameObject(), "Content", ui::Box::Fill());
    S::Background(content);
    S::TopBar(content, tr("Daily Challenges"), nullptr);
    auto self = daily.RefAs<UIDaily>();
    S::RoundButton(content, "Back", "blue", "icon_back",
                   {{0, 1}, {0, 1}, {S::kMargin + S::kIconButton * 0.5f, -S::kTopBarHeight * 0.5f + 6}, {S::kIconButton, S::kIconButton}})
        ->onClick.AddListener([self] {
            if (UIDaily* d = self.get()) d->DoClose();
        });
    S::Label(content, "Hint", tr("A new challenge every day"), ui::Box::Top(0, -S::kTopBarHeight - 50, 600, 50), S::kBodySize, S::kLight, true);

    Card easy = MakeCard(content, "Easy", "card_daily_easy", kCardsY + kCardPitch, tr("Easy"), 3, 0);
    Card normal = MakeCard(content, "Normal", "card_daily_normal", kCardsY, tr("Normal"), 5, kNormalStars);
    Card hard = MakeCard(content, "Hard", "card_daily_hard", kCardsY - kCardPitch, tr("Hard"), 10, kHardStars);
    // Turns a member function into a click callback. It holds a reference, not a bare `this`, and
    // tests it at the press, so a press does nothing once the dialog is gone.
    auto on = [self](void (UIDaily::*handler)()) {
        return [self, handler] {
            if (UIDaily* d = self.get()) (d->*handler)();
        };
    };
    easy.button->onClick.AddListener(on(&UIDaily::DailyEasy));
    normal.button->onClick.AddListener(on(&UIDaily::DailyNormal));
    hard.button->onClick.AddListener(on(&UIDaily::DailyHard));

    // BeforeShow works only through these references and skips the empty ones, so a part that is
    // not stored here simply never changes. The easy card has no lock and needs neither its info
    // nor a lock kept.
    daily.normalInfo_ = engine::Ref<engine::GameObject>::FromRaw(normal.info);
    daily.hardInfo_ = engine::Ref<engine::GameObject>::FromRaw(hard.info);
    daily.mNormalLock = engine::Ref<engine::GameObject>::FromRaw(normal.lock);
    daily.mHardLock = engine::Ref<engine::GameObject>::FromRaw(hard.lock);
    daily.mEasyLevelTxt = easy.progress->RefAs<engine::Text>();
    daily.mNormalLevelTxt = normal.progress->RefAs<engine::Text>();
    daily.mHardLevelTxt = hard.progress->RefAs<engine::Text>();
    daily.mEasyLevelChecked = engine::Ref<engine::GameObject>::FromRaw(easy.check);
    daily.mNormalLevelChecked = engine::Ref<engine::GameObject>::FromRaw(normal.check);
    daily.mHardLevelChecked = engine::Ref<engine::GameObject>::FromRaw(hard.check);
    // The background is a child of the content too, so it scales along with the cards.
    daily.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::ScreenTween(content)};
}

void UIDaily::Awake() {
    // The numbers 1, 2 and 3 must keep the order of the tables in SelectStoredBoard, which take
    // record.mode - 1 as their index.
    DailyEasyMode = DataGameModeSave(1, "DailyEasy", 0, false, 1);
    DailyNormalMode = DataGameModeSave(2, "DailyNormal", kNormalStars, true, 1);
    DailyHardMode = DataGameModeSave(3, "DailyHard", kHardStars, true, 1);
}

void UIDaily::BeforeShow() {
    // The order matters: both covers go up first, the star count then lifts those it pays for, and
    // the info objects are set last because they read the covers' final state.
    if (mNormalLock) mNormalLock->SetActive(true);
    if (mHardLock) mHardLock->SetActive(true);
    DataGameUser* user = DataGameUser::Instance();
    ShowTask(user ? user->GetUserEasyDailyTask() : nullptr, mEasyLevelTxt, mEasyLevelChecked);
    ShowTask(user ? user->GetUserNormalDailyTask() : nullptr, mNormalLevelTxt, mNormalLevelChecked);
    ShowTask(user ? user->GetUserHardDailyTask() : nullptr, mHardLevelTxt, mHardLevelChecked);
    Navigator* control = ScreenRules::Control();
    // Without a controller the count is 0, which meets no price above zero, so the covers stay up.
    const int stars = control ? control->Stars() : 0;
    if (stars >= kNormalStars) {
        DailyNormalMode.isLock = false;
        if (mNormalLock) mNormalLock->SetActive(false);
    }
    if (stars >= kHardStars) {
        DailyHardMode.isLock = false;
        // The mode's flag and the cover change together: Choose reads only the flag, the player
        // sees only the cover.
        if (mHardLock) mHardLock->SetActive(false);
    }
    // A locked card shows only its cover, which names it.
    if (normalInfo_) normalInfo_->SetActive(!mNormalLock || !mNormalLock->activeSelf());
    if (hardInfo_) hardInfo_->SetActive(!mHardLock || !mHardLock->activeSelf());
}

void UIDaily::AfterShow() {
    UIDialog::AfterShow();
    ScreenRules::SwitchMenuVideo();
}

void UIDaily::DailyEasy() {
    // Without a user the task is null, which Choose handles like a day whose tasks have not been
    // made.
    DataGameUser* user = DataGameUser::Instance();
    Choose(DailyEasyMode, user ? user->GetUserEasyDailyTask() : nullptr, "easy");
}

void UIDaily::DailyNormal() {
    DataGameUser* user = DataGameUser::Instance();
    Choose(DailyNormalMode, user ? user->GetUserNormalDailyTask() : nullptr, "normal");
}

void UIDaily::DailyHard() {
    DataGameUser* user = DataGameUser::Instance();
    Choose(DailyHardMode, user ? user->GetUserHardDailyTask() : nullptr, "hard");
}

// Every test comes before the first Choose call on the controller, so a false result leaves its
// selection as it was. A record fits only while its level is the id of the present task for that
// mode and this task is unsolved.
bool UIDaily::SelectStoredBoard(const SavedBoard::Record& record) {
    DataGameUser* user = DataGameUser::Instance();
    Navigator* control = ScreenRules::Control();
    if (!user || !control || record.kind != Define::GameMode::daily) return false;
    DataGameModeSave* modes[] = {&DailyEasyMode, &DailyNormalMode, &DailyHardMode};
    DataGameLevelSave* tasks[] = {user->GetUserEasyDailyTask(), user->GetUserNormalDailyTask(), user->GetUserHardDailyTask()};
    // Guards the two table lookups below: mode 2 reads index 1, the normal entry, while 0 or 4
    // would read outside the arrays.
    if (record.mode < 1 || record.mode > 3) return false;
    DataGameLevelSave* task = tasks[record.mode - 1];
    if (!task || task->id != record.level || task->levelState == Define::LevelState::isFinish) return false;
    // The kind is set here as well; Choose leaves it as the controller has it.
    control->ChooseKind(Define::GameMode::daily);
    control->ChooseMode(modes[record.mode - 1]);
    control->ChooseLevel(task->id);
    control->ChooseDaily(task);
    return true;
}

// The steps run from silent to final: a locked card gives no sound, a missing task only a click
// and a log line, a solved one the TipSolved dialog. In all these cases this screen stays open;
// only an unsolved task closes it.
void UIDaily::Choose(DataGameModeSave& mode, DataGameLevelSave* task, const char* which) {
    if (mode.isLock) return;   // locked: silent
    ScreenRules::PlayClick();
    Navigator* control = ScreenRules::Control();
    if (!control) return;
    if (!task) {
        // Only a processed login day makes the tasks; until then there is nothing to play.
        engine::Log::Warning(std::string("UIDaily: there is no ") + which + " daily task yet");
        return;
    }
    if (task->levelState == Define::LevelState::isFinish) {
        control->Show(Navigator::Screen::TipSolved, true, nullptr, nullptr);
        return;
    }
    // Passes the address of this dialog's own member, which is valid only as long as the dialog
    // exists.
    control->ChooseMode(&mode);
    control->ChooseLevel(task->id);
    control->ChooseDaily(task);
    auto self = RefAs<UIDaily>();
    // Play starts from the callback, not here. The controller is fetched again inside it, and the
    // dialog is held by reference, so no pointer taken before the close is used after it.
    Close(true, false, [self] {
        if (Navigator* c = ScreenRules::Control()) c->PlayChosen(self.get());
    });
}
