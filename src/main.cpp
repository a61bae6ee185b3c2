// tilestack: the command line, the window or headless run, the first scene.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "ads/SelfAd.h"
#include "controller/CommandLine.h"
#include "controller/GameScenes.h"
#include "base/InstanceLock.h"
#include "controller/UIControl.h"
#include "controller/Autoplay.h"
#include "layoutfiles/LayoutLibrary.h"
#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/ui/DemoWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/display/HeadlessRenderDisplay.h"
#include "engine/display/WindowDisplay.h"
#include "engine/render/Canvas.h"
#include "platform/Device.h"
#include "screens/UIGuide.h"

#include <SDL.h>

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The content folder: --assets-dir, else $TILESTACK_ASSETS, else the first of <exe dir>/assets (a build
// tree) and <exe dir>/../share/tilestack (an installed tree) that holds content. When neither does, the
// folder beside the binary, so that the messages about missing content name it.
std::filesystem::path AssetsDir(const CommandLine& cl) {
    if (!cl.assetsDir.empty()) return cl.assetsDir;
    if (const char* env = std::getenv("TILESTACK_ASSETS"); env && *env) return env;
    const std::filesystem::path exeDir = ExecutableDir();
    const std::filesystem::path candidates[] = {exeDir / "assets",
                                                (exeDir / ".." / "share" / "tilestack").lexically_normal()};
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir / "Resources", ec)) return dir;
    }
    return candidates[0];
}

// The window's class (WM_CLASS on X11, the app id on Wayland) is the desktop entry's name, so that docks
// and task bars match the window to org.tilestack.mahjong.desktop. SDL 2 reads these variables, not
// hints, when the video system starts; one the user has set is kept.
void NameWindowClass() {
    constexpr const char* kAppId = "org.tilestack.mahjong";
    ::setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
}

// A second start on the same data folder asked for this game's window.
void RaiseWindow() {
    engine::Log::Info("Another start of Tilestack asked for this window");
    // The display keeps its window to itself; SDL numbers windows from 1.
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(id) : nullptr) {
            SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);   // the window manager may decline: "where the desktop allows it"
        }
}

// Files opened from the file manager while the game runs: listed, and the first one's board shown.
// `more` says whether requests are left for the next frame.
void TakeOpenRequests(const std::filesystem::path& dataDir, bool& more) {
    InstanceLock::Taken taken = InstanceLock::TakeOpenRequests(dataDir);
    more = taken.more;
    if (taken.files.empty()) return;
    // One line per file, its name escaped: a name may hold a newline or a terminal's escapes.
    for (const auto& file : taken.files) engine::Log::Info("Open request: " + engine::Log::Outside(file.string(), 4096));
    std::vector<std::filesystem::path> opened = LayoutLibrary::Opened();
    opened.insert(opened.end(), taken.files.begin(), taken.files.end());
    LayoutLibrary::SetOpened(std::move(opened));
    UIControl* control = UIControl::gUIControl.get();
    if (!control || platform::Device::Current().IsPhone()) return;
    if (std::string error = control->PlayLayoutFile(taken.files.front()); !error.empty())
        engine::Log::Warning("Open request: " + error);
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
    if (autoplayFolder) {
        // Never fall back on the player's own folder.
        if (autoplayFolder->path.empty()) {
            std::fprintf(stderr, "tilestack: cannot make a temporary folder for --autoplay; give one with --data-dir\n");
            return kExitFailure;
        }
        config.dataDir = autoplayFolder->path;
    }
    config.assetsDir = AssetsDir(cl);
    config.seed = cl.seed;

    // One running game per data folder: two would write over each other's records.
    InstanceLock::ListenForRaise();
    InstanceLock instance;
    std::string lockError;
    const auto lockState = instance.Acquire(config.dataDir, &lockError);
    if (lockState == InstanceLock::State::kTaken) {
        std::string why;
        const bool handed = instance.AskHolderToRaise({cl.open.begin(), cl.open.end()}, &why);
        std::fprintf(stderr, "Tilestack is already running (data folder %s)\n", config.dataDir.c_str());
        // Files the running game did not take are not silently lost: the file manager hears of it.
        if (!handed && !cl.open.empty()) {
            std::fprintf(stderr, "tilestack: the files were not handed to the running game: %s\n", why.c_str());
            return kExitFailure;
        }
        if (!handed) std::fprintf(stderr, "tilestack: the running game was not asked for its window: %s\n", why.c_str());
        // A script that did not run has not passed.
        if (!cl.script.empty()) {
            std::fprintf(stderr, "tilestack: the script %s did not run\n", cl.script.c_str());
            return kExitFailure;
        }
        return 0;
    }

    // Read before the store opens, so that "expect log" also sees what the opening said.
    std::unique_ptr<engine::ScriptRunner> script;
    if (!cl.script.empty()) {
        script = std::make_unique<engine::ScriptRunner>(std::cout);
        std::string why;
        if (!script->LoadFile(cl.script, &why)) {
            std::fprintf(stderr, "tilestack: cannot read script %s: %s\n", cl.script.c_str(), why.c_str());
            return kExitUsage;
        }
    }

    if (cl.date) engine::Clock::SetDate(cl.date);
    engine::Log::SetVerbose(cl.verbose);
    UIGuide::SetAskedFor(cl.guide);
    if (!engine::Application::Configure(config)) {
        std::fprintf(stderr, "tilestack: cannot use the data folder %s\n", config.dataDir.c_str());
        return kExitFailure;
    }
    engine::Log::Info(std::string("Tilestack ") + TILESTACK_VERSION + " data folder " + config.dataDir.string());
    engine::Log::Info("Tilestack content folder " + config.assetsDir.string());
    if (lockState == InstanceLock::State::kFailed)
        engine::Log::Warning("No lock on the data folder (" + lockError + "); a second game on it would not be stopped");

    // On the desktop a landscape window widens the canvas; the simulated phone keeps its portrait one.
    engine::Canvas::SetFollowsWindow(!cl.deviceOptions.simulated());
    if (config.headless && cl.width > 0)
        engine::Application::SetDisplay(std::make_unique<engine::HeadlessRenderDisplay>(cl.width, cl.height));
    if (!config.headless) {
        NameWindowClass();
        std::string error;
        engine::WindowOptions options;
        options.width = cl.width;
        options.height = cl.height;
        auto window = engine::WindowDisplay::Open(options, &error);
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

    LayoutLibrary::SetOpened({cl.open.begin(), cl.open.end()});
    if (!cl.open.empty()) UIControl::PlayAtStart(cl.open.front());
    GameScenes::Register();
    if (autoplay) {
        std::string error;
        auto levels = Autoplay::ParseLevels(cl.autoplay, error);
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

    // The script hook only for a script: any script hook keeps the loop awake at the full frame rate.
    engine::Application::Hooks hooks;
    // Requests left from before the game listened are taken at the first frame.
    hooks.eachFrame = [dataDir = config.dataDir, pending = true]() mutable {
        const bool raised = InstanceLock::TakeRaiseRequest();
        if (raised) RaiseWindow();
        if (!raised && !pending) return;
        TakeOpenRequests(dataDir, pending);
    };
    if (script) hooks.script = [&] { script->BetweenFrames(); };
    int code = engine::Application::Run(cl.frames, std::move(hooks));
    // Stopped by --frames or a closed window while the script still had lines to run: not a pass.
    if (script && !script->finished())
        code = script->CutShort(engine::Application::display().QuitRequested()
                                    ? std::string("the window was closed")
                                    : "--frames " + std::to_string(cl.frames));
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
