/*
 * Fills the result dialog from the chosen mode and level and from the figures given to SetResult.
 * SetResult has to come before the showing, because BeforeShow reads result_ and the buttons later
 * use the stored callbacks. Retry, Next and the desktop's Escape follow one pattern: hide the
 * sparks, close this dialog, then act in the close callback. Trophy and Share leave the result
 * open.
 */
#include "screens/UITipScore.h"

#include <algorithm>

#include "ads/AdSdk.h"
#include "board/Navigator.h"
#include "data/DataBestTimes.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameUser.h"
#include "engine/render/SpriteCache.h"
#include "platform/Device.h"
#include "screens/TipPanel.h"
#include "services/FBSdk.h"
#include "services/Speaker.h"
#include "data/DataGameProgress.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 600.f;
constexpr float kPanelHeight = 700.f;
constexpr float kBarHeight = 28.f;
// Shared by the track, the fill and the progress label, so the three stay on one line when it is
// changed.
constexpr float kBarY = 70.f;
constexpr float kStarSize = 110.f;
constexpr float kSparkSize = 90.f;
constexpr float kBestY = 22.f;
// Offsets of the sparks around the star, which sits at (0, 205). The builder makes one spark for
// each entry, in this order, and OpenStar counts them in the same order.
constexpr std::array<engine::Vec2, 3> kSparks = {engine::Vec2{-85, 220}, engine::Vec2{80, 250}, engine::Vec2{60, 170}};

void Click() {
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
}

// The new-mode notice can still lie over the result, so each way out also closes it. It does
// nothing without a navigator or when the notice is not shown.
void CloseTopIfShown() {
    Navigator* control = Navigator::Current();
    if (UIDialog* top = control ? control->Find(Navigator::Screen::TipTop) : nullptr; top && top->IsShow()) top->Close(true, false, nullptr);
}
}  // namespace

void UITipScore::RegisterTemplate() {
    DialogTemplate::Register<UITipScore>([](UITipScore& dialog) {
        using engine::SpriteCache;
        engine::GameObject* panel = TipPanel::Build(dialog, tr("Level Complete!"), kPanelWidth, kPanelHeight);
        ui::MakeImage(panel, "Star", SpriteCache::Get("UI/star_on"), ui::Box::Center(0, 205, kStarSize, kStarSize))
            ->raycastTarget = false;
        for (size_t i = 0; i < kSparks.size(); ++i) {
            auto* spark = ui::MakeImage(panel, "Spark" + std::to_string(i), SpriteCache::Get("UI/particle_spark"),
                                        ui::Box::Center(kSparks[i].x, kSparks[i].y, kSparkSize, kSparkSize));
            spark->raycastTarget = false;
            dialog.mStarPartical.push_back(engine::Ref<engine::GameObject>::FromRaw(spark->gameObject()));
        }
        auto* num = TipPanel::Label(panel, "StarNum", engine::Language::Number(0), ui::Box::Center(0, 130, 200, 56), 46);
        num->bold = true;
        ui::MakePanel(panel, "BarTrack", SpriteCache::Get("UI/progress_track"),
                      ui::Box::Center(-40, kBarY, kBarWidth, kBarHeight));
        // The fill starts at the track's left end: -40 - 240 / 2 = -160. With the pivot on its
        // left edge, a change of width in BeforeShow moves only the right end.
        ui::Box fillBox = ui::Box::Center(-40 - kBarWidth * 0.5f, kBarY, kBarMinWidth, kBarHeight);
        fillBox.pivot = {0.f, 0.5f};
        auto* fill = ui::MakePanel(panel, "BarFill", SpriteCache::Get("UI/progress_fill"), fillBox);
        auto* progress = TipPanel::Label(panel, "StarProgress", engine::Language::Digits("0/60"), ui::Box::Center(140, kBarY, 110, 40), 28);
        auto* rest = TipPanel::Label(panel, "RestInfo", "", ui::Box::Center(0, -35, kPanelWidth - 90, 120), 28);
        auto* best = TipPanel::Label(panel, "BestTime", "", ui::Box::Center(0, kBestY, kPanelWidth - 90, 36), 28);
        best->bold = true;
        // Hidden until BeforeShow has a time to put in it.
        best->gameObject()->SetActive(false);
        dialog.mBestTime = best->RefAs<engine::Text>();

        auto ref = dialog.RefAs<UITipScore>();
        auto* retry = TipPanel::Button(panel, "Retry", "blue", tr("Retry"), ui::Box::Bottom(-120, 150, 210, 88));
        retry->onClick.AddListener([ref] {
            if (UITipScore* d = ref.get()) d->ClickToRetry();
        });
        auto* next = TipPanel::Button(panel, "Next", "green", tr("Next"), ui::Box::Bottom(120, 150, 210, 88));
        next->onClick.AddListener([ref] {
            if (UITipScore* d = ref.get()) d->ClickToNextLevel();
        });
        auto* share = ui::MakeButton(panel, "Share", SpriteCache::Get("UI/btn_round_orange"),
                                     ui::Box::Bottom(-60, 45, 80, 80));
        ui::MakeImage(share->gameObject(), "Icon", SpriteCache::Get("UI/icon_share"), ui::Box::Center(0, 0, 46, 46))
            ->raycastTarget = false;
        share->onClick.AddListener([ref] {
            if (UITipScore* d = ref.get()) d->FBShare();
        });
        auto* trophy = ui::MakeButton(panel, "Trophy", SpriteCache::Get("UI/btn_round_blue"),
                                      ui::Box::Bottom(60, 45, 80, 80));
        ui::MakeImage(trophy->gameObject(), "Icon", SpriteCache::Get("UI/icon_trophy"), ui::Box::Center(0, 0, 50, 50))
            ->raycastTarget = false;
        trophy->onClick.AddListener([ref] {
            if (UITipScore* d = ref.get()) d->OnTrophyBtn();
        });

        // The desktop's keys: Enter is Next, R Retry; Escape leaves for the level select (DoClose).
        dialog.SetKeyButtons(next, nullptr);
        // R gets its own entry because SetKeyButtons takes just the confirm and the cancel button.
        dialog.keyButtons.push_back({engine::KeyCode::R, retry->RefAs<engine::Selectable>()});
        dialog.mPresentStarNum = num->RefAs<engine::Text>();
        dialog.mPresentStarProgress = progress->RefAs<engine::Text>();
        dialog.mStarProgressBar = engine::Ref<engine::GameObject>::FromRaw(fill->gameObject());
        dialog.mReststarInfo = rest->RefAs<engine::Text>();
        // This is the button's caption, not the button: BeforeShow switches it between Next and
        // Menu. It relies on the caption being a child named "Text".
        dialog.mNextLevelBtn = next->gameObject()->Find("Text")->GetComponent<engine::Text>()->RefAs<engine::Text>();
        dialog.mCanShare = engine::Ref<engine::GameObject>::FromRaw(share->gameObject());
        dialog.mTrophy = engine::Ref<engine::GameObject>::FromRaw(trophy->gameObject());
    });
}

// Shows the first count sparks and hides the rest: with three, OpenStar(2) leaves the third
// hidden. Zero hides them all, and a count above the size shows them all.
void UITipScore::OpenStar(int count) {
    for (int i = 0; i < static_cast<int>(mStarPartical.size()); ++i)
        if (engine::GameObject* star = mStarPartical[i].get()) star->SetActive(i < count);
}

void UITipScore::CloseAllStar() { OpenStar(0); }

// The share button is hidden when there is no SDK instance or it offers no share.
void UITipScore::UpdateBtnState() {
    FBSdk* fb = FBSdk::Instance();
    if (engine::GameObject* share = mCanShare.get()) share->SetActive(fb && fb->IsShareOffered());
}

// Sparks and side buttons are set before the mode is looked up, so they are right even when no
// mode is chosen. In that case the method returns early and the texts and the bar keep what they
// had.
void UITipScore::BeforeShow() {
    OpenStar(static_cast<int>(mStarPartical.size()));
    UpdateBtnState();
    AdSdk* ads = AdSdk::Instance();
    if (engine::GameObject* trophy = mTrophy.get()) trophy->SetActive(ads && ads->IsShowRewardBoard());
    Navigator* control = Navigator::Current();
    if (!control || !control->ChosenMode()) return;
    if (engine::Text* line = mBestTime.get()) {
        line->text = BestTimeText(result_);
        // Switched both ways on each opening, as the line may still be showing from an earlier
        // win.
        line->gameObject()->SetActive(!line->text.empty());
    }
    const DataGameModeSave& mode = *control->ChosenMode();
    const int level = control->ChosenLevel();
    int m = control->ModeStars(mode.gameModeName);
    const bool inMode = level >= 1 && level <= static_cast<int>(mode.levels.size());
    // A level not yet marked finished is missing from ModeStars, so this win is added by hand; a
    // finished one is already in the count. With 12 stars stored and level 13 just won but
    // unmarked, m is 13. The range check guards the index, as levels count from 1 and the vector
    // from 0.
    if (inMode && mode.levels[level - 1].levelState != Define::LevelState::isFinish) m += 1;
    if (engine::Text* t = mPresentStarNum.get()) t->text = engine::Language::Number(m);
    if (engine::Text* t = mPresentStarProgress.get()) t->text = engine::Format(tr("%s/%s"), {engine::Language::Number(m), engine::Language::Number(kLevelsPerMode)});
    if (engine::GameObject* bar = mStarProgressBar.get())
        bar->transform.sizeDelta.x = std::max(static_cast<float>(m) / kLevelsPerMode * kBarWidth, kBarMinWidth);
    engine::Text* rest = mReststarInfo.get();
    // The plural form is chosen by the number left, the same number that is printed: 59 stars
    // leave 1 and take the singular.
    if (rest)
        rest->text = engine::Format(trn("Collect more %1$s star to complete the %2$s levels!",
                                        "Collect more %1$s stars to complete the %2$s levels!", kLevelsPerMode - m),
                                    {engine::Language::Number(kLevelsPerMode - m), DataGameProgress::ShownName(mode.gameModeName)});
    // True when the following level number exists in the mode. In a mode of 60 levels, level 59
    // gives 60 and Next; level 60 gives 61 and Menu.
    const bool hasNext = level + 1 >= 1 && level + 1 <= static_cast<int>(mode.levels.size());
    if (engine::Text* next = mNextLevelBtn.get()) next->text = hasNext ? tr("Next") : tr("Menu");
    // Must stay after the "collect more" text, which it replaces on the last level.
    if (!hasNext && rest) rest->text = engine::Format(tr("%s levels complete!"), {DataGameProgress::ShownName(mode.gameModeName)});
}

// An empty string means no line at all, and BeforeShow hides the label for it. newBest is tested
// before best, so a record is not also compared with a best time.
std::string UITipScore::BestTimeText(const LevelPlay::Result& result) {
    if (result.seconds <= 0) return "";
    const std::string time = DataBestTimes::FormatTime(result.seconds);
    // Only the store says what is a best: a time it refused has none to compare with.
    if (result.newBest) return engine::Format(tr("%s  new best"), {time});
    if (result.best) return engine::Format(tr("%s  best %s"), {time, DataBestTimes::FormatTime(*result.best)});
    return time;
}

// Only stores the values; nothing on screen changes until BeforeShow runs.
void UITipScore::SetResult(const LevelPlay::Result& result, std::function<void()> retry, std::function<void()> next) {
    result_ = result;
    retry_ = std::move(retry);
    next_ = std::move(next);
}

void UITipScore::ClickToRetry() {
    Click();
    CloseAllStar();
    // The callback takes its own copy of retry_, so it does not need the dialog's field when it
    // runs. The board is restarted first, then the notice is closed. An empty function is skipped.
    Close(true, false, [retry = retry_] {
        if (retry) retry();
        CloseTopIfShown();
    });
}

void UITipScore::ClickToNextLevel() {
    Click();
    CloseAllStar();
    // Works like the retry. After the last level next_ holds the way back, so the same button
    // serves as Menu.
    Close(true, false, [next = next_] {
        if (next) next();
        CloseTopIfShown();
    });
}

void UITipScore::DoClose() {
    // Only while on top: a notice over the result (a new chapter's) keeps the back key to itself.
    if (platform::Device::Current().IsPhone() || !IsShow() || TopDialog() != this) return;
    Click();
    CloseAllStar();
    // The game screen is looked up inside the callback, so it is closed only after the result and
    // only if the navigator still finds it.
    Close(true, false, [] {
        Navigator* control = Navigator::Current();
        if (UIDialog* game = control ? control->Find(Navigator::Screen::Game) : nullptr) game->Close(true, true, nullptr);
        CloseTopIfShown();
    });
}

// The More screen opens without closing the result.
void UITipScore::OnTrophyBtn() {
    Click();
    if (Navigator* control = Navigator::Current()) control->Show(Navigator::Screen::More, true, nullptr, nullptr);
}

void UITipScore::FBShare() {
    Click();
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}
