// A saved board whose stored text is there but holds no board: each is removed with one log line that
// names the record and says so, and Play goes its usual way.
#include <gtest/gtest.h>

#include <string>

#include "board/SavedBoard.h"
#include "engine/io/PreferenceStore.h"
#include "flows/ScreenFlow.h"

namespace {
struct SavedBoardDamage : ScreenFlow {};
}  // namespace

TEST_F(SavedBoardDamage, AnEmptyRecordIsRemovedWithOneLogLine) {
    BootToHome();
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"an empty text", "", "is empty; it is removed"},
        {"an empty object", "{}", "is dropped: no such level"},
        {"a level with no tiles", R"({"kind":0,"mode":1,"level":2,"tiles":[],"history":[]})", "is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->Relaunch();
        engine::PreferenceStore::Shared().SetString(SavedBoard::kSaveName, c.text);
        Settle();
        log.Clear();
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        EXPECT_TRUE(Shown("Canvas/UIMenu")) << "no continue prompt";
        int lines = 0;
        for (const std::string& line : log.Lines())
            if (line.find("SavedBoard") != std::string::npos) {
                ++lines;
                EXPECT_NE(line.find(c.logged), std::string::npos) << line;
            }
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(engine::PreferenceStore::Shared().HasKey(SavedBoard::kSaveName));
    }
}
