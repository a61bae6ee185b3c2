/*
 * Feeds texts straight to StoredJson::Parse, which hands back a value or nothing, with the reason
 * in an optional error string. Accepted texts are compared with what nlohmann's ordered parser
 * makes of them. The depth and size limits are tried exactly at the edge and one step past it, and
 * the last test bounds the CPU time of a large object.
 */
#include "engine/io/StoredJson.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/CpuTime.h"

using engine::StoredJson;

namespace {
// Nested(3) is "[[[]]]": the innermost empty array counts as a level too.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// ManyMembers(2) is {"m0":1,"m1":1}. Every name differs, so a reader that searches the earlier
// members for a twin does the most work here.
std::string ManyMembers(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":1";
    return text + "}";
}
}  // namespace

TEST(StoredJsonTest, ReadsLikeTheLibraryKeepingOrderAndTheLastOfTwinMembers) {
    const std::string text = R"({"b":1,"a":[true,null,"x",2.5,-3,18446744073709551615],"b":{"c":{}},"d":[]})";
    auto value = StoredJson::Parse(text);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, nlohmann::ordered_json::parse(text));
    // The second "b" replaces the value but keeps the first one's place, so "b" still comes before
    // "a".
    EXPECT_EQ(value->dump(), R"({"b":{"c":{}},"a":[true,null,"x",2.5,-3,18446744073709551615],"d":[]})");
    EXPECT_EQ(StoredJson::Parse("\"abc\""), nlohmann::ordered_json("abc"));
    EXPECT_EQ(StoredJson::Parse("7"), nlohmann::ordered_json(7));
}

TEST(StoredJsonTest, TextThatIsNotJsonSaysWhy) {
    // "1 2" is a whole value with something after it; the last text is a string holding a byte
    // that is not UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "1 2", "nul", "\"\xff\""}) {
        std::string error;
        EXPECT_FALSE(StoredJson::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(StoredJsonTest, NestingIsCappedAtSixtyFourLevels) {
    EXPECT_TRUE(StoredJson::Parse(Nested(StoredJson::kMaxDepth)));
    std::string error;
    EXPECT_FALSE(StoredJson::Parse(Nested(StoredJson::kMaxDepth + 1), &error));
    EXPECT_EQ(error, "nested deeper than 64");
    // Deep enough to overflow the stack of a recursive walk: refused at once.
    EXPECT_FALSE(StoredJson::Parse(Nested(100000), &error));
    EXPECT_FALSE(StoredJson::Parse(std::string(500000, '{'), &error));
}

TEST(StoredJsonTest, TextsOverOneMebibyteAreRefused) {
    // The two quotes make up the full kMaxBytes. The space added below would be harmless JSON, so
    // only the size can refuse it.
    std::string fits = "\"" + std::string(StoredJson::kMaxBytes - 2, 'x') + "\"";
    EXPECT_TRUE(StoredJson::Parse(fits));
    std::string error;
    EXPECT_FALSE(StoredJson::Parse(fits + " ", &error));
    EXPECT_NE(error.find("more than 1048576 (1 MiB)"), std::string::npos) << error;
}

TEST(StoredJsonTest, AnObjectOfManyMembersReadsInLinearTime) {
    // About 869,000 bytes: 5 fixed characters per member, 388,890 digits, the commas and the
    // braces.
    const std::string text = ManyMembers(80000);   // 1 MiB at most, as a stored record may be
    ASSERT_LE(text.size(), StoredJson::kMaxBytes);
    const double start = ThreadCpuSeconds();
    auto value = StoredJson::Parse(text);
    const double seconds = ThreadCpuSeconds() - start;
    ASSERT_TRUE(value);
    EXPECT_EQ(value->size(), 80000u);
    EXPECT_EQ((*value)["m79999"], 1);
    // The library's own ordered reader takes about four seconds for this.
    EXPECT_LT(seconds, 1.0);
}
