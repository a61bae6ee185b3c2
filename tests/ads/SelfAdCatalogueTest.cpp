#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PromoTestSupport.h"
#include "ads/SelfAd.h"
#include "base/Utils.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "support/TestEnvironment.h"

namespace {
using Json = nlohmann::json;

// Keeps the order of the document, so a comparison also catches apps that were reordered.
std::vector<std::string> AppIds(const SelfAd::JsonSelfAd& document) {
    std::vector<std::string> ids;
    for (const auto& app : document.app) ids.push_back(app.id);
    return ids;
}

// A valid app with one picture; the cases below spoil one member of it at a time.
Json App(const std::string& id) { return promo_test::AppJson({id, {"p.png"}}); }

// Returns a changed copy, leaving the app passed in untouched. A null value removes the member
// instead of storing null, which is how the cases express a missing list.
Json With(Json app, const std::string& member, Json value) {
    if (value.is_null())
        app.erase(member);
    else
        app[member] = std::move(value);
    return app;
}

// An entry is "file[,priority[,app id]]". A missing priority reads as 1 and a missing id as empty.
// Out-of-range weights are clamped, but 99999999999 does not fit a 32-bit integer and is refused,
// whereas 99999999 does fit and becomes the maximum. A file name may have up to 128 characters and
// must not contain a slash, a space or two dots in a row.
TEST(SelfAdCatalogue, EntriesSplitIntoFileNamePriorityAndAppId) {
    struct Case {
        std::string text;
        // False for picture entries, where a third part makes the entry invalid.
        bool withAppId;
        bool reads;
        std::string file;
        int priority;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"a.png", true, true, "a.png", 1, ""},
        {"a.png,5,com.x.y", true, true, "a.png", 5, "com.x.y"},
        {"a.png, 7", false, true, "a.png", 7, ""},
        {"a.png,-3", false, true, "a.png", 0, ""},   // a negative weight counts as 0
        {"a.png,99999999", false, true, "a.png", SelfAd::kMaxPriority, ""},
        {"a.png,5,", true, true, "a.png", 5, ""},
        {"a.png,x", true, false, "", 0, ""},
        {"a.png,", true, false, "", 0, ""},
        {"a.png,99999999999", true, false, "", 0, ""},
        {"a.png,5,com.x.y", false, false, "", 0, ""},   // pictures name no app
        {"a.png,1,b,c", true, false, "", 0, ""},
        {"", true, false, "", 0, ""},
        {"../x.png", true, false, "", 0, ""},
        {"a..png", true, false, "", 0, ""},
        {"dir/a.png", true, false, "", 0, ""},
        {"a b.png", true, false, "", 0, ""},
        {std::string(128, 'a'), true, true, std::string(128, 'a'), 1, ""},
        {std::string(129, 'a'), true, false, "", 0, ""},
        {"a.png,1," + std::string(256, 'c'), true, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto entry = SelfAd::ReadEntry(c.text, c.withAppId, &why);
        ASSERT_EQ(entry.has_value(), c.reads);
        if (!entry) {
            // A refused entry must come with a reason, which the catalogue reader can put in its
            // log line.
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(entry->file, c.file);
        EXPECT_EQ(entry->priority, c.priority);
        EXPECT_EQ(entry->id, c.id);
    }
}

// Icons are read before apps, so a bad icon leaves the app list empty even when its apps are
// valid. A bad app keeps the icons and the apps before it, and drops the valid ones after it.
TEST(SelfAdCatalogue, ABadEntryEndsTheReadingThereKeepingWhatWasReadBefore) {
    const Json good = App("com.good");
    // `document` says whether there is a result at all, `complete` whether reading got to the end.
    // `logged` is a part of an expected log line; when it is empty the log is not checked.
    struct Case {
        std::string name;
        std::string text;
        bool document;
        bool complete;
        std::vector<std::string> icons;
        std::vector<std::string> apps;
        std::string logged;
    };
    // A list holding a value of the wrong type is dropped whole: for "a.png" and 7 no icon
    // remains, whereas a badly written text such as "b.png,x" keeps the icons before it. The
    // oversized text is valid JSON and exceeds the limit by the 11 characters around its filling,
    // so only its size can be the reason for refusal. The long link has 10 + 2048 characters.
    const std::vector<Case> cases = {
        {"empty", "", false, false, {}, {}, "the catalogue is empty"},
        {"not json", "{\"show\":", false, false, {}, {}, "not a JSON object"},
        {"an array", "[1,2]", false, false, {}, {}, "not a JSON object"},
        {"over 1 MiB", "{\"show\":\"" + std::string(SelfAd::kMaxCatalogueBytes, 'x') + "\"}", false, false, {}, {}, "larger than 1 MiB"},
        {"whole", Json{{"icon", {"a.png", "c.png,5,com.x.y"}}, {"app", {good}}}.dump(), true, true, {"a.png", "c.png,5,com.x.y"},
         {"com.good"}, ""},
        {"icon priority not an integer",
         Json{{"icon", {"a.png", "b.png,x", "c.png,5,com.x.y"}}, {"app", {good}}}.dump(), true, false, {"a.png"}, {},
         "ends at icon 1 b.png,x: the priority is not an integer"},
        {"icon not a string", Json{{"icon", {"a.png", 7}}, {"app", {good}}}.dump(), true, false, {}, {}, "entry 1 7 of \"icon\" is not a text"},
        {"unsafe icon name", Json{{"icon", {"b.png", "../a.png"}}, {"app", {good}}}.dump(), true, false, {"b.png"}, {},
         "ends at icon 1 ../a.png"},
        {"no icon list", Json{{"app", {good}}}.dump(), true, false, {}, {}, "ends at the icons: there is no \"icon\" list"},
        {"no app list", Json{{"icon", {"a.png"}}}.dump(), true, false, {"a.png"}, {}, "ends at the apps: there is no \"app\" list"},
        {"icon list of the wrong type", Json{{"icon", "a.png"}, {"app", {good}}}.dump(), true, false, {}, {},
         "\"icon\" is string, not a list"},
        {"app priority a text", Json{{"app", {good, With(App("com.a"), "priority", "5"), App("com.b")}}, {"icon", Json::array()}}.dump(),
         true, false, {}, {"com.good"}, "ends at app 1"},
        {"app priority a fraction", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "priority", 2.5), good}}}.dump(), true, false,
         {}, {}, "\"priority\" is not an integer"},
        {"app not an object", Json{{"icon", Json::array()}, {"app", {"com.a", good}}}.dump(), true, false, {}, {},
         "ends at app 0 \"com.a\": not an object"},
        {"no portrait_pic", Json{{"icon", Json::array()}, {"app", {good, With(App("com.a"), "portrait_pic", nullptr)}}}.dump(), true, false,
         {}, {"com.good"}, "there is no \"portrait_pic\" list"},
        {"bad picture entry", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "portrait_pic", {"q.png", "p.png,x"})}}}.dump(),
         true, false, {}, {}, "picture 1 p.png,x: the priority is not an integer"},
        {"empty id", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "id", ""), good}}}.dump(), true, false, {}, {},
         "\"id\" must hold"},
        {"id too long", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "id", std::string(256, 'i')), good}}}.dump(), true, false,
         {}, {}, "\"id\" must hold"},
        {"javascript link", Json{{"icon", Json::array()}, {"app", {good, With(App("com.a"), "url", "javascript:alert(1)")}}}.dump(), true,
         false, {}, {"com.good"}, "\"url\" must be"},
        {"file link", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "url", "file:///etc/passwd"), good}}}.dump(), true, false,
         {}, {}, "\"url\" must be"},
        {"link over 2 KiB",
         Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "url", "https://x/" + std::string(2048, 'u')), good}}}.dump(), true,
         false, {}, {}, "\"url\" must be"},
        // Not bad entries: a repeated id is skipped, an upper-case scheme and a member of the wrong type read.
        {"duplicate id", Json{{"icon", Json::array()}, {"app", {good, With(App("com.good"), "reward", 50), App("com.b")}}}.dump(), true, true,
         {}, {"com.good", "com.b"}, "the id com.good is listed before"},
        {"upper-case scheme", Json{{"icon", Json::array()}, {"app", {With(App("com.a"), "url", "HTTPS://store.example/a")}}}.dump(), true,
         true, {}, {"com.a"}, ""},
        {"show of the wrong type", Json{{"show", true}, {"icon", Json::array()}, {"app", {good}}}.dump(), true, true, {}, {"com.good"},
         "\"show\" is boolean, read as its default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so that a line logged by an earlier case cannot satisfy this
        // one.
        engine::LogCapture log;
        auto document = SelfAd::ParseCatalogue(c.text);
        ASSERT_EQ(document.has_value(), c.document);
        if (!c.logged.empty()) {
            // On failure the last captured line is printed. The check for an empty list is needed
            // because back() on an empty vector is undefined.
            EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
        }
        // Without a document there is nothing to compare; the case has already been settled by the
        // assertion on has_value.
        if (!document) continue;
        EXPECT_EQ(document->complete, c.complete);
        EXPECT_EQ(document->icon, c.icons);
        EXPECT_EQ(AppIds(*document), c.apps);
    }
}

// Values out of range are corrected, not treated as bad entries: both apps stay in the result.
// Negative numbers become 0 and a reward that is too large becomes the maximum.
TEST(SelfAdCatalogue, NumbersAndTextsAreBounded) {
    Json app = App("com.a");
    app["priority"] = -4;
    app["reward"] = 1000000;
    // Control characters go before the text is cut. "Tilestack " then has 10 characters, so 90 of
    // the 200 T fit into 100; cutting first would leave only 88.
    app["title"] = "Tile\u0001s\ttack " + std::string(200, 'T');
    app["desc"] = std::string(600, 'd') + "\u0085";
    Json other = With(App("com.b"), "reward", -2);
    // Three characters that take two bytes each in UTF-8; they must come through whole.
    other["title"] = "\u00e9\u00e9\u00e9";
    auto document = SelfAd::ParseCatalogue(Json{{"icon", Json::array()}, {"app", {app, other}}}.dump());
    ASSERT_TRUE(document);
    ASSERT_EQ(document->app.size(), 2u);
    EXPECT_EQ(document->app[0].priority, 0);
    EXPECT_EQ(document->app[0].reward, SelfAd::kMaxReward);
    EXPECT_EQ(document->app[0].title, "Tilestack " + std::string(90, 'T'));   // 100 characters, no controls
    EXPECT_EQ(document->app[0].desc, std::string(500, 'd'));
    EXPECT_EQ(document->app[1].reward, 0);
    EXPECT_EQ(document->app[1].title, "\u00e9\u00e9\u00e9");   // characters, not bytes
}

// A list that is too long is cut, and the entries up to the cap are kept. Of 70 icons and 70 apps
// the first 64 remain, of 20 pictures the first 16.
TEST(SelfAdCatalogue, ListsAreCappedWithALogLine) {
    std::vector<std::string> icons;
    for (int i = 0; i < 70; ++i) icons.push_back("i" + std::to_string(i) + ".png");
    Json apps = Json::array();
    // The ids have to differ, since a repeated id is skipped and would lower the count for another
    // reason.
    for (int i = 0; i < 70; ++i) apps.push_back(App("com.app" + std::to_string(i)));
    std::vector<std::string> pictures;
    for (int i = 0; i < 20; ++i) pictures.push_back("p" + std::to_string(i) + ".png");
    apps[0]["portrait_pic"] = pictures;
    engine::LogCapture log;
    auto document = SelfAd::ParseCatalogue(Json{{"icon", icons}, {"app", apps}}.dump());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->icon.size(), SelfAd::kMaxIcons);
    EXPECT_EQ(document->app.size(), SelfAd::kMaxApps);
    EXPECT_EQ(document->app[0].portrait_pic.size(), SelfAd::kMaxPicturesPerApp);
    EXPECT_TRUE(log.Contains("\"icon\" holds 70 entries, only the first 64 are read"));
    EXPECT_TRUE(log.Contains("\"app\" holds 70 entries, only the first 64 are read"));
    EXPECT_TRUE(log.Contains("\"portrait_pic\" holds 20 entries, only the first 16 are read"));
}

// Letters, digits and the characters -_.~ stay as they are; other bytes become % and two
// upper-case hex digits, so a two-byte UTF-8 character gives two groups.
TEST(SelfAdCatalogue, TheReferrerIsPercentEncodedExactly) {
    EXPECT_EQ(SelfAdUnitData::PercentEncode("utm_source=com.a.b&utm_campaign=p1.jpg,quit"),
              "utm_source%3Dcom.a.b%26utm_campaign%3Dp1.jpg%2Cquit");
    EXPECT_EQ(SelfAdUnitData::PercentEncode("-_.~ /\u00e9"), "-_.~%20%2F%C3%A9");

    // The referrer is itself a list of parameters. Its own = and & must be encoded, or the store
    // address would take utm_campaign for a parameter of its own. The campaign is the picture
    // name, a comma and the source passed in.
    SelfAdUnitData unit;
    unit.url = "market://details?id=com.x.y";
    unit.assetsPortrait = {{"p1.jpg", "/cache/p1", 1, true}};
    auto promotion = unit.GetAdAsset("quit");
    ASSERT_TRUE(promotion);
    EXPECT_EQ(promotion->url, std::string("market://details?id=com.x.y&referrer=utm_source%3D") +
                                  engine::Application::kIdentifier + "%26utm_campaign%3Dp1.jpg%2Cquit");
    EXPECT_EQ(promotion->assetName, "p1.jpg");
    EXPECT_EQ(promotion->texutre, "/cache/p1");

    unit.url = "https://store.example/app";   // no query yet
    // An address without a question mark gets one before the referrer, while the one above already
    // has a query and gets an ampersand. Searching backwards from position 0 can only match at the
    // start, so this is a prefix test.
    EXPECT_EQ(unit.GetAdAsset("quit")->url.rfind("https://store.example/app?referrer=utm_source%3D", 0), 0u);
}

TEST(SelfAdCatalogue, WeightedChoiceNeverPicksWeightZero) {
    TestEnvironment env;
    EXPECT_EQ(Utils::WeightedChoice({}), -1);
    EXPECT_EQ(Utils::WeightedChoice({0, 0}), -1);
    std::map<int, int> picks;
    for (int i = 0; i < 4000; ++i) ++picks[Utils::WeightedChoice({0, 3, 0, 1})];
    EXPECT_EQ(picks.count(0) + picks.count(2) + picks.count(-1), 0u);
    EXPECT_NEAR(picks[1] / 4000.0, 0.75, 0.05);
}

// The lists as the catalogue leaves them while pictures are still arriving.
class SelfAdChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        selfAd = SelfAd::Instance();
        selfAd->inited = true;
        // The order matters, as tests address icons by index: 2 is the icon of com.y, 3 that of
        // com.z. The first one belongs to no app and the last is not loaded.
        selfAd->selfAdIconList = {
            Icon("g.png", ""), Icon("x.png", "com.x"), Icon("y.png", "com.y"), Icon("z.png", "com.z"), Icon("n.png", "", false)};
        // com.x can be shown. com.y has weight but no loaded picture, and com.z has a picture but
        // weight 0, so each is ruled out for a different reason.
        selfAd->selfAdUnitList = {Unit("com.x", 5, true), Unit("com.y", 5, false), Unit("com.z", 0, true)};
    }
    static SelfAdIconData Icon(const std::string& file, const std::string& id, bool loaded = true) {
        SelfAdIconData icon;
        icon.icon = file;
        icon.iconUrl = "/cache/" + file;
        icon.id = id;
        icon.isLoaded = loaded;
        return icon;
    }
    static SelfAdUnitData Unit(const std::string& id, int priority, bool pictureLoaded) {
        SelfAdUnitData unit;
        unit.id = id;
        unit.priority = priority;
        unit.url = "market://details?id=" + id;
        // An app has no loaded flag of its own here; the single picture decides whether it counts
        // as loaded.
        unit.assetsPortrait = {{id + ".jpg", "/cache/" + id, 1, pictureLoaded}};
        return unit;
    }
    // Counts the icons over 400 draws, and a draw that finds nothing counts as "none". The total
    // is fixed, so an expected map with one key and 400 also proves that nothing else was drawn.
    std::map<std::string, int> DrawIcons(const std::string& appId, bool needAdUnit) {
        std::map<std::string, int> seen;
        for (int i = 0; i < 400; ++i) {
            auto icon = selfAd->GetRandomIcon(appId, needAdUnit);
            ++seen[icon ? icon->icon : "none"];
        }
        return seen;
    }
    TestEnvironment env;
    SelfAd* selfAd = nullptr;
};

TEST_F(SelfAdChoiceTest, TheGiftIconSkipsAppsWhosePicturesAreStillDownloading) {
    auto needed = DrawIcons("", true);
    EXPECT_EQ(needed.count("y.png"), 0u);   // com.y has no picture yet
    EXPECT_EQ(needed.count("n.png"), 0u);   // not loaded
    EXPECT_GT(needed["g.png"], 0);
    EXPECT_GT(needed["x.png"], 0);
    EXPECT_GT(needed["z.png"], 0);          // a weight-0 app still goes with its icon
    // Without the demand for an app the icon of com.y is allowed, because the icon itself has
    // loaded.
    EXPECT_GT(DrawIcons("", false)["y.png"], 0);
    // A given id limits the draw to the icons of that app. Requiring the app as well leaves
    // nothing, and no icon of another app takes its place.
    EXPECT_EQ(DrawIcons("com.y", false), (std::map<std::string, int>{{"y.png", 400}}));
    EXPECT_EQ(DrawIcons("com.y", true), (std::map<std::string, int>{{"none", 400}}));
}

// Weight decides only the free choice. When an icon has already been chosen, its app is looked up
// by id and the weight is ignored, so that the icon leads to the advert it stands for.
TEST_F(SelfAdChoiceTest, AWeightZeroAppIsNeverShownYetFoundForItsIcon) {
    for (int i = 0; i < 200; ++i) {
        auto promotion = selfAd->GetAvaiableAd("interstitial", false);
        // Every draw must give com.x, the only app with both a loaded picture and a weight above
        // 0.
        ASSERT_TRUE(promotion);
        EXPECT_EQ(promotion->assetName, "com.x.jpg");
    }
    auto forIcon = selfAd->GetAvaiableAd(selfAd->selfAdIconList[3], true);
    ASSERT_TRUE(forIcon);
    EXPECT_EQ(forIcon->assetName, "com.z.jpg");
    EXPECT_NE(forIcon->url.find("utm_campaign%3Dcom.z.jpg%2Cz.png"), std::string::npos);   // the icon is the source
    EXPECT_FALSE(selfAd->GetAvaiableAd(selfAd->selfAdIconList[2], true));                  // com.y not loaded
    // Looking up by id finds the app whatever its weight.
    EXPECT_EQ(selfAd->GetAdUnitByBundleId("com.z", selfAd->selfAdUnitList)->id, "com.z");

    // This takes away the last candidate: com.y has no picture and com.z has weight 0, so the
    // result is empty.
    selfAd->selfAdUnitList[0].packageInstalled = true;   // counts as not loaded
    EXPECT_FALSE(selfAd->GetAvaiableAd("quit", false));
}

// Conditions are switched off one at a time from a state in which the answer is true.
TEST_F(SelfAdChoiceTest, IsShowAdNeedsInitedALoadedIconAndALoadedApp) {
    engine::LogCapture log;
    EXPECT_TRUE(selfAd->IsShowAd());
    selfAd->GetRandomAdUnit(selfAd->selfAdUnitList);
    // Only loaded apps add to the total: com.x gives 5, com.y is skipped and com.z adds 0. Had
    // com.y counted, the total would be 10.
    EXPECT_TRUE(log.Contains("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = True, total = 5"));
    EXPECT_TRUE(log.Contains("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = False, total = 5"));
    selfAd->inited = false;
    EXPECT_FALSE(selfAd->IsShowAd());
    // Restored first, so that the next false result can only come from the icons.
    selfAd->inited = true;
    for (auto& icon : selfAd->selfAdIconList) icon.isLoaded = false;
    EXPECT_FALSE(selfAd->IsShowAd());
    // The values are assigned by position, so this depends on the order in which the fields are
    // declared: file, address, priority, app id, loaded flag.
    const SelfAdIconData icon{"a.png", "u", 5, "com.x.y", false};
    EXPECT_EQ(icon.ToString(), "SelfAdIconData id: com.x.y, iconUrl: u, isLoaded: False, priority: 5");
}

}  // namespace
