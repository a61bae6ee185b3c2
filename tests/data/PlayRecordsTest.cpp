// The desktop's own records: best times, the run of days played and the guide's closed mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "data/DataBestTimes.h"
#include "data/DataGuide.h"
#include "data/DataLoginStreak.h"
#include "data/DataMyLayouts.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "layoutfiles/LayoutLibrary.h"
#include "support/TestEnvironment.h"

namespace {
// The accessors ask for Instance() on every call instead of holding a reference, so a test can go
// on using them after env.Restart(). Each test has a TestEnvironment of its own, so a record is
// empty until the test offers or stores something.
struct PlayRecordsTest : ::testing::Test {
    TestEnvironment env;
    static DataBestTimes& Times() { return *DataBestTimes::Instance(); }
    static DataLoginStreak& Streak() { return *DataLoginStreak::Instance(); }
    static DataMyLayouts& MyLayouts() { return *DataMyLayouts::Instance(); }
    static std::string Stored(const char* key) { return GameSaveData::Instance()->GetData(key); }
    // Puts raw text under a record's key without going through the record's class, which is how
    // damaged text gets planted. The tests call env.Restart() next, so that the record is loaded
    // from this text.
    static void Store(const char* key, const char* text) { engine::PreferenceStore::Shared().SetString(key, text); }
};
}  // namespace

TEST_F(PlayRecordsTest, LevelKeysNameModesAndDailiesOnly) {
    EXPECT_EQ(DataBestTimes::LevelKey(Define::GameMode::normal, 3, 12), "normal-3-12");
    EXPECT_EQ(DataBestTimes::LevelKey(Define::GameMode::daily, 3, 45), "daily-3-45");
    // An empty key stands for "no such level". Each row is wrong in one part: daily mode 3 is
    // accepted above but 4 is not, modes and levels count from 1, and rotate is a kind that gets
    // no key.
    for (auto [kind, mode, level] : {std::tuple{Define::GameMode::daily, 4, 1}, std::tuple{Define::GameMode::normal, 0, 1},
                                     std::tuple{Define::GameMode::normal, 1, 0}, std::tuple{Define::GameMode::rotate, 1, 1}})
        EXPECT_EQ(DataBestTimes::LevelKey(kind, mode, level), "") << mode << " " << level;
    // The leading zero, the plus sign and the space would pass a lenient number parser and give
    // one level several keys, so they are refused. 99999999999 does not fit a 32-bit int and has
    // to be refused without overflowing.
    for (const char* bad : {"", "normal", "normal-1", "normal-1-", "normal-01-2", "normal-1-2-3", "daily-4-1", "weekly-1-1",
                            "normal-+1-2", "normal- 1-2", "normal-1-99999999999"})
        EXPECT_FALSE(DataBestTimes::IsLevelKey(bad)) << bad;
}

TEST_F(PlayRecordsTest, ABestTimeIsKeptAcrossARelaunchAndBeatenOnlyByAFasterOne) {
    // A level without a time gives nullopt, so no number of seconds has to double as "none".
    EXPECT_EQ(Times().Best("normal-1-5"), std::nullopt);
    auto first = Times().Offer("normal-1-5", 151);
    EXPECT_TRUE(first.isNewBest);
    EXPECT_EQ(first.best, 151);
    env.Restart();
    EXPECT_EQ(Times().Best("normal-1-5"), 151);
    struct Case { int seconds; bool isNewBest; int best; };
    // The rows build on one another, starting from a best of 151. A tie (151) and a slower time
    // (200) change nothing, 150 wins, and then 0, -3 and one second over the maximum are refused
    // although the first two are below 150. A refused offer still reports the standing best.
    for (const Case& c : {Case{151, false, 151}, Case{200, false, 151}, Case{150, true, 150}, Case{0, false, 150},
                          Case{-3, false, 150}, Case{DataBestTimes::kMaxSeconds + 1, false, 150}}) {
        auto offered = Times().Offer("normal-1-5", c.seconds);
        EXPECT_EQ(offered.isNewBest, c.isNewBest) << c.seconds;
        EXPECT_EQ(offered.best, c.best) << c.seconds;
    }
    EXPECT_FALSE(Times().Offer("daily-9-1", 10).isNewBest);   // no such level: nothing kept
    EXPECT_TRUE(Times().Offer("daily-2-7", 90).isNewBest);    // each level has its own best
    env.Restart();
    EXPECT_EQ(Times().Best("normal-1-5"), 150);
    EXPECT_EQ(Times().Best("daily-2-7"), 90);
    // The record keeps the order in which the levels first got a time: normal-1-5 stays in front
    // although daily-2-7 is faster and sorts earlier by name. Ordering by time is left to
    // Fastest(), checked below.
    EXPECT_EQ(Stored("BestTimes"), R"({"times":[{"level":"normal-1-5","seconds":150},{"level":"daily-2-7","seconds":90}]})");
    const auto fastest = Times().Fastest();
    ASSERT_EQ(fastest.size(), 2u);
    EXPECT_EQ(fastest[0].level, "daily-2-7");
}

TEST_F(PlayRecordsTest, DamagedBestTimesAreRepairedOnLoadKeepingWhatIsSound) {
    // Eight entries, of which two survive: normal-1-1 with the faster of its two times, and
    // daily-1-5. The 1e300 is a valid JSON number but far outside int, so its range has to be
    // checked before it is converted, and the bare 7 is not even an object.
    Store("BestTimes", R"({"times":[{"level":"normal-1-1","seconds":80},{"level":"normal-1-1","seconds":60},)"
                       R"({"level":"normal-x-1","seconds":5},{"level":"normal-2-3","seconds":0},)"
                       R"({"level":"daily-1-4","seconds":400000},{"level":"daily-1-6","seconds":1e300},7,)"
                       R"({"level":"daily-1-5","seconds":33}]})");
    // The capture is opened before the restart, since the repair is logged while the record is
    // loaded.
    engine::LogCapture log;
    env.Restart();
    EXPECT_EQ(Times().Best("normal-1-1"), 60);
    EXPECT_EQ(Times().Best("daily-1-5"), 33);
    for (const char* dropped : {"normal-2-3", "daily-1-4", "daily-1-6"}) EXPECT_EQ(Times().Best(dropped), std::nullopt) << dropped;
    // One line for the record, with the count and the first changes.
    EXPECT_EQ(log.Count("BestTimes repair"), 1u);
    // Six of the eight entries go: one duplicate, one bad key, three times out of range and the
    // bare 7. The line spells out three and counts the other three.
    EXPECT_TRUE(log.Contains("BestTimes repair: 6 entries dropped or merged: \"normal-1-1\" is stored twice, the faster kept; "
                             "\"normal-x-1\" names no level, dropped; \"normal-2-3\" time 0 is outside 1 to 356400, "
                             "dropped; and 3 more"));
    // The repaired list is already in the store although nothing was offered since the load, so
    // the next start finds nothing to repair.
    EXPECT_EQ(Stored("BestTimes"), R"({"times":[{"level":"normal-1-1","seconds":60},{"level":"daily-1-5","seconds":33}]})");
    EXPECT_EQ(GameSaveData::Instance()->BackupKeyOf("BestTimes"), "BestTimes.repaired");

    // A text that is no list of times at all is set aside and the times start afresh.
    Store("BestTimes", R"({"times":"soon"})");
    // This text is valid JSON, but "times" is a string, so there are no entries to pick from. It
    // counts as unreadable, not as a repair, and the record must still accept new times
    // afterwards.
    engine::LogCapture unreadable;
    env.Restart();
    EXPECT_EQ(Times().Best("normal-1-1"), std::nullopt);
    EXPECT_TRUE(unreadable.Contains("BestTimes: the stored record is unreadable"));
    EXPECT_TRUE(Times().Offer("normal-1-1", 70).isNewBest);
}

// However damaged, a record's repair is one log line, bounded, and what is sound in it stays.
TEST_F(PlayRecordsTest, ARecordOfThousandsOfBadEntriesIsRepairedWithOneLine) {
    // The best time is fetched through a function because the two records have different classes,
    // and because it must be asked for after the restart, from the newly loaded record.
    struct Case { const char* record; const char* member; const char* sound; std::function<std::optional<int>()> best; };
    for (const Case& c : {Case{"BestTimes", "level", "normal-1-1", [] { return Times().Best("normal-1-1"); }},
                          Case{"MyLayouts", "layout", "pair", [] { return MyLayouts().Best("pair"); }}}) {
        // One sound entry comes first and 20000 with an empty name follow. The sound one must
        // still be there after the load, with its 50 seconds.
        std::string text = std::string(R"({"times":[{")") + c.member + R"(":")" + c.sound + R"(","seconds":50})";
        for (int i = 0; i < 20000; ++i) text += std::string(R"(,{")") + c.member + R"(":"","seconds":)" + std::to_string(i) + "}";
        Store(c.record, (text + "]}").c_str());
        engine::LogCapture log;
        env.Restart();
        EXPECT_EQ(c.best(), 50) << c.record;
        const std::string head = std::string(c.record) + " repair";
        ASSERT_EQ(log.Count(head), 1u) << c.record;
        for (const std::string& line : log.Lines())
            if (line.find(head) != std::string::npos) {
                EXPECT_NE(line.find(head + ": 20000 entries dropped or merged: "), std::string::npos) << line;
                // With 20000 entries dropped, a line this short can only hold the count and a few
                // examples; listing each one would run to hundreds of kilobytes.
                EXPECT_LT(line.size(), 600u) << line;
            }
    }
}

TEST_F(PlayRecordsTest, TimesReadAsMinutesAndSeconds) {
    // Minutes are padded to two digits only when hours stand before them: 151 is 2 * 60 + 31 and
    // reads 2:31, while 3725 is 3600 + 2 * 60 + 5 and reads 1:02:05.
    for (auto [seconds, text] : {std::pair{0, "0:00"}, std::pair{42, "0:42"}, std::pair{151, "2:31"}, std::pair{3600, "1:00:00"},
                                 std::pair{3725, "1:02:05"}})
        EXPECT_EQ(DataBestTimes::FormatTime(seconds), text);
}

TEST_F(PlayRecordsTest, TheRunOfDaysCountsCalendarDaysInARowAndKeepsTheLongest) {
    // Across a month's and a year's end; a gap starts a new run; the same or an earlier day changes nothing.
    struct Step { engine::Date day; int current, longest; };
    // 3 January skips the 2nd, so the run falls back to 1 while the longest stays 3. The last step
    // goes from 4 January to 4 February: the same day of the month, but 31 days apart, so it must
    // count as a gap and not as a repeat.
    for (const Step& s : {Step{{2026, 12, 30}, 1, 1}, Step{{2026, 12, 31}, 2, 2}, Step{{2027, 1, 1}, 3, 3}, Step{{2027, 1, 1}, 3, 3},
                          Step{{2026, 12, 1}, 3, 3}, Step{{2027, 1, 3}, 1, 3}, Step{{2027, 1, 4}, 2, 3}, Step{{2027, 2, 4}, 1, 3}}) {
        Streak().CountDay(s.day);
        EXPECT_EQ(Streak().Current(), s.current) << s.day.ToString();
        EXPECT_EQ(Streak().Longest(), s.longest) << s.day.ToString();
    }
    env.Restart();
    EXPECT_EQ(Stored("LoginStreak"), R"({"lastDay":"2027-02-04","current":1,"longest":3})");
    // The reward's streak starts again after day seven; this one goes on.
    for (int d = 5; d <= 14; ++d) Streak().CountDay({2027, 2, d});
    // The run stood at 1 on 4 February and the ten days from the 5th to the 14th follow, giving 1
    // + 10 = 11, which also passes the old longest of 3.
    EXPECT_EQ(Streak().Current(), 11);
    EXPECT_EQ(Streak().Longest(), 11);
}

TEST_F(PlayRecordsTest, ADamagedRunOfDaysIsRepairedOnLoad) {
    struct Case { const char* text; const char* logged; int current, longest; };
    // Each repair keeps what can still be believed. A negative current run becomes 0 and the
    // longest stays; a longest below the current run is raised to it; without a readable last day
    // there is nothing to continue from, so the current run ends but the longest of 9 is kept.
    for (const Case& c : {Case{R"({"lastDay":"2026-12-22","current":-2,"longest":4})", "LoginStreak repair: current -2 is outside", 0, 4},
                          Case{R"({"lastDay":"2026-12-22","current":6,"longest":2})", "LoginStreak repair: longest 2 is below current 6, now 6", 6, 6},
                          Case{R"({"lastDay":"yesterday","current":6,"longest":9})", "LoginStreak repair: last day \"yesterday\" is no date", 0, 9}}) {
        Store("LoginStreak", c.text);
        engine::LogCapture log;
        env.Restart();
        EXPECT_EQ(Streak().Current(), c.current) << c.text;
        EXPECT_EQ(Streak().Longest(), c.longest) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    }
}

TEST_F(PlayRecordsTest, TheGuidesClosedMarkIsKept) {
    EXPECT_FALSE(DataGuide::Instance()->ClosedOnce());
    EXPECT_EQ(Stored("GuideClosed"), "");   // nothing is written before the first close
    DataGuide::Instance()->SetClosed();
    env.Restart();
    EXPECT_TRUE(DataGuide::Instance()->ClosedOnce());
    EXPECT_EQ(Stored("GuideClosed"), R"({"closedOnce":true})");
}

// The other games' layouts keep their best times in a record of their own, apart from the chapters'.
TEST_F(PlayRecordsTest, MyLayoutsKeepTheirBestTimesApartAndAreRepairedOnLoad) {
    EXPECT_TRUE(MyLayouts().Offer("maps/cloud", 300).isNewBest);
    EXPECT_TRUE(MyLayouts().Offer("Ünïcode stem", 95).isNewBest);
    EXPECT_FALSE(MyLayouts().Offer("maps/cloud", 300).isNewBest);   // a tie is no new best
    EXPECT_TRUE(MyLayouts().Offer("maps/cloud", 240).isNewBest);
    EXPECT_FALSE(MyLayouts().Offer("", 10).isNewBest);
    EXPECT_FALSE(MyLayouts().Offer("maps/cloud", 0).isNewBest);
    EXPECT_FALSE(MyLayouts().Offer("maps/cloud", DataBestTimes::kMaxSeconds + 1).isNewBest);
    env.Restart();
    EXPECT_EQ(MyLayouts().Best("maps/cloud"), 240);
    EXPECT_EQ(MyLayouts().Best("Ünïcode stem"), 95);
    EXPECT_EQ(MyLayouts().Best("pair"), std::nullopt);
    // The 240 replaced the 300 in place, so maps/cloud keeps its first position and appears once.
    EXPECT_EQ(Stored("MyLayouts"), R"({"times":[{"layout":"maps/cloud","seconds":240},{"layout":"Ünïcode stem","seconds":95}]})");
    EXPECT_EQ(Stored("BestTimes"), "");   // the chapters' record is not touched

    // Of six entries two survive: pair with 60, and well. In the raw string a\\qb is a JSON escape
    // for a\qb, and \q is not an escape that a stored key may hold, so that entry is dropped as
    // damaged.
    Store("MyLayouts", R"({"times":[{"layout":"pair","seconds":80},{"layout":"pair","seconds":60},)"
                       R"({"layout":"","seconds":5},{"layout":"tower","seconds":0},{"layout":"a\\qb","seconds":7},)"
                       R"({"layout":"well","seconds":33}]})");
    engine::LogCapture log;
    env.Restart();
    EXPECT_EQ(MyLayouts().Best("pair"), 60);
    EXPECT_EQ(MyLayouts().Best("well"), 33);
    EXPECT_EQ(MyLayouts().Best("tower"), std::nullopt);
    EXPECT_TRUE(log.Contains("MyLayouts repair: 4 entries dropped or merged: \"pair\" is stored twice, the faster kept; "
                             "\"\" names no layout, dropped; \"tower\" time 0 is outside 1 to 356400, dropped; and 1 more"));
    EXPECT_EQ(Stored("MyLayouts"), R"({"times":[{"layout":"pair","seconds":60},{"layout":"well","seconds":33}]})");
}

// A stored key is the library key itself when it is plain, as every key stored so far; any other key
// gets a form of its own that no plain key has, and a long one a bounded form.
TEST_F(PlayRecordsTest, EveryLayoutKeyHasAStoredFormOfItsOwn) {
    // Exactly as long as a stored key may be, so it is still kept as it is; one more byte takes a
    // key over the limit.
    const std::string plain300(DataMyLayouts::kMaxKeyBytes, 'k');
    struct Case { std::string key, stored; };
    // A backslash is doubled so that a key which really contains the characters \x09 cannot end up
    // with the same stored form as a key with a tab. Bytes that are not UTF-8 are escaped one by
    // one.
    for (const Case& c : {Case{"maps/cloud", "maps/cloud"}, Case{"Ünïcode stem", "Ünïcode stem"}, Case{plain300, plain300},
                          Case{"back\\slash", "back\\\\slash"}, Case{"tab\there", "tab\\x09here"},
                          Case{"bad\xff\xfe", "bad\\xff\\xfe"}, Case{"", ""}})
        EXPECT_EQ(DataMyLayouts::StoredKey(c.key), c.stored) << c.key;
    // Long keys, alike up to their last byte, each bounded and apart.
    std::vector<std::string> keys{plain300 + "a", plain300 + "b", std::string(250, '\xff') + "/x", std::string(250, '\xff') + "/y",
                                  std::string(90, 'a') + "\t" + std::string(300, 'e')};
    // The limit applies to the escaped form. 250 bytes of 0xff make a raw key of only 252 bytes,
    // but at four characters a byte the escapes alone come to 1000.
    std::set<std::string> stored;
    for (const std::string& key : keys) {
        const std::string s = DataMyLayouts::StoredKey(key);
        EXPECT_LE(s.size(), DataMyLayouts::kMaxKeyBytes) << s;
        // The two functions have to agree: a shortened form that IsStoredKey refused would look
        // like damage when the record is read back.
        EXPECT_TRUE(DataMyLayouts::IsStoredKey(s)) << s;
        stored.insert(s);
    }
    // A set drops duplicates, so equal sizes mean that no two of the long keys share a stored
    // form.
    EXPECT_EQ(stored.size(), keys.size());
    // In turn: empty, a raw control character, an unknown escape, \x with one digit instead of
    // two, \# followed by just 0123, one byte over the limit, and a byte that is not UTF-8.
    for (const std::string& bad : {std::string(), std::string("a\nb"), std::string("a\\qb"), std::string("a\\x4"), std::string("a\\#0123"),
                                   plain300 + "k", std::string("bad\xff")})
        EXPECT_FALSE(DataMyLayouts::IsStoredKey(bad)) << bad;
}

// Every key the library makes from a file name keeps its best time: a name with a backslash, a tab, an
// escape, bytes that are not UTF-8, a map's key over the stored length.
TEST_F(PlayRecordsTest, ALayoutFileOfAnyLegalNameKeepsItsBestTime) {
    const std::filesystem::path fixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts";
    const std::filesystem::path folder = env.dataDir() / "names";
    std::filesystem::create_directories(folder);
    for (const std::string& stem : std::vector<std::string>{"back\\slash", "tab\there", "esc\033[31m", "bad\xff\xfe", std::string(240, '\xe9')})
        std::filesystem::copy_file(fixtures / "pair.layout", folder / (stem + ".layout"));
    // Two maps whose keys are over the stored length and alike but for their last character.
    const std::string scorename(99, 's');
    // The stem's 240 letters and the scorename's 100 already make 340 characters. The maps differ
    // only in the final 1 or 2, so a key that was simply cut off would give both the same stored
    // form.
    std::ofstream(folder / (std::string(240, 'm') + ".map"))
        << "<mahjongg><map name=\"One\" scorename=\"" << scorename << "1\"><tile x=\"0\" y=\"0\" z=\"0\"/><tile x=\"1\" y=\"0\" z=\"0\"/></map>"
        << "<map name=\"Two\" scorename=\"" << scorename << "2\"><tile x=\"0\" y=\"0\" z=\"0\"/><tile x=\"1\" y=\"0\" z=\"0\"/></map></mahjongg>";
    LayoutLibrary library;
    // The data folder named here does not exist and no peer folders are given, so everything found
    // comes from the opened folder: five .layout files and the two maps of the one .map file,
    // seven entries.
    library.Scan(folder / "no-data-folder", {}, {folder});
    const std::vector<LayoutLibrary::Listing>& entries = library.Entries();
    ASSERT_EQ(entries.size(), 7u);

    engine::LogCapture log;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The times rise with the index, from 100 to 106. If two keys shared a stored form, the
        // later one would be offered a slower time than the one already there, and isNewBest would
        // be false.
        const auto offered = MyLayouts().Offer(entries[i].key, 100 + static_cast<int>(i));
        EXPECT_TRUE(offered.isNewBest) << engine::Log::Outside(entries[i].key);
        EXPECT_EQ(offered.best, 100 + static_cast<int>(i));
    }
    env.Restart();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(MyLayouts().Best(entries[i].key), 100 + static_cast<int>(i)) << engine::Log::Outside(entries[i].key);
        // The same time again is a tie, so a new best here would mean that the key no longer led
        // to its stored entry.
        EXPECT_FALSE(MyLayouts().Offer(entries[i].key, 100 + static_cast<int>(i)).isNewBest);
    }
    // The capture has been open since before the first offer, so it covers both the saving and the
    // reload: no key was turned away and no stored form was taken for damage.
    EXPECT_FALSE(log.Contains("not kept"));
    EXPECT_FALSE(log.Contains("repair"));
}
