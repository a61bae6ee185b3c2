/*
 * Feeds argument lists to the command line parser and checks either the options it returns or the
 * message it refuses them with. The Parse helper carries both outcomes: an empty optional means
 * refused, and the message is passed on when a caller gives a place for it. Only the verbose test
 * starts a process; it runs the built game once quiet and once verbose, in a temporary folder, and
 * compares the error output with the log file.
 */
#include "controller/CommandLine.h"
#include "support/ShellQuoted.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto cl = CommandLine::Parse(args, message);
    if (error) *error = message;
    return cl;
}
}  // namespace

TEST(CommandLineTest, SeedsTakeTheWholeUnsignedSixtyFourBitRange) {
    // The values sit around the signed limit, 2^63 - 1 and 2^63, and at the unsigned top, 2^64 -
    // 1. Leading zeros are allowed up to twenty digits, as many as the largest seed has; the
    // refused list holds the same value 1 with one zero more.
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
    // The first is 2^64, one past the top. The signs and the leading space matter because the C
    // library's own conversions accept them, and strtoull turns "-1" into the largest value
    // instead of failing.
    for (const char* text : {"18446744073709551616", "99999999999999999999", "-1", "+1", " 1", "1e3", "", "x",
                             "000000000000000000001"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--seed", text}, &error)) << text;
        EXPECT_NE(error.find("bad value for --seed"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, FramesStayWithinABillion) {
    // Both ends belong to the range: a billion is accepted and one more is refused, and 0 is a
    // proper count.
    EXPECT_EQ(Parse({"--frames", "1000000000"})->frames, 1000000000L);
    EXPECT_EQ(Parse({"--frames", "0"})->frames, 0L);
    EXPECT_FALSE(Parse({"--frames", "1000000001"}));
    EXPECT_FALSE(Parse({"--frames", "-1"}));
}

// Two whole numbers of pixels, each 1 to 16384; anything else is refused with the option named.
TEST(CommandLineTest, SizeTakesTwoPixelCounts) {
    struct Case {
        std::vector<std::string> args;
        int w, h;   // 0 x 0: refused
    };
    const Case cases[] = {
        {{"--size", "1280", "800"}, 1280, 800},
        {{"--size", "1", "16384"}, 1, 16384},
        {{"--size", "0", "800"}, 0, 0},
        {{"--size", "1280", "16385"}, 0, 0},
        {{"--size", "-1280", "800"}, 0, 0},
        {{"--size", "1280x800", "1"}, 0, 0},
        {{"--size", "1280"}, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto cl = Parse(c.args, &error);
        // The last case has no second number, so the label must not reach for args[2] there.
        SCOPED_TRACE(c.args.size() > 2 ? c.args[1] + " " + c.args[2] : c.args[1]);
        // 0 can mark a refusal because no accepted width is below 1. For the same reason a width
        // of 0 is free to mean that no size was asked for, as the last check shows.
        if (c.w == 0) {
            EXPECT_FALSE(cl);
            EXPECT_NE(error.find("--size"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->width, c.w);
        EXPECT_EQ(cl->height, c.h);
    }
    EXPECT_EQ(Parse({})->width, 0) << "no size asked for: the default window";
}

TEST(CommandLineTest, EmptyFoldersAndScriptsAreErrors) {
    // The value is present but empty, as a shell passes a quoted variable that is not set. The
    // whole message is compared, so its wording is fixed too.
    for (const char* option : {"--assets-dir", "--data-dir", "--script"}) {
        std::string error;
        EXPECT_FALSE(Parse({option, ""}, &error)) << option;
        EXPECT_EQ(error, std::string("tilestack: bad value for ") + option + ": empty");
    }
    EXPECT_EQ(Parse({"--assets-dir", "/some/where"})->assetsDir, "/some/where");
}

// Standard error carries warnings and errors; --verbose asks for every line. The log file keeps every
// line either way.
TEST(CommandLineTest, VerboseShowsEveryLogLineOnStandardError) {
    EXPECT_FALSE(Parse({})->verbose);
    EXPECT_TRUE(Parse({"--verbose"})->verbose);
    EXPECT_NE(CommandLine::Usage().find("--verbose"), std::string::npos);

    std::string pattern = (std::filesystem::temp_directory_path() / "tilestack-verbose-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and dir
    // may be taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // A file that cannot be opened reads as an empty string, so an absent log shows up as a failed
    // search below.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (bool verbose : {false, true}) {
        // Each run has its own data folder, so the log read back holds no lines of the other run;
        // err is shared, but the shell's redirection empties it first.
        const std::filesystem::path data = dir / (verbose ? "verbose" : "quiet");
        const std::string command = ShellQuoted(TILESTACK_BINARY) + " --headless --frames 20 --seed 1 --data-dir " +
                                    ShellQuoted(data.string()) + (verbose ? " --verbose" : "") + " 2>" + ShellQuoted((dir / "err").string()) +
                                    " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string err = read(dir / "err"), log = read(data / "tilestack.log");
        EXPECT_NE(log.find("Tilestack " TILESTACK_VERSION " data folder"), std::string::npos) << log;
        // Compared with the flag itself, so the start line must be on standard error when verbose
        // and must be absent when quiet.
        EXPECT_EQ(err.find("Tilestack " TILESTACK_VERSION " data folder") != std::string::npos, verbose) << err;
        for (size_t start = 0, end; !verbose && start < err.size(); start = end + 1) {
            end = err.find('\n', start);
            // A last line without a line break ends at the end of the text; start then moves past
            // it and the loop stops.
            if (end == std::string::npos) end = err.size();
            const std::string line = err.substr(start, end - start);
            // The sound library's own complaints (no sound card here) are not the game's lines.
            if (line.empty() || line.rfind("ALSA lib", 0) == 0) continue;
            EXPECT_TRUE(line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
        }
    }
    std::filesystem::remove_all(dir);
}

// Layout files to open: --open FILE as often as wanted, or a file named alone (a file manager's %f).
TEST(CommandLineTest, LayoutFilesAreOpenedByOptionOrByName) {
    EXPECT_TRUE(Parse({})->open.empty());
    // Options and bare names fill one list in the order given, and --headless in between does not
    // disturb it. After --open even a name with a leading dash is taken as a file, while -x by
    // itself is an unknown option.
    EXPECT_EQ(Parse({"--open", "a.layout", "--headless", "/x/b.map", "--open", "-c.layout"})->open,
              (std::vector<std::string>{"a.layout", "/x/b.map", "-c.layout"}));
    std::string error;
    EXPECT_FALSE(Parse({"--open", ""}, &error));
    EXPECT_EQ(error, "tilestack: bad value for --open: empty");
    EXPECT_FALSE(Parse({"--open"}, &error));
    EXPECT_FALSE(Parse({"-x"}, &error));
    EXPECT_EQ(error, "tilestack: unknown option -x");
    // The value is kept whole, with its comma and spaces.
    EXPECT_EQ(Parse({"--autoplay", "file:/some/folder,with a comma"})->autoplay, "file:/some/folder,with a comma");
}
