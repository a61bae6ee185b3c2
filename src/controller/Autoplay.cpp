/*
 * Turns a LEVELS text into a list of levels, plays them in order on the running application and
 * writes JSON about each one. Run drives frames until the main scene exists; then, for each level,
 * BoardAutomation::Play puts the board up, AutoPlayer::Solve clears it and FinishWinFlow answers
 * the dialogs of the win. A level counts as cleared only when the solver, the win flag and the
 * dialogs have all come through. Totals sums the finished lines by key, so the key names written
 * in Run and those listed in Totals::Add have to agree.
 */
#include "controller/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "controller/GameScenes.h"
#include "controller/UIControl.h"
#include "controller/AutoPlayer.h"
#include "controller/BoardAutomation.h"
#include "controller/LayoutAutoplay.h"
#include "board/UIGame.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"

namespace {
constexpr long kBootFrames = 600;
constexpr long kWinFrames = 600;    // from the board cleared to the win (well under 10 s of game time)
constexpr long kFlowFrames = 900;   // through the gift and result dialogs

void Frame() { engine::Application::RunFrame(); }

// Splits at the first dash and takes both ends as inclusive: "1-60" gives 1 and 60. A text with no
// dash, or with nothing before or after it, fails, the latter because stoi throws on an empty
// string. The outputs may already be written when this returns false.
bool ParseRange(const std::string& text, int max, int& first, int& last) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    try {
        size_t used = 0;
        first = std::stoi(text.substr(0, dash), &used);
        // stoi stops quietly at the first character it can't use, so the count it consumed must
        // reach the dash: "5x-9" uses 1 of 2 and is refused.
        if (used != dash) return false;
        const std::string tail = text.substr(dash + 1);
        last = std::stoi(tail, &used);
        if (used != tail.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return first >= 1 && last <= max && first <= last;
}

// A tween that is still playing holds back the answer in FinishWinFlow; a dialog without any
// animation is ready at once.
bool Opening(const UIDialog* dialog) {
    if (!dialog->aniDialog) return false;
    for (const auto& tween : *dialog->aniDialog)
        if (tween && tween->isPlaying()) return true;
    return false;
}

// Plays through the dialogs of the win as a player: OK on a gift, the close button of a rating
// prompt, until the result dialog is up (a mode) or the game screen has closed (a daily).
bool FinishWinFlow(UIControl& control, bool daily, long& frames) {
    // Each dialog is answered once per showing; it stays up for a moment after its closing tween.
    bool giftAnswered = false, rateAnswered = false;
    // The bound turns a dialog that fails to appear into a level that is not cleared, instead of a
    // run that hangs.
    for (long i = 0; i < kFlowFrames; ++i) {
        UIGame* game = control.uigame.get();
        UITipGetGift* gift = control.uiTipGetGift.get();
        UITipRate* rate = control.uiTipRate.get();
        UITipScore* score = control.uitipscore.get();
        if (daily && (!game || !game->IsShow())) return true;
        if (!daily && score && score->IsShow() && !Opening(score)) return true;
        // The flag is cleared only once the dialog is down, so a second showing in the same win is
        // answered too.
        if (gift && !gift->IsShow()) giftAnswered = false;
        if (rate && !rate->IsShow()) rateAnswered = false;
        if (gift && gift->IsShow() && !Opening(gift) && !giftAnswered) {
            gift->OKBtn();
            giftAnswered = true;
        }
        if (rate && rate->IsShow() && !Opening(rate) && !rateAnswered) {
            rate->CloseDialog();
            rateAnswered = true;
        }
        Frame();
        ++frames;
    }
    return false;
}
}  // namespace

std::optional<std::vector<Autoplay::Level>> Autoplay::ParseLevels(const std::string& text, std::string& error) {
    // A path may hold commas: file: takes the whole text.
    if (text.rfind("file:", 0) == 0) {
        if (text.size() > 5) return std::vector<Level>{Level{.file = text.substr(5)}};
        error = "tilestack: bad value for --autoplay: " + text + " (expected file:PATH, a layout file or a folder)";
        return std::nullopt;
    }
    if (text.find(',') != std::string::npos) {
        std::vector<Level> all;
        size_t start = 0;
        // The <= lets a trailing comma yield one last empty piece, which is then refused: in
        // "7:1-3," the start reaches 6, equal to the size, and the piece is "".
        while (start <= text.size()) {
            // Without a further comma, find gives npos and min cuts the piece at the end of the
            // text; start then passes the size and the loop ends.
            const size_t comma = std::min(text.find(',', start), text.size());
            auto part = ParseLevels(text.substr(start, comma - start), error);
            // front() needs no check for an empty list, since a parsed piece holds at least one
            // level. The piece's own error is replaced by one that quotes the whole text.
            if (!part || !part->front().file.empty()) {
                error = "tilestack: bad value for --autoplay: " + text + " (expected MODE:FIRST-LAST, dailyN:FIRST-LAST or all, "
                        "or a comma-separated list of them)";
                return std::nullopt;
            }
            all.insert(all.end(), part->begin(), part->end());
            start = comma + 1;
        }
        return all;
    }
    std::vector<Level> levels;
    if (text == "all") {
        for (int mode = 1; mode <= BoardAutomation::kModes; ++mode)
            for (int level = 1; level <= BoardAutomation::kModeLevels; ++level)
                levels.push_back({Define::GameMode::normal, mode, level, {}});
        for (int kind = 1; kind <= BoardAutomation::kDailyKinds; ++kind)
            for (int level = 1; level <= BoardAutomation::kDailyLevels; ++level)
                levels.push_back({Define::GameMode::daily, kind, level, {}});
        return levels;
    }
    const size_t colon = text.find(':');
    auto fail = [&] {
        error = "tilestack: bad value for --autoplay: " + text + " (expected MODE:FIRST-LAST, dailyN:FIRST-LAST or all)";
        return std::nullopt;
    };
    if (colon == std::string::npos) return fail();
    const std::string head = text.substr(0, colon);
    const std::string range = text.substr(colon + 1);
    Level base;
    int max = BoardAutomation::kModeLevels;
    if (head.rfind("daily", 0) == 0) {
        const std::string n = head.substr(5);
        if (n.size() != 1 || n[0] < '1' || n[0] > '3') return fail();
        base.kind = Define::GameMode::daily;
        base.number = n[0] - '0';
        max = BoardAutomation::kDailyLevels;
    } else {
        // With one or two digits and nothing else, stoi can't throw; "07" is read as mode 7.
        if (head.empty() || head.size() > 2 || head.find_first_not_of("0123456789") != std::string::npos) return fail();
        base.number = std::stoi(head);
        if (base.number < 1 || base.number > BoardAutomation::kModes) return fail();
    }
    int first = 0, last = 0;
    if (!ParseRange(range, max, first, last)) return fail();
    for (int level = first; level <= last; ++level) {
        Level l = base;
        l.level = level;
        levels.push_back(l);
    }
    return levels;
}

// ParseLevels keeps file entries out of longer lists, so the loop below can rely on kind, number
// and level.
int Autoplay::Run(const std::vector<Level>& levels, std::ostream& out) {
    if (levels.size() == 1 && !levels.front().file.empty()) return LayoutAutoplay::Run(levels.front().file, out);
    engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    AutoPlayer::RunUntil([] { return UIControl::gUIControl.get() != nullptr; }, kBootFrames, Frame);
    UIControl* control = UIControl::gUIControl.get();
    if (!control || !control->uigame) {
        out << "{\"error\":\"the main scene did not come up\"}" << std::endl;
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    for (const Level& level : levels) {
        UIGame* game = control->uigame.get();
        // Read before Play, so that a deal made while the level starts is counted for this level.
        const int dealsBefore = game->DealCount();
        long levelFrames = 0;
        // A level that can't start still gets its line, with the counts at their defaults and
        // cleared false, and the run goes on; the reason goes to the log alone.
        std::string error = BoardAutomation::Play(level.kind, level.number, level.level);
        AutoPlayer::Stats stats;
        bool won = false;
        if (error.empty()) {
            stats = AutoPlayer::Solve(*game, Frame);
            levelFrames += stats.frames;
            long ran = 0;
            // An uncleared board skips the wait through the &&, leaving ran at 0.
            won = stats.cleared && AutoPlayer::RunUntil([game] { return game->mWin; }, kWinFrames, Frame, &ran);
            levelFrames += ran;
            if (won) won = FinishWinFlow(*control, level.kind == Define::GameMode::daily, levelFrames);
        } else {
            engine::Log::Error("autoplay: " + error);
        }
        nlohmann::ordered_json line;
        line["kind"] = GameModeName(level.kind);
        line["mode"] = level.number;
        line["level"] = level.level;
        line["tiles"] = stats.tiles;
        line["moves"] = stats.moves;
        line["undos"] = stats.undos;
        line["deals"] = game->DealCount() - dealsBefore;
        line["deadEnds"] = stats.deadEnds;
        line["restarts"] = stats.restarts;
        line["shuffles"] = stats.shuffles;
        line["frames"] = levelFrames;
        line["cleared"] = won;
        // endl flushes, so the lines of finished levels are out even if a later one stops the
        // program.
        out << line.dump() << std::endl;
        totals.Add(line, won);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const nlohmann::ordered_json summary = totals.Summary(seconds);
    out << summary.dump() << std::endl;
    return summary["failed"] == 0 ? 0 : 1;
}

// Keys outside kSummed, such as mode, level and tiles, are passed over, as adding them up would
// mean nothing.
void Autoplay::Totals::Add(const nlohmann::ordered_json& line, bool cleared) {
    static constexpr const char* kSummed[] = {"moves",    "undos",    "deals",    "deadEnds",
                                              "searched", "restarts", "shuffles", "frames"};
    ++levels_;
    cleared_ += cleared ? 1 : 0;
    for (const auto& [key, value] : line.items())
        if (std::find(std::begin(kSummed), std::end(kSummed), key) != std::end(kSummed))
            sums_[key] = sums_.value(key, 0LL) + value.get<long long>();
}

nlohmann::ordered_json Autoplay::Totals::Summary(double seconds) const {
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["levels"] = levels_;
    summary["cleared"] = cleared_;
    summary["failed"] = levels_ - cleared_;
    for (const auto& [key, value] : sums_.items()) summary[key] = value;
    summary["seconds"] = std::round(seconds * 100) / 100;
    return summary;
}
