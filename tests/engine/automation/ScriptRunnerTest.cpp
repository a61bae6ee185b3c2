/*
 * Runs short scripts against the engine and checks their exit status, log lines and file limits.
 * The runner acts between frames, so Run() alternates BetweenFrames() with one engine frame until
 * the script ends or the frame budget is spent. In these tests 0 means the script passed, 1 that
 * it was cut short, and 2 that a command was malformed.
 */
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/core/Log.h"
#include "support/TestEnvironment.h"

using engine::ScriptRunner;

namespace {
struct ScriptRunnerTest : ::testing::Test {
    TestEnvironment env;
    std::ostringstream out;

    // Runs `text` to its end (or `maxFrames` frames) and returns the exit status.
    int Run(const std::string& text, long maxFrames = 2000) {
        ScriptRunner runner(out);
        runner.LoadText(text, "test");
        for (long frame = 0; !runner.finished() && frame < maxFrames; ++frame) {
            runner.BetweenFrames();
            // BetweenFrames() may finish the script, and then no further frame is run.
            if (!runner.finished()) engine::Application::RunFrame();
        }
        return runner.finished() ? runner.exitCode() : runner.CutShort("test budget");
    }
};
}  // namespace

TEST_F(ScriptRunnerTest, WaitsThatWouldNeverEndAreScriptErrors) {
    for (const char* line : {"wait inf", "wait -inf", "wait nan", "wait 1e308", "wait 86400.5", "wait -1", "wait",
                             "wait 1x"}) {
        // A new capture for each line, so that a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line;
        EXPECT_TRUE(log.Contains("test:1: usage: wait SECONDS (0 to 86400)")) << line;
    }
    EXPECT_EQ(Run("wait 0.5\nwait 0\n"), 0);
    EXPECT_EQ(Run("step 1000000001\n"), 2);
}

TEST_F(ScriptRunnerTest, ExpectMissingNeedsAPath) {
    engine::LogCapture log;
    EXPECT_EQ(Run("expect missing\n"), 2);
    EXPECT_TRUE(log.Contains("usage: expect missing PATH"));
    EXPECT_EQ(Run("expect missing Canvas/Nothing\n"), 0);
}

TEST_F(ScriptRunnerTest, ARunCutShortNamesTheLineThatDidNotRunAndFails) {
    engine::LogCapture log;
    EXPECT_EQ(Run("step 5\n# a comment\n\nexpect json /scene \"Nope\"\n", 3), 1);
    EXPECT_TRUE(log.Contains("test:1: the script was cut short (test budget) before it finished"));
    log.Clear();
    EXPECT_EQ(Run("step 2\n# a comment\n\nexpect json /scene \"Nope\"\n", 2), 1);
    EXPECT_TRUE(log.Contains("test:4: the script was cut short")) << "the next command that would have run";
    // A script that ended is not cut short.
    ScriptRunner done(out);
    done.LoadText("step 1\n");
    while (!done.finished()) {
        done.BetweenFrames();
        if (!done.finished()) engine::Application::RunFrame();
    }
    // On a finished script CutShort() gives the script's own status.
    EXPECT_EQ(done.CutShort("late"), 0);
}

TEST_F(ScriptRunnerTest, ScriptFilesAreReadWithinLimits) {
    ScriptRunner runner(out);
    std::string error;
    EXPECT_FALSE(runner.LoadFile(env.dataDir().string(), &error));
    EXPECT_EQ(error, "it is a folder");
    EXPECT_FALSE(runner.LoadFile((env.dataDir() / "absent.txt").string(), &error));
    EXPECT_EQ(error, "No such file or directory");

    const auto big = env.dataDir() / "big.txt";
    {
        std::ofstream file(big, std::ios::binary);
        const std::string line = "# " + std::string(1022, 'x') + "\n";
        // Lines are 1025 bytes and the loop runs while the total is within the limit, so the file
        // ends just above it.
        for (size_t written = 0; written <= ScriptRunner::kMaxScriptBytes; written += line.size()) file << line;
    }
    EXPECT_FALSE(runner.LoadFile(big.string(), &error));
    EXPECT_EQ(error, "it is larger than 16 MiB");
    // Cut to exactly the limit, the file is accepted: the limit is inclusive.
    std::filesystem::resize_file(big, ScriptRunner::kMaxScriptBytes);
    EXPECT_TRUE(runner.LoadFile(big.string(), &error)) << error;
}
