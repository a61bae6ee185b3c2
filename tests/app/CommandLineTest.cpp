/*
 * Checks how command-line arguments become option values: the accepted range of each number, and
 * the refusal of empty paths. Each case goes through the local Parse helper, which yields either a
 * filled CommandLine or nothing plus an error message.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Copies the message out only when the caller passes `error`, so tests that look at the result
// alone can leave it off.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto cl = CommandLine::Parse(args, message);
    if (error) *error = message;
    return cl;
}
}  // namespace

TEST(CommandLineTest, SeedsTakeTheWholeUnsignedSixtyFourBitRange) {
    for (auto [text, value] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"0", 0},
             {"7", 7},
             {"9223372036854775807", 9223372036854775807ULL},
             {"9223372036854775808", 9223372036854775808ULL},
             {"18446744073709551615", 18446744073709551615ULL},
             {"00000000000000000001", 1}}) {
        auto cl = Parse({"--seed", text});
        ASSERT_TRUE(cl) << text;
        EXPECT_EQ(cl->seed, value) << text;
    }
    // The first text is one above the 64-bit maximum and has the same 20 digits, so length alone
    // cannot decide. The last is worth 1 but has 21 digits, one more than the padded 1 accepted
    // above.
    for (const char* text : {"18446744073709551616", "99999999999999999999", "-1", "+1", " 1", "1e3", "", "x",
                             "000000000000000000001"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--seed", text}, &error)) << text;
        EXPECT_NE(error.find("bad value for --seed"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, FramesStayWithinABillion) {
    EXPECT_EQ(Parse({"--frames", "1000000000"})->frames, 1000000000L);
    EXPECT_EQ(Parse({"--frames", "0"})->frames, 0L);
    EXPECT_FALSE(Parse({"--frames", "1000000001"}));
    EXPECT_FALSE(Parse({"--frames", "-1"}));
}

TEST(CommandLineTest, EmptyFoldersAndScriptsAreErrors) {
    for (const char* option : {"--assets-dir", "--data-dir", "--script"}) {
        std::string error;
        EXPECT_FALSE(Parse({option, ""}, &error)) << option;
        EXPECT_EQ(error, std::string("tilestack: bad value for ") + option + ": empty");
    }
    EXPECT_EQ(Parse({"--assets-dir", "/some/where"})->assetsDir, "/some/where");
}
