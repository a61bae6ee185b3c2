/*
 * Runs a table of encoded links through UIHome::UnescapeUrl.
 */
#include <gtest/gtest.h>

#include "screens/UIHome.h"

TEST(UIHomeTest, RedirectLinksLoseTheirPercentEscapesOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In "%%41" the first percent has no two hex digits after it and stays, then %41 becomes A.
    for (const Case& c : {Case{"https%3A%2F%2Fa.org%2Fx", "https://a.org/x"}, Case{"%41%62", "Ab"}, Case{"a+b%2Bc", "a+b+c"},
                          Case{"100%", "100%"}, Case{"%4", "%4"}, Case{"%zz%4g", "%zz%4g"}, Case{"%%41", "%A"},
                          Case{"%e2%82%ac", "\xe2\x82\xac"}, Case{"", ""}})
        EXPECT_EQ(UIHome::UnescapeUrl(c.in), c.out) << c.in;
}
