/*
 * Sets up and tears down the engine's process-wide state around one test. Start configures the
 * application on the temporary folder and Stop shuts it down and resets the singletons; Restart is
 * the two in a row, keeping folder, seed and date. Since that state is global, two environments
 * must not be alive together.
 */
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "base/Singleton.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/SystemUrl.h"
#include "engine/core/Time.h"

namespace {
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test processes apart, the counter the environments within one
    // process.
    auto dir = std::filesystem::temp_directory_path() /
               ("tilestack-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
std::filesystem::path AssetsDir() {
    // The environment variable wins over the path built in.
    if (const char* env = std::getenv("TILESTACK_ASSETS")) return env;
#ifdef TILESTACK_TEST_ASSETS
    return TILESTACK_TEST_ASSETS;
#else
    return "assets";
#endif
}
}  // namespace

TestEnvironment::TestEnvironment(engine::Date date, std::uint64_t seed) : dataDir_(MakeTempDir()), seed_(seed) {
    // The date is set first, so that startup already sees it.
    engine::Clock::SetDate(date);
    Start();
}

TestEnvironment::~TestEnvironment() {
    Stop();
    engine::Clock::SetDate(std::nullopt);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestEnvironment::Start() {
    engine::AppConfig config;
    config.headless = true;
    config.dataDir = dataDir_;
    config.assetsDir = AssetsDir();
    config.seed = seed_;
    config.logToStderr = std::getenv("TILESTACK_TEST_LOG") != nullptr;
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Application::Configure(config);
    engine::SystemUrl::ClearRecorded();
}

void TestEnvironment::Stop() {
    engine::Application::Shutdown();
    SingletonRegistry::ResetAll();
}

void TestEnvironment::Restart() {
    Stop();
    Start();
}

void TestEnvironment::SetDate(engine::Date date) { engine::Clock::SetDate(date); }

void TestEnvironment::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Application::RunFrame();
}

void TestEnvironment::AdvanceSeconds(double seconds) {
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame.
    double until = engine::Time::time() + seconds;
    while (engine::Time::time() + 1e-9 < until) engine::Application::RunFrame();
}
