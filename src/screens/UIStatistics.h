#pragma once
// The player's statistics, opened from the options on the desktop: games started and won, the win rate,
// the present and the longest run of days played, and the fastest best times. Its Close button and the
// back key close it. The automation's dump gains the same figures as its "stats" section.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "data/DataBestTimes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UIStatistics : public UIDialog {
public:
    static constexpr int kBestRows = 5;

    struct Figures {
        int started = 0;
        int won = 0;
        std::optional<int> winRate;   // whole percent; none before the first game
        int streak = 0;
        int longestStreak = 0;
        std::vector<DataBestTime> fastest;   // every best time, fastest first
    };

    engine::Ref<engine::Text> mStarted;
    engine::Ref<engine::Text> mWon;
    engine::Ref<engine::Text> mWinRate;
    engine::Ref<engine::Text> mStreak;
    engine::Ref<engine::Text> mLongestStreak;
    std::array<engine::Ref<engine::Text>, kBestRows> mBestLevel;
    std::array<engine::Ref<engine::Text>, kBestRows> mBestTime;
    engine::Ref<engine::Text> mNoBest;

    static void RegisterTemplate() { DialogTemplate::Register<UIStatistics>(Layout); }
    // The "stats" dump section and the "best-time LEVEL SECONDS" command (offers a won board's time).
    static void RegisterAutomation();

    static Figures Gather();
    static nlohmann::ordered_json Dump();
    // "Classic  Level 12", "Daily Hard  Board 45" for a best-time key; the key itself when it names no
    // level the game has.
    static std::string LevelTitle(const std::string& levelKey);
    // "12 %"-style texts of the figures.
    static std::string WinRateText(const std::optional<int>& rate);
    static std::string DaysText(int days);

    void Refresh();

protected:
    void BeforeShow() override;

private:
    static void Layout(UIStatistics& dialog);
};
