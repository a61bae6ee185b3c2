// The board's script commands and autoplay, through the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShellQuoted.h"

namespace {
// What a finished run of the program leaves to check. The code stays -1 when the process could not
// be started or did not exit normally; lines holds the non-empty lines of standard output.
struct ProcessRun {
    int code;
    std::vector<std::string> lines;
};

// Runs the program through the shell and blocks until it ends. args goes into the command line as
// it stands, so callers must quote paths themselves. A script is passed by way of a temporary
// file.
ProcessRun Tilestack(const std::string& args, const std::string& script = "") {
    std::string command = ShellQuoted(TILESTACK_BINARY) + " " + args;
    std::filesystem::path file;
    if (!script.empty()) {
        // Named by process id alone, which suffices because calls do not overlap: each run ends
        // before the next one writes its script.
        file = std::filesystem::temp_directory_path() / ("tilestack-board-script-" + std::to_string(::getpid()));
        std::ofstream(file) << script;
        command += " --script " + ShellQuoted(file.string());
    }
    // Messages on standard error are dropped; failures are judged by the exit code.
    command += " 2>/dev/null";
    ProcessRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // Comes after reading to the end of the output: pclose waits for the process, which could
    // itself be stuck on a full pipe if nobody read it.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.lines.push_back(line);
    if (!file.empty()) std::filesystem::remove(file);
    return run;
}

// Each test has its own data folder, shared by its runs and removed at the end. What one run saves
// is therefore there for the next run of the same test.
struct BoardAutomationFlowTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tilestack-board-flow-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The fixed seed and date make separate runs deal the same board, so a tile read from one
    // run's dump can be tapped in another.
    std::string Args() { return "--headless --seed 5 --date 2026-03-01 --data-dir " + ShellQuoted(dir.string()); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// Returns the first tile the dump marks free, or a JSON null when there is none, which the caller
// must test before using its fields.
nlohmann::json FirstFree(const nlohmann::json& board) {
    for (const auto& t : board["tiles"])
        if (t["free"]) return t;
    return {};
}
}  // namespace

TEST_F(BoardAutomationFlowTest, PlayTapHintUndoAndDumpTheBoard) {
    // Step one: open a level and read it.
    ProcessRun first = Tilestack(Args(), "step 30\nplay normal 3 4\nwait 3\ndump\n");
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.lines.size(), 1u);
    auto board = nlohmann::json::parse(first.lines[0])["board"];
    EXPECT_EQ(board["kind"], "normal");
    EXPECT_EQ(board["mode"], 3);
    EXPECT_EQ(board["level"], 4);
    EXPECT_LE(board["redealTimes"].get<int>(), 10);
    EXPECT_FALSE(board["won"]);
    EXPECT_FALSE(board["shuffleCover"]);
    ASSERT_FALSE(board["tiles"].empty());
    for (const char* key : {"layer", "row", "col", "coordinate", "face", "free", "hinted", "selected", "moving"})
        EXPECT_TRUE(board["tiles"][0].contains(key)) << key;
    const auto tile = FirstFree(board);
    ASSERT_FALSE(tile.is_null());

    // The same seed deals the same board: tap, hint, undo, shuffle and solve it.
    std::ostringstream script;
    // The four dumps show the board after the tap, after the undo and hint, after the confirmed
    // shuffle and after solving. The first shuffle is declined, so the later one must still be
    // possible.
    script << "step 30\nplay normal 3 4\nwait 3\n"
           << "tap-tile " << tile["layer"] << " " << tile["row"] << " " << tile["col"] << "\ndump\n"
           << "undo\nhint\ndump\nshuffle no\nwait 1\nshuffle yes\nwait 4\ndump\nsolve\nwait 3\ndump\n";
    ProcessRun run = Tilestack(Args(), script.str());
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    auto selected = nlohmann::json::parse(run.lines[0])["board"];
    int chosen = 0;
    for (const auto& t : selected["tiles"]) chosen += t["selected"].get<bool>();
    EXPECT_EQ(chosen, 1);
    auto hinted = nlohmann::json::parse(run.lines[1])["board"];
    int marks = 0;
    for (const auto& t : hinted["tiles"]) marks += t["hinted"].get<bool>() ? 1 : 0;
    // A hint marks the two tiles of one pair.
    EXPECT_EQ(marks, 2);
    EXPECT_TRUE(hinted["history"].empty());   // the undo let the selection go
    auto shuffled = nlohmann::json::parse(run.lines[2])["board"];
    EXPECT_TRUE(shuffled["shuffleCover"]);
    auto solved = nlohmann::json::parse(run.lines[3]);
    EXPECT_TRUE(solved["board"]["won"]);
    EXPECT_TRUE(solved["board"]["tiles"].empty());
}

TEST_F(BoardAutomationFlowTest, BadArgumentsAreScriptErrors) {
    // Each line runs after a valid level has been opened, so exit code 2 is due to the line
    // itself. The numbers probe the edges: daily level 121 is refused here, while 120 is accepted
    // below.
    for (const char* line : {"play normal 21 1", "play normal 1 61", "play daily 4 1", "play daily 1 121",
                             "play weekly 1 1", "tap-tile 1 2", "tap-tile 8 15 35", "shuffle maybe", "hint now", "solve 0",
                             "solve fast", "solve 5 5"}) {
        ProcessRun run = Tilestack(Args(), std::string("step 30\nplay normal 1 1\nwait 2\n") + line + "\n");
        EXPECT_EQ(run.code, 2) << line;
    }
    ProcessRun daily = Tilestack(Args(), "step 30\nplay daily 2 120\nwait 2\nexpect json /board/kind \"daily\"\n");
    EXPECT_EQ(daily.code, 0);
}

// At a pace, the pairs are taken one by one with frames between them, and the board still ends won.
TEST_F(BoardAutomationFlowTest, SolveAtAPaceRunsItsFramesAfterEachPair) {
    // No wait stands between the first two dumps, so the frames between them are those of the
    // solving.
    ProcessRun run = Tilestack(Args(), "step 30\nplay normal 1 1\nwait 3\ndump\nsolve 10\ndump\nwait 3\ndump\n");
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    const auto before = nlohmann::json::parse(run.lines[0]);
    const auto solved = nlohmann::json::parse(run.lines[1]);
    const int pairs = static_cast<int>(before["board"]["tiles"].size()) / 2;
    ASSERT_GT(pairs, 0);
    // For example, 36 tiles make 18 pairs, so at pace 10 at least 180 frames must go by. More are
    // allowed.
    EXPECT_GE(solved["frame"].get<long>() - before["frame"].get<long>(), 10L * pairs);
    EXPECT_TRUE(nlohmann::json::parse(run.lines[2])["board"]["won"]);
}

TEST_F(BoardAutomationFlowTest, AutoplayPrintsALinePerLevelAndASummary) {
    // Two levels of normal mode 1 and one of daily mode 1 make three level lines, and the summary
    // is the fourth.
    ProcessRun run = Tilestack("--autoplay 1:1-2,daily1:5-5 --seed 2 --data-dir " + ShellQuoted(dir.string()));
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    auto first = nlohmann::json::parse(run.lines[0]);
    for (const char* key : {"kind", "mode", "level", "tiles", "moves", "undos", "deals", "deadEnds", "restarts",
                            "frames", "cleared"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["kind"], "normal");
    EXPECT_TRUE(first["cleared"]);
    // A move takes one pair and an undo gives it back, so a cleared board leaves half its tiles as
    // the difference: with 36 tiles, 20 moves and 2 undos give 18.
    EXPECT_EQ(first["moves"].get<int>() - first["undos"].get<int>(), first["tiles"].get<int>() / 2);
    auto daily = nlohmann::json::parse(run.lines[2]);
    EXPECT_EQ(daily["kind"], "daily");
    EXPECT_EQ(daily["level"], 5);
    auto summary = nlohmann::json::parse(run.lines[3]);
    EXPECT_EQ(summary["levels"], 3);
    EXPECT_EQ(summary["cleared"], 3);

    // A range that runs backwards and modes that do not exist are refused with the same code as
    // script errors.
    EXPECT_EQ(Tilestack("--autoplay 1:5-2").code, 2);
    EXPECT_EQ(Tilestack("--autoplay daily4:1-3").code, 2);
    EXPECT_EQ(Tilestack("--autoplay 21:1-3").code, 2);
}

TEST_F(BoardAutomationFlowTest, AutoplayLeavesThePlayersFolderAlone) {
    // Without --data-dir it plays elsewhere: the default folder is never made.
    const std::string home = "XDG_DATA_HOME=" + ShellQuoted(dir.string()) + " ";
    // Put together by hand, because the variable has to stand before the program's name, where
    // Tilestack has no place for it.
    std::string command = home + ShellQuoted(TILESTACK_BINARY) + " --autoplay 1:1-1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // With XDG_DATA_HOME set to the test's folder, the default data folder would appear here.
    EXPECT_FALSE(std::filesystem::exists(dir / "tilestack"));
}
