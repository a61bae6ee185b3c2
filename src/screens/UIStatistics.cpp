/*
 * Fills a popup of text rows from the game's data objects and offers the same figures to the
 * automation. Layout creates the rows with empty values and keeps references to them, and
 * BeforeShow has Refresh write the texts. Refresh and Dump both take their numbers from Gather, so
 * the popup and the dump follow the same rules. The data objects are looked up on each call and
 * may be absent, in which case the figures keep their defaults.
 */
#include "screens/UIStatistics.h"

#include <algorithm>
#include <charconv>

#include "board/Navigator.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataLoginStreak.h"
#include "data/DataStatistics.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
using Json = nlohmann::ordered_json;
// Layout of the panel, from its top edge (rows) and bottom edge (the button).
constexpr float kPanelWidth = 620.f;
constexpr float kPanelHeight = 940.f;
constexpr float kRowLeft = 70.f;
constexpr float kFirstRowY = -120.f;
constexpr float kRowStep = 62.f;
constexpr float kRowHeight = 54.f;
constexpr float kValueWidth = 200.f;
// Placed from the five figure rows above: -120 - 310 - 30 = -460, which puts the first best time
// at -524 and the fifth at -732. The Close button sits at 96 from the bottom, that is -844, so
// another figure row or best time has to fit into that gap.
constexpr float kBestHeadingY = kFirstRowY - 5 * kRowStep - 30.f;
constexpr float kBestFirstY = kBestHeadingY - 64.f;
constexpr float kBestStep = 52.f;
constexpr float kCloseY = 96.f;
constexpr float kCloseButton = 84.f;
// Indexed by the middle number of a daily key minus one, so the order is part of the key's
// meaning. The names are only marked for translation here; LevelTitle translates them when it uses
// them.
constexpr const char* kDailyNames[] = {trNoop("Daily Easy"), trNoop("Daily Normal"), trNoop("Daily Hard")};

// Makes a caption at the left and an empty value at the right, and returns the value, the part
// that Refresh rewrites. The caption gets 620 - 140 - 200 = 280 units, so the two meet without
// overlapping.
engine::Text* Row(engine::GameObject* panel, const std::string& name, const std::string& label, float y) {
    S::Label(panel, name + "Label", label, {{0, 1}, {0, 1}, {kRowLeft, y}, {kPanelWidth - 2 * kRowLeft - kValueWidth, kRowHeight}, {0, 0.5f}},
             S::kBodySize, S::kInk, false, engine::HorizontalAlign::Left);
    return S::Label(panel, name, "", {{1, 1}, {1, 1}, {-kRowLeft, y}, {kValueWidth, kRowHeight}, {1, 0.5f}}, S::kBodySize, S::kInk, true,
                    engine::HorizontalAlign::Right);
}

// "normal-3-12" -> {"normal", 3, 12}; the key is checked by DataBestTimes.
struct KeyParts {
    std::string kind;
    int mode = 0;
    int level = 0;
};
std::optional<KeyParts> Split(const std::string& key) {
    // The check has to come first: the code below counts on two dashes with numbers after them,
    // and std::stoi throws on text that is not a number.
    if (!DataBestTimes::IsLevelKey(key)) return std::nullopt;
    // The first and second dash cut the key in three: "daily-2-45" has them at 5 and 7, giving
    // "daily", 2 and 45.
    const size_t a = key.find('-'), b = key.find('-', a + 1);
    return KeyParts{key.substr(0, a), std::stoi(key.substr(a + 1, b - a - 1)), std::stoi(key.substr(b + 1))};
}
}  // namespace

void UIStatistics::Layout(UIStatistics& dialog) {
    engine::GameObject* panel = S::PopupPanel(dialog.gameObject(), kPanelWidth, kPanelHeight);
    S::PopupTitle(panel, tr("Statistics"));
    dialog.mStarted = Row(panel, "Started", tr("Games started"), kFirstRowY)->RefAs<engine::Text>();
    dialog.mWon = Row(panel, "Won", tr("Games won"), kFirstRowY - kRowStep)->RefAs<engine::Text>();
    dialog.mWinRate = Row(panel, "WinRate", tr("Win rate"), kFirstRowY - 2 * kRowStep)->RefAs<engine::Text>();
    dialog.mStreak = Row(panel, "Streak", tr("Login streak"), kFirstRowY - 3 * kRowStep)->RefAs<engine::Text>();
    dialog.mLongestStreak = Row(panel, "LongestStreak", tr("Longest streak"), kFirstRowY - 4 * kRowStep)->RefAs<engine::Text>();

    S::Label(panel, "BestHeading", tr("Best times"), ui::Box::Top(0, kBestHeadingY, kPanelWidth - 2 * kRowLeft, 56), S::kHeadingSize, S::kInk, true);
    for (int i = 0; i < kBestRows; ++i) {
        const std::string n = std::to_string(i + 1);
        auto [level, time] = std::pair{
            S::Label(panel, "BestLevel" + n, "",
                     {{0, 1}, {0, 1}, {kRowLeft, kBestFirstY - i * kBestStep}, {kPanelWidth - 2 * kRowLeft - 120, kRowHeight}, {0, 0.5f}},
                     S::kSmallSize, S::kInkSoft, false, engine::HorizontalAlign::Left),
            S::Label(panel, "BestTime" + n, "", {{1, 1}, {1, 1}, {-kRowLeft, kBestFirstY - i * kBestStep}, {120, kRowHeight}, {1, 0.5f}},
                     S::kSmallSize, S::kInk, true, engine::HorizontalAlign::Right)};
        dialog.mBestLevel[i] = level->RefAs<engine::Text>();
        dialog.mBestTime[i] = time->RefAs<engine::Text>();
    }
    // Shares the space of the best-time rows, which are blank whenever this text is shown.
    dialog.mNoBest = S::Label(panel, "NoBest", tr("Win a level to set a best time."),
                              ui::Box::Top(0, kBestFirstY - kBestStep, kPanelWidth - 2 * kRowLeft, 2 * kRowHeight), S::kSmallSize, S::kInkSoft)
                         ->RefAs<engine::Text>();

    auto self = dialog.RefAs<UIStatistics>();
    // Used by both the wide button and the corner one. The reference is tested because a click may
    // come after the dialog is gone.
    auto close = [self] {
        if (UIStatistics* d = self.get()) d->DoClose();
    };
    engine::Button* closeButton =
        S::WideButton(panel, "Close", "green", ui::Box::Bottom(0, kCloseY, S::kWideButtonWidth, S::kButtonHeight), tr("Close"));
    closeButton->onClick.AddListener(close);
    dialog.SetKeyButtons(closeButton, nullptr);
    S::RoundButton(panel, "CloseCorner", "red", "icon_close", {{1, 1}, {1, 1}, {-30, -30}, {kCloseButton, kCloseButton}})->onClick.AddListener(close);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(panel)};
}

// The figures are read again at each showing, so games played since the last one are counted.
void UIStatistics::BeforeShow() { Refresh(); }

void UIStatistics::Refresh() {
    const Figures f = Gather();
    S::SetText(mStarted, engine::Language::Number(f.started));
    S::SetText(mWon, engine::Language::Number(f.won));
    S::SetText(mWinRate, WinRateText(f.winRate));
    S::SetText(mStreak, DaysText(f.streak));
    S::SetText(mLongestStreak, DaysText(f.longestStreak));
    for (int i = 0; i < kBestRows; ++i) {
        // Rows beyond the number of best times are set to empty text instead of being skipped, or
        // they would keep what an earlier showing wrote.
        const bool has = i < static_cast<int>(f.fastest.size());
        S::SetText(mBestLevel[i], has ? LevelTitle(f.fastest[i].level) : "");
        S::SetText(mBestTime[i], has ? DataBestTimes::FormatTime(f.fastest[i].seconds) : "");
    }
    if (mNoBest) mNoBest->gameObject()->SetActive(f.fastest.empty());
}

UIStatistics::Figures UIStatistics::Gather() {
    Figures f;
    if (DataStatistics* stats = DataStatistics::Instance()) {
        f.started = stats->playTimes();
        f.won = stats->winTimes();
    }
    // A continued board counts its win without a new start, so the rate is held at 100.
    if (f.started > 0) f.winRate = static_cast<int>(std::min<long long>(100, (100LL * f.won + f.started / 2) / f.started));
    if (DataLoginStreak* streak = DataLoginStreak::Instance()) {
        f.streak = streak->Current();
        f.longestStreak = streak->Longest();
    }
    if (DataBestTimes* best = DataBestTimes::Instance()) f.fastest = best->Fastest();
    return f;
}

Json UIStatistics::Dump() {
    const Figures f = Gather();
    Json best = Json::array();
    // All best times go into the dump, not just the kBestRows that the popup has room for.
    for (const DataBestTime& entry : f.fastest) best.push_back({{"level", entry.level}, {"seconds", entry.seconds}});
    const Navigator* control = Navigator::Current();
    const UIDialog* dialog = control ? control->Find(Navigator::Screen::Statistics) : nullptr;
    // Without a navigator or a dialog found, "shown" is false and the figures are still reported.
    // A missing win rate becomes null, which keeps it apart from a rate of 0.
    return {{"shown", dialog && dialog->IsShow()},
            {"started", f.started},
            {"won", f.won},
            {"winRate", f.winRate ? Json(*f.winRate) : Json(nullptr)},
            {"streak", f.streak},
            {"longestStreak", f.longestStreak},
            {"best", best}};
}

void UIStatistics::RegisterAutomation() {
    engine::ScriptRunner::AddDumpSection("stats", [] { return Dump(); });
    engine::ScriptRunner::AddCommand("best-time", [](engine::ScriptRunner& runner, const std::string& args) -> std::string {
        const std::string usage = "usage: best-time LEVEL SECONDS (LEVEL as normal-MODE-LEVEL or daily-DIFFICULTY-LEVEL)";
        const size_t space = args.find(' ');
        if (space == std::string::npos) return usage;
        // Cut at the first space; a further space stays in the number part and makes the test
        // below fail.
        const std::string key = args.substr(0, space), number = args.substr(space + 1);
        int seconds = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // The number must be used up to its last character, so "90s" gets the usage text, as does
        // a value too large for an int. std::from_chars reports such cases in its result and does
        // not throw.
        if (ec != std::errc() || end != number.data() + number.size() || !DataBestTimes::IsLevelKey(key)) return usage;
        if (seconds < 1 || seconds > DataBestTimes::kMaxSeconds)
            return "best-time: SECONDS is 1 to " + std::to_string(DataBestTimes::kMaxSeconds);
        if (DataBestTimes* times = DataBestTimes::Instance()) times->Offer(key, seconds);
        // Lets one frame pass after the offer before the command returns.
        runner.RunFrames(1);
        return "";
    });
}

std::string UIStatistics::LevelTitle(const std::string& levelKey) {
    auto parts = Split(levelKey);
    // Text that is not a level key is returned unchanged, so the row still shows something.
    if (!parts) return levelKey;
    // A daily key's middle number is a difficulty from 1 to 3, used as an index minus one:
    // "daily-1-7" takes the first name and board 7.
    if (parts->kind == "daily")
        return engine::Format(tr("%s  Board %s"), {tr(kDailyNames[parts->mode - 1]), engine::Language::Number(parts->level)});
    // Fallback for a mode that is not in the progress list, or when there is no progress object:
    // "normal-3-12" then reads as mode 3, level 12. A matching id replaces it with the mode's
    // shown name.
    std::string mode = engine::Format(tr("Mode %s"), {engine::Language::Number(parts->mode)});
    if (DataGameProgress* progress = DataGameProgress::Instance())
        for (DataGameModeSave* m : progress->GetAllDataGameModeList())
            if (m->id == parts->mode) mode = DataGameProgress::ShownName(m->gameModeName);
    return engine::Format(tr("%s  Level %s"), {mode, engine::Language::Number(parts->level)});
}

// The dash stands for "no games yet"; a rate of 0 is a real value and is shown as a percentage.
std::string UIStatistics::WinRateText(const std::optional<int>& rate) { return rate ? engine::Language::Percent(*rate) : "-"; }

std::string UIStatistics::DaysText(int days) {
    // The count is used twice: trn picks the singular or plural form by it, and the placeholder
    // takes the number already formatted for the language.
    return engine::Format(trn("%s day", "%s days", days), {engine::Language::Number(days)});
}
