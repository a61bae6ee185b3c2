// The classic set as shipped and its keys: the Turtle first, each of 144 tiles with a name, and keys no
// other layout of the library can have, so their best times never meet a player's file's.
#include <gtest/gtest.h>

#include <string>

#include "layoutfiles/ClassicLayouts.h"
#include "layoutfiles/LayoutFormat.h"
#include "support/TestEnvironment.h"

TEST(ClassicLayoutsTest, TheShippedSetListsTheTurtleFirstAndEveryLayoutLoadsUnderItsOwnKey) {
    TestEnvironment env;
    const auto listed = ClassicLayouts::List();
    ASSERT_GE(listed.size(), 8u);
    EXPECT_EQ(listed.front().Name(), "Turtle");
    for (const LayoutLibrary::Listing& l : listed) {
        SCOPED_TRACE(l.id);
        EXPECT_EQ(l.key, "/classic/" + l.id);
        EXPECT_NE(l.Name(), l.id) << "named by its .desktop file";
        EXPECT_EQ(l.TileCount(), 144);
        const auto loaded = ClassicLayouts::Load(l.id);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->key, l.key);
        EXPECT_EQ(loaded->TileCount(), 144);
    }
}

TEST(ClassicLayoutsTest, OnlyAClassicsKeyIsClassicAndNoFileOrMapKeyCanBeOne) {
    struct Case {
        std::string key;
        std::string stem;   // empty: no classic
    };
    const Case cases[] = {{"/classic/turtle", "turtle"}, {"/classic/", ""},       {"/classic/../turtle", ""},
                          {"/classic/a/b", ""},          {"classic/turtle", ""},  {"turtle", ""},
                          {"/classic/Turtle", ""},       {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ClassicLayouts::StemOf(c.key), c.stem);
        EXPECT_EQ(ClassicLayouts::IsClassic(c.key), !c.stem.empty());
    }
    // The library's keys: a file's stem, or "stem/scorename" for a map; a stem is never empty, so
    // neither starts with '/'.
    PeerLayout map;
    map.id = "turtle";
    for (const LayoutFormat& format : LayoutFormat::All()) {
        PeerLayout layout = map;
        layout.source = std::string("/classic") + std::string(format.extension);
        EXPECT_FALSE(ClassicLayouts::IsClassic(format.Key(layout))) << format.Key(layout);
    }
}
