// Fuzzes the automation script reader and runner: the input is a script, run between the frames of an
// empty headless world for a bounded number of frames, as `--headless --script` would run it. The frame
// budget also holds inside commands that run frames themselves ("drag"), so no test case runs for long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/display/Display.h"
#include "engine/automation/PointerCommands.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Time.h"

namespace {

// Frames one test case may run, counted over the whole frame loop.
constexpr int kMaxFrames = 200;

// Headless frames with a budget: once it is spent the application quits, which ends the frame loop and
// every command that runs frames of its own. Screenshots are refused, so a fuzzed file name never
// reaches the disk.
class BudgetDisplay : public engine::HeadlessDisplay {
public:
    double EndFrame() override {
        if (++frames_ >= kMaxFrames) engine::Application::Quit(0);
        return HeadlessDisplay::EndFrame();
    }
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

private:
    int frames_ = 0;
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

engine::AppConfig Config() {
    engine::AppConfig config;
    config.headless = true;
    config.dataDir = FuzzScratch::Folder();
    config.seed = 1;
    config.logToStderr = false;
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The runner reports failed lines on standard error; libFuzzer's own report does not go through std::cerr.
    static NullBuffer quiet;
    std::cerr.rdbuf(&quiet);
    if (!engine::Application::Configure(Config())) std::abort();
    engine::PointerCommands::Register();
    // A few stored records give "expect json" and "dump" objects, arrays and plain text to walk.
    auto& store = engine::PreferenceStore::Shared();
    store.SetString("FuzzList", R"([{"id":1,"levelState":1},{"id":2,"levelState":0}])");
    store.SetString("FuzzObject", R"({"sound":true,"music":false,"count":3,"nested":{"a":[1,[2,3]]}})");
    store.SetString("FuzzText", "not json at all");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every test case is a fresh launch on the same data folder: the application's quit state and game
    // time only reset there.
    if (!engine::Application::Configure(Config())) std::abort();
    engine::Log::SetFile({});
    engine::Application::SetDisplay(std::make_unique<BudgetDisplay>());
    engine::Time::Reset();

    std::ostringstream out;
    engine::ScriptRunner runner(out);
    runner.LoadText(text, "fuzz");
    engine::Application::Run(kMaxFrames, {.script = [&runner] { runner.BetweenFrames(); }});
    // A script the budget stopped is cut short, and says so with status 1, as --frames does.
    if (!runner.finished()) FUZZ_CHECK(runner.CutShort("fuzz budget") == 1);
    FUZZ_CHECK(runner.finished());

    engine::Clock::SetDate(std::nullopt);
    engine::Application::SetPaused(false);
    return 0;
}
