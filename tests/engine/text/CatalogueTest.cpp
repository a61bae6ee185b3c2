/*
 * Checks the text layer from the bytes of a catalogue file to the finished string: parsing, plural
 * rules, placeholders, the choice of language and the form of numbers. Catalogue holds one current
 * language for the whole process; Use changes it, and tr, trc, trn and Language::Number answer
 * from it. Folders therefore have to be set before Use, and the fixture resets both after each of
 * its tests. The plural rule, placeholder and desktop language tests pass their input in directly
 * and need no fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"
#include "engine/text/MoFile.h"
#include "engine/text/PluralRule.h"

using namespace engine;

namespace {
const std::filesystem::path kCatalogues = TILESTACK_TEST_CATALOGUES;

// Binary mode keeps the bytes as stored, since a newline translation would shift the offsets
// inside the file.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::string PolishBytes() { return Read(kCatalogues / "pl/LC_MESSAGES/tilestack.mo"); }

// Each test starts and ends in English with the fixtures' folder.
struct CatalogueTest : ::testing::Test {
    std::filesystem::path scratch;
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture do not share a folder;
        // what an interrupted run left there is removed first.
        scratch = std::filesystem::temp_directory_path() /
                  ("tilestack-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch);
        Catalogue::SetFolders({kCatalogues});
        Catalogue::Use("en");
    }
    void TearDown() override {
        Catalogue::SetFolders({});
        Catalogue::Use("en");
        std::filesystem::remove_all(scratch);
    }
    // A folder of catalogues holding only `bytes` as language xx's.
    std::filesystem::path FolderWith(const std::string& bytes) {
        auto dir = scratch / "xx" / "LC_MESSAGES";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "tilestack.mo", std::ios::binary) << bytes;
        return scratch;
    }
};

TEST_F(CatalogueTest, PolishTextsContextsAndThreePluralForms) {
    ASSERT_TRUE(Catalogue::Use("pl"));
    EXPECT_EQ(Catalogue::Language(), "pl");
    EXPECT_EQ(tr("Play"), "Graj");
    EXPECT_EQ(trc("menu", "Play"), "Zagraj");
    // An unknown context falls back to the English text, not to the translation without a context,
    // which is Graj.
    EXPECT_EQ(trc("other", "Play"), "Play");
    EXPECT_EQ(tr("Zażółć"), "gęślą jaźń");
    // An entry with an empty translation, and one the catalogue lacks, stay English.
    EXPECT_EQ(tr("Untranslated"), "Untranslated");
    EXPECT_EQ(tr("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(trn("Absent", "Absents", 1), "Absent");
    EXPECT_EQ(trn("Absent", "Absents", 3), "Absents");
    // Polish looks at the last digits: 22 and 104 end in 2 to 4 and take kamienie, 12 is a teen
    // and takes kamieni, and so does 111, as only 1 itself is singular.
    const std::map<long, std::string> forms = {{0, "%d kamieni"},  {1, "%d kamień"},   {2, "%d kamienie"},
                                               {4, "%d kamienie"}, {5, "%d kamieni"},  {12, "%d kamieni"},
                                               {22, "%d kamienie"}, {104, "%d kamienie"}, {111, "%d kamieni"}};
    for (const auto& [n, form] : forms) EXPECT_EQ(trn("%d tile", "%d tiles", n), form) << n;
    ASSERT_TRUE(Catalogue::Use("en"));
    EXPECT_EQ(tr("Play"), "Play");
    EXPECT_EQ(trn("%d tile", "%d tiles", 1), "%d tile");
    EXPECT_EQ(trn("%d tile", "%d tiles", 2), "%d tiles");
}

TEST_F(CatalogueTest, ArabicSixPluralForms) {
    ASSERT_TRUE(Catalogue::Use("ar"));
    // From 3 on the last two digits decide: 103 gives 3, few; 111 gives 11, many; 100 and 102 give
    // 0 and 2, which there mean other, not zero or two.
    const std::map<long, std::string> forms = {{0, "zero"},  {1, "one"},   {2, "two"},   {3, "few"},  {10, "few"},
                                               {11, "many"}, {99, "many"}, {100, "other"}, {102, "other"},
                                               {103, "few"}, {111, "many"}};
    for (const auto& [n, form] : forms) EXPECT_EQ(trn("%d day", "%d days", n), form) << n;
}

TEST_F(CatalogueTest, DamagedOrTruncatedFilesAreRefusedWithOneLineAndEnglish) {
    const std::string good = PolishBytes();
    ASSERT_GT(good.size(), 100u);
    ASSERT_TRUE(MoFile::Parse(good));
    std::string badMagic = good;
    badMagic[0] ^= 0x55;
    std::string badOffset = good;
    // The first original's offset (table at 28 on a little-endian file, entry +4) points far away.
    badOffset[28 + 4 + 3] = '\x7f';
    std::string badPlural = good;
    const size_t at = badPlural.find("plural=(n==1");
    ASSERT_NE(at, std::string::npos);
    // Both strings have 12 characters, so the offsets stay valid and the rule is the one thing
    // damaged.
    badPlural.replace(at, 12, "plural=(n=?1");
    const std::map<std::string, std::string> cases = {{"truncated to the header", good.substr(0, 27)},
                                                      {"truncated to half", good.substr(0, good.size() / 2)},
                                                      {"truncated by one byte", good.substr(0, good.size() - 1)},
                                                      {"wrong magic number", badMagic},
                                                      {"offset outside the file", badOffset},
                                                      {"unreadable plural rule", badPlural},
                                                      {"empty", ""}};
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(MoFile::Parse(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        Catalogue::SetFolders({FolderWith(bytes)});
        // Made anew for each case, so the counts start at zero; one line in all and one with this
        // phrase means that nothing else was logged.
        LogCapture log;
        EXPECT_FALSE(Catalogue::Use("xx")) << what;
        EXPECT_EQ(log.Lines().size(), 1u) << what;
        EXPECT_EQ(log.Count("texts stay English"), 1u) << what;
        EXPECT_EQ(Catalogue::Language(), "en") << what;
        EXPECT_EQ(tr("Play"), "Play") << what;
    }
}

TEST_F(CatalogueTest, AMissingCatalogueLeavesEnglishWithOneLine) {
    // Starting from Polish shows that a failed Use goes back to English instead of keeping the
    // language before it, which would give Graj.
    ASSERT_TRUE(Catalogue::Use("pl"));
    LogCapture log;
    EXPECT_FALSE(Catalogue::Use("sv"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no catalogue sv/LC_MESSAGES/tilestack.mo"));
    EXPECT_EQ(tr("Play"), "Play");
}

TEST_F(CatalogueTest, PseudoLanguageLengthensByFortyPercentAndKeepsPlaceholders) {
    ASSERT_TRUE(Catalogue::Use(Catalogue::kPseudo));
    const std::string english = "Best time %s";   // 12 letters
    const std::string longer = tr(english.c_str());
    // In whole numbers 12 * 14 / 10 is 16. size() counts bytes, so an added letter outside ASCII
    // counts more than once.
    EXPECT_GE(longer.size(), english.size() * 14 / 10);
    EXPECT_NE(longer.find(english), std::string::npos);
    EXPECT_EQ(Format(longer, {"3:07"}).find("%s"), std::string::npos);
    EXPECT_EQ(tr(""), "");
}

TEST(PluralRuleTest, RulesOfRealLanguages) {
    struct Case {
        const char* header;
        std::map<unsigned long, int> forms;
    };
    // 13 ends in 3, but 13 % 100 is neither below 10 nor from 20 up, so it takes form 2. n/0 + 5
    // gives 5, past two forms, hence 0. In the last rule 1 * 2 binds first, so 3 gives 1, while 9
    // gives 7 and falls back to 0.
    const Case cases[] = {
        {"Plural-Forms: nplurals=1; plural=0;\n", {{0, 0}, {1, 0}, {7, 0}}},
        {"Plural-Forms: nplurals=2; plural=(n != 1);\n", {{0, 1}, {1, 0}, {2, 1}}},
        {"Plural-Forms: nplurals=2; plural=(n > 1);\n", {{0, 0}, {1, 0}, {2, 1}}},
        {"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
         "n%100>=20) ? 1 : 2);\n",
         {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {5, 2}}},
        {"Plural-Forms: nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);\n",
         {{1, 0}, {102, 1}, {4, 2}, {5, 3}}},
        // Division by zero gives 0 rather than a crash; a form past nplurals falls back to the first.
        {"Plural-Forms: nplurals=2; plural=n/0 + 5;\n", {{3, 0}}},
        {"Plural-Forms: nplurals=3; plural=!n ? 2 : n - 1 * 2;\n", {{0, 2}, {2, 0}, {3, 1}, {9, 0}}},
    };
    for (const Case& c : cases) {
        auto rule = PluralRule::FromHeader(c.header);
        ASSERT_TRUE(rule) << c.header;
        for (const auto& [n, form] : c.forms) EXPECT_EQ(rule->FormFor(n), form) << c.header << " n=" << n;
    }
}

TEST(PluralRuleTest, UnreadableRulesAreRefused) {
    // Nested 5000 deep, the expression is well formed but would take a recursive parser as many
    // levels down; the chain of 1001 terms below is flat and only too long. Both have to be
    // refused by a limit.
    std::string deep(5000, '(');
    deep += "n";
    deep += std::string(5000, ')');
    std::string longChain = "n";
    for (int i = 0; i < 1000; ++i) longChain += "+n";
    const std::string bad[] = {"", "n ==", "n ? 1", "(n", "n)", "x", "n = 1", "n & 1", "exit(1)", deep, longChain};
    for (const auto& expression : bad) EXPECT_FALSE(PluralRule::Parse(expression, 2)) << expression.substr(0, 40);
    EXPECT_FALSE(PluralRule::Parse("n != 1", 0));
    EXPECT_FALSE(PluralRule::Parse("n != 1", 1000));
    EXPECT_FALSE(PluralRule::FromHeader("Plural-Forms: plural=n;\n"));
}

TEST(FormatTest, PlaceholdersInOrderOrByPosition) {
    // The arguments are 3 and 12. A numbered placeholder does not move the running count, so the
    // %s at the end of the last pattern is still the first argument. A placeholder without an
    // argument stays as written.
    const std::map<std::string, std::string> cases = {
        {"%s of %s", "3 of 12"},          {"%2$s von %1$s", "12 von 3"}, {"%d%%", "3%"},
        {"%%%d", "%3"},                   {"no placeholder", "no placeholder"},
        {"%s %s %s", "3 12 %s"},          {"%5$s", "%5$s"},              {"%x %", "%x %"},
        {"%1$s %1$s %s", "3 3 3"},
    };
    for (const auto& [pattern, out] : cases) EXPECT_EQ(Format(pattern, {"3", "12"}), out) << pattern;
}

TEST(LanguageTest, TheDesktopsWishInOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::vector<std::string> wanted;
        std::string chosen;   // with catalogues for de, fr, pt_BR
    };
    // LC_ALL hides LC_MESSAGES, which hides LANG, and LANGUAGE, unless empty, goes in front of the
    // result. Encoding and modifier are cut off, and a regional code is followed by its bare
    // language: en_GB.UTF-8@euro gives en_GB, en. C counts as en. Repeats are kept, as with de in
    // the fifth case.
    const Case cases[] = {
        {{}, {}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "pt_BR.UTF-8"}}, {"pt_BR", "pt"}, "pt_BR"},
        {{{"LANGUAGE", "sv:fr:de"}, {"LANG", "de_DE.UTF-8"}}, {"sv", "fr", "de", "de_DE", "de"}, "fr"},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {"de", "en"}, "de"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"en"}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "en_GB.UTF-8@euro"}}, {"en_GB", "en"}, "en"},
        {{{"LANG", "sv_SE.UTF-8"}}, {"sv_SE", "sv"}, "en"},
    };
    for (const Case& c : cases) {
        // Answers as getenv does: nullptr for an unset name, but an empty string for one set to
        // nothing. The pointers belong to c.env and last as long as the case.
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        auto wanted = Language::Wanted(getenv);
        EXPECT_EQ(wanted, c.wanted);
        auto has = [](const std::string& code) { return code == "de" || code == "fr" || code == "pt_BR"; };
        EXPECT_EQ(Language::Choose(wanted, has), c.chosen);
    }
}

TEST_F(CatalogueTest, NumbersInEachLanguagesForm) {
    const std::map<std::string, std::pair<std::string, std::string>> cases = {
        {"en", {"1234567", "45 %"}},
        {"pl", {"1\u00a0234\u00a0567", "45%"}},
        {"ar", {"١٬٢٣٤٬٥٦٧", "٤٥٪"}},
    };
    for (const auto& [language, expected] : cases) {
        ASSERT_TRUE(Catalogue::Use(language));
        EXPECT_EQ(Language::Number(1234567), expected.first) << language;
        EXPECT_EQ(Language::Percent(45), expected.second) << language;
    }
    ASSERT_TRUE(Catalogue::Use("pl"));
    // Polish groups from five digits on.
    EXPECT_EQ(Language::Number(1234), "1234");
    EXPECT_EQ(Language::Number(-12345), "-12\u00a0345");
    EXPECT_EQ(Language::Of("de_AT.UTF-8").code, std::string("de"));
    // Another region of a language leads to the one that is known, here pt_PT to pt_BR and above
    // de_AT to de; an unknown language leads to en.
    EXPECT_EQ(Language::Of("pt_PT").code, std::string("pt_BR"));
    EXPECT_EQ(Language::Of("xx").code, std::string("en"));
}

}  // namespace
