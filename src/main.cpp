// tilestack: the command line, the window or headless run, the first scene.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "ads/SelfAd.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "board/Autoplay.h"
#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/ui/DemoWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/display/WindowDisplay.h"
#include "platform/Device.h"

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path AssetsDir(const CommandLine& cl) {
    if (!cl.assetsDir.empty()) return cl.assetsDir;
    if (const char* env = std::getenv("TILESTACK_ASSETS"); env && *env) return env;
    return ExecutableDir() / "assets";
}

// Autoplay never touches the player's own progress unless asked to: without --data-dir it plays in a
// folder of its own that goes when it ends.
struct AutoplayFolder {
    std::filesystem::path path;
    AutoplayFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilestack-autoplay-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~AutoplayFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

int RunGame(const CommandLine& cl) {
    const bool autoplay = !cl.autoplay.empty();
    std::unique_ptr<AutoplayFolder> autoplayFolder;
    if (autoplay && cl.dataDir.empty()) autoplayFolder = std::make_unique<AutoplayFolder>();
    engine::AppConfig config;
    config.headless = cl.headless || autoplay;
    config.dataDir = cl.dataDir.empty() ? CommandLine::DefaultDataDir() : cl.dataDir;
    if (autoplayFolder && !autoplayFolder->path.empty()) config.dataDir = autoplayFolder->path;
    config.assetsDir = AssetsDir(cl);
    config.seed = cl.seed;
    if (cl.date) engine::Clock::SetDate(cl.date);
    if (!engine::Application::Configure(config)) {
        std::fprintf(stderr, "tilestack: cannot use the data folder %s\n", config.dataDir.c_str());
        return kExitFailure;
    }
    engine::Log::Info(std::string("Tilestack ") + TILESTACK_VERSION + " data folder " + config.dataDir.string());

    if (!config.headless) {
        std::string error;
        auto window = engine::WindowDisplay::Open({}, &error);
        if (!window) {
            std::fprintf(stderr, "tilestack: cannot open a window (%s); use --headless to run without one\n",
                         error.c_str());
            engine::Application::Shutdown();
            return kExitFailure;
        }
        engine::Application::SetDisplay(std::move(window));
    }

    std::string deviceError;
    if (!platform::Device::Install(cl.deviceOptions, &deviceError)) {
        std::fprintf(stderr, "tilestack: %s\n", deviceError.c_str());
        engine::Application::Shutdown();
        return kExitUsage;
    }
    engine::Log::Info("Device " + platform::Device::Current().Name());
    SelfAd::SetAssetServer(cl.assetServer);

    GameScenes::Register();
    if (autoplay) {
        std::string error;
        auto levels = Autoplay::ParseSpec(cl.autoplay, error);
        int code = levels ? Autoplay::Run(*levels, std::cout) : kExitUsage;
        engine::Application::Shutdown();
        return code;
    }
    if (cl.demo == "widgets") {
        engine::RegisterWidgetsDemo();
        engine::SceneManager::LoadScene(engine::DemoWidgets::kSceneName);
    } else {
        engine::SceneManager::LoadScene(GameScenes::kLoadingScene);
    }

    std::unique_ptr<engine::ScriptRunner> script;
    if (!cl.script.empty()) {
        script = std::make_unique<engine::ScriptRunner>(std::cout);
        if (!script->LoadFile(cl.script)) {
            std::fprintf(stderr, "tilestack: cannot read script %s\n", cl.script.c_str());
            engine::Application::Shutdown();
            return kExitUsage;
        }
    }
    int code = engine::Application::Run(cl.frames, script ? std::function<void()>([&] { script->BetweenFrames(); })
                                                           : std::function<void()>());
    engine::Application::Shutdown();
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitUsage;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("tilestack %s\n", TILESTACK_VERSION);
        return 0;
    }
    try {
        return RunGame(*cl);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilestack: stopped by an unexpected error: %s\n", e.what());
        return kExitFailure;
    }
}
