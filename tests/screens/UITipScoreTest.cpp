#include <gtest/gtest.h>

#include "data/BestTimeStore.h"
#include "data/DataBestTimes.h"
#include "screens/UITipScore.h"

// The result's line says "new best" only when the best-time store took the win as one: a time it refused
// (over its limit) or a slower one is no best.
TEST(UITipScoreTest, TheResultLineTrustsTheStoresAnswerAlone) {
    const auto t = [](int s) { return DataBestTimes::FormatTime(s); };
    const int refused = BestTimeStore::kMaxSeconds + 5;
    struct Case {
        const char* what;
        LevelPlay::Result result;
        std::string line;
    };
    const Case cases[] = {
        {"a first win", {75, 75, std::nullopt, true}, t(75) + "  new best"},
        {"a faster win", {60, 60, 75, true}, t(60) + "  new best"},
        {"a slower win", {90, 75, 75, false}, t(90) + "  best " + t(75)},
        {"a win the store refused, no best before", {refused, std::nullopt, std::nullopt, false}, t(refused)},
        {"a win the store refused over a best", {refused, 75, 75, false}, t(refused) + "  best " + t(75)},
        {"no clock (the phone)", {0, std::nullopt, std::nullopt, false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UITipScore::BestTimeText(c.result), c.line) << c.what;
}
