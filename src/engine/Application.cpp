#include "engine/Application.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/DataFile.h"
#include "engine/display/HeadlessRenderDisplay.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/io/SystemUrl.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/FrameBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/io/WebRequest.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <iostream>

#include "engine/automation/ScriptRunner.h"
#endif

namespace engine {

namespace {
constexpr double kMaxFrameDelta = 0.1;   // a stall is not replayed as a burst of fixed steps
constexpr int kMaxFixedStepsPerFrame = 5;

// Built on first use, so display() works before Configure has run. The slot is never empty:
// SetDisplay puts a HeadlessDisplay in place of null.
std::unique_ptr<Display>& DisplaySlot() {
    static std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>();
    return display;
}

}  // namespace

bool Application::Configure(const AppConfig& config) {
    config_ = config;
    pendingDelta_ = 0;
    fixedAccumulator_ = 0;
    quitting_ = false;
    exitCode_ = 0;
    frameRequestedBy_ = std::numeric_limits<double>::infinity();   // asked for by the scene that is gone
    frameRateRequested_ = 0;
    Log::SetEchoToStderr(config.logToStderr);
    std::string why;
    if (!DataFile::MakeFolder(config.dataDir, &why)) {
        Log::Error("Cannot create the data folder " + config.dataDir.string() + ": " + why);
        return false;
    }
    Log::SetFile(config.dataDir / kLogFileName);
    if (!config.assetsDir.empty()) Resources::SetRoot(config.assetsDir);
    if (config.seed) Random::Seed(*config.seed);
    SystemUrl::SetRecordOnly(config.headless);
    Renderer::SetFrameSource(&FrameBuilder::Build);
    // Headless with pictures: screenshots and the pointer commands work without a window.
    if (config.headless) SetDisplay(std::make_unique<HeadlessRenderDisplay>());
    return PreferenceStore::Shared().Open(config.dataDir / kStoreFileName);
}

void Application::SetDisplay(std::unique_ptr<Display> display) {
    DisplaySlot() = display ? std::move(display) : std::make_unique<HeadlessDisplay>();
    Audio::UseNullDevice(DisplaySlot()->IsHeadless());
}

Display& Application::display() { return *DisplaySlot(); }

bool Application::isHeadless() { return display().IsHeadless(); }

std::filesystem::path Application::streamingAssetsPath() { return Resources::StreamingAssetsPath(); }

void Application::RunFrame() {
    // Frame numbers count from 1; between frames, frameCount() is the frame that ran last, so a routine
    // started between frames resumes in the very next one, like one started during a frame.
    Time::BeginFrame(pendingDelta_);
    frameRequestedBy_ = std::numeric_limits<double>::infinity();
    frameRateRequested_ = 0;
    WebRequest::DispatchCompleted();
    SceneManager::ProcessPendingLoads();

    Input::BeginFrame();
    display().PumpEvents();

    fixedAccumulator_ += Time::deltaTimeExact();
    for (int i = 0; i < kMaxFixedStepsPerFrame && fixedAccumulator_ + 1e-9 >= Time::kFixedDelta; ++i) {
        fixedAccumulator_ -= Time::kFixedDelta;
        const auto components = SceneManager::EnabledComponents();
        for (auto& c : *components)
            if (c->isActiveAndEnabled()) c->FixedUpdate();
        Time::CountFixedStep();
        Routines::ResumeWaiting(WaitKind::FixedStep);
    }
    if (fixedAccumulator_ > Time::kFixedDelta) fixedAccumulator_ = 0;

    const auto updated = SceneManager::EnabledComponents();
    for (auto& c : *updated) {
        if (!c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->isActiveAndEnabled()) continue;
        }
        c->Update();
    }
    Routines::ResumeWaiting(WaitKind::NextFrame);
    Routines::ResumeWaiting(WaitKind::Seconds);
    Tweener::StepAll(Time::deltaTime());
    const auto late = SceneManager::EnabledComponents();
    for (auto& c : *late)
        if (c->isActiveAndEnabled()) c->LateUpdate();

    display().Render();
    Audio::RestWhenQuiet();
    Routines::ResumeWaiting(WaitKind::EndOfFrame);
    GameObject::FlushDestroyed();
    SceneManager::ReleaseStaleComponents();

    double delta = display().EndFrame();
    double slept = std::clamp(display().lastSleepSeconds(), 0.0, delta);
    pendingDelta_ = std::min(delta - slept, kMaxFrameDelta) + slept;
}

double Application::SecondsUntilDue() {
    dueIsAskedFrame_ = false;
    double due = std::numeric_limits<double>::infinity();
    if (drivenBetweenFrames_) return 0;   // a script counts frames and game time: it never waits for input
    if (std::optional<double> at = Routines::NextDueTime()) due = std::max(0.0, *at - Time::time());
    if (std::optional<double> at = Audio::NextRestCheck()) due = std::min(due, std::max(0.0, *at - Time::time()));
    const double asked = std::max(0.0, frameRequestedBy_ - Time::time());
    if (due > 0 && Tweener::AnyPlaying()) due = 0;
    if (WebRequest::PendingCount() > 0 || SceneManager::HasPendingLoads()) due = std::min(due, kBackgroundPollSeconds);
    dueIsAskedFrame_ = asked < due;
    return std::min(due, asked);
}

void Application::RequestFrameBy(double time) { frameRequestedBy_ = std::min(frameRequestedBy_, time); }

void Application::RequestFrameRate(int fps) {
    if (fps > 0) frameRateRequested_ = frameRateRequested_ > 0 ? std::min(frameRateRequested_, fps) : fps;
}

int Application::PacedFrameRate(bool recentInput) {
    const int full = targetFrameRate_;
    if (frameRateRequested_ <= 0 || recentInput || (full > 0 && frameRateRequested_ >= full)) return full;
    return Tweener::AnyPlaying() ? full : frameRateRequested_;
}

int Application::Run(long maxFrames, Hooks hooks) {
#ifdef __EMSCRIPTEN__
    // In the page the browser owns the loop: one frame for each of its animation frames, and the page is
    // the browser's in between. The call does not return; what the caller keeps on its stack stays.
    static Hooks pageHooks;
    pageHooks = std::move(hooks);
    drivenBetweenFrames_ = static_cast<bool>(pageHooks.script);
    (void)maxFrames;
    emscripten_set_main_loop([] {
        if (pageHooks.eachFrame) pageHooks.eachFrame();
        if (pageHooks.script) pageHooks.script();
        if (quitting_) {
            emscripten_cancel_main_loop();
            EM_ASM({ if (Module.tilestack) Module.tilestack.ended(); });
            return;
        }
        EM_ASM({ if (Module.tilestack) Module.tilestack.frameBegins(); });
        RunFrame();
        EM_ASM({ if (Module.tilestack) Module.tilestack.framed(); });
        if (display().QuitRequested()) Quit(0);
    }, 0, 1);
#endif
    long frames = 0;
    drivenBetweenFrames_ = static_cast<bool>(hooks.script);
    struct Undrive {
        ~Undrive() { drivenBetweenFrames_ = false; }
    } undrive;
    while (!quitting_) {
        if (hooks.eachFrame) hooks.eachFrame();
        if (hooks.script) hooks.script();
        if (quitting_) break;
        if (maxFrames >= 0 && frames >= maxFrames) break;
        RunFrame();
        ++frames;
        if (display().QuitRequested()) {
            if (display().QuitCanWait() && QuitGuarded())
                display().DropQuitRequest();
            else
                Quit(0);
        }
    }
    return exitCode_;
}

// The first code wins: after Quit(3), a Quit(0) from a closing display still exits with 3.
void Application::Quit(int exitCode) {
    if (!quitting_) exitCode_ = exitCode;
    quitting_ = true;
}

void Application::Shutdown() {
    // A fetch that is nearly done may still finish; a stalled or dripping one must not hold the quit.
    WebRequest::FinishForQuit(kQuitFetchSeconds);
    SceneManager::Reset();
    Audio::Close();
    PreferenceStore::Shared().Close();
    Log::SetFile({});
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Set before the callbacks, so a component asking isPaused() in OnApplicationPause sees the
    // new state.
    paused_ = paused;
    Log::Info(paused ? "Application paused" : "Application resumed");
    const auto components = SceneManager::EnabledComponents();
    for (auto& c : *components)
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Application::MoveToBackground() {
    ++backgroundCount_;
    Log::Info("Application moved to the background");
    if (minimizeHandler_) minimizeHandler_();
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// The page's look into the game for its test and benchmark: the automation's dump (where the tiles are)
// and its tap of a control by path; the empty text when the tap reached it, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tilestack_dump() {
    static std::string text;
    static engine::ScriptRunner runner(std::cout);
    text = runner.Dump().dump();
    return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* tilestack_tap(const char* path) {
    static std::string error;
    error = engine::ScriptRunner::Tap(path ? path : "");
    return error.c_str();
}
#endif
