#pragma once
// The application: configuration from the command line, the frame loop, pause and resume, quitting.
// One frame, in order: finished web fetches and scene loads, input, fixed steps (50 a second) with the
// routines waiting for them, Start and Update, routines waiting a frame or seconds, tweens, LateUpdate,
// render, routines waiting for the end of the frame, deferred destroys.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Display.h"

namespace engine {

struct AppConfig {
    bool headless = false;
    std::filesystem::path dataDir;     // the player's data folder (store, log, downloads)
    std::filesystem::path assetsDir;   // read-only content
    std::optional<std::uint64_t> seed;
    bool logToStderr = true;
};

class Application {
public:
    static constexpr const char* kProductName = "Tilestack Mahjong";
    static constexpr const char* kIdentifier = "org.tilestack.mahjong";
    static constexpr const char* kStoreFileName = "prefs.sqlite";
    static constexpr const char* kLogFileName = "tilestack.log";

    // Creates the data folder, opens the log file and the preference store, seeds the random generator;
    // headless, installs the display that draws only for screenshots.
    static bool Configure(const AppConfig& config);
    static void SetDisplay(std::unique_ptr<Display> display);
    static Display& display();

    static void RunFrame();
    // What Run calls besides the frames. `script` drives the loop: it runs before each frame, may call Quit,
    // and keeps the loop from waiting for input (a script counts frames, not events); give it only when a
    // script runs. `eachFrame` runs before each frame too but leaves a still screen asleep (it runs when
    // the loop wakes anyway), for work that only looks at a flag.
    struct Hooks {
        std::function<void()> script;
        std::function<void()> eachFrame;
    };
    // Runs frames until Quit, the display asks to close, or `maxFrames` frames (negative: no limit).
    static int Run(long maxFrames = -1, Hooks hooks = {});
    static void Quit(int exitCode = 0);
    // Asked when the player closes the window or asks to quit: true when the game asks the player first
    // (unsaved work), and the close then waits for the answer. A signal's quit does not wait.
    static void SetQuitGuard(std::function<bool()> guard) { quitGuard_ = std::move(guard); }
    static bool QuitGuarded() { return quitGuard_ && quitGuard_(); }
    static bool isQuitting() { return quitting_; }
    // Closes the store and drops every scene object. Fetches in flight get kQuitFetchSeconds to finish.
    static constexpr double kQuitFetchSeconds = 0.2;
    static void Shutdown();

    // Pause (focus lost, minimised) and resume: OnApplicationPause on every active component.
    static void SetPaused(bool paused);
    static bool isPaused() { return paused_; }
    // Moves the app out of sight (the phone's "back to the home screen"); recorded when headless.
    static void MoveToBackground();
    static int movedToBackgroundCount() { return backgroundCount_; }

    static bool isHeadless();
    static const std::filesystem::path& persistentDataPath() { return config_.dataDir; }
    static std::filesystem::path streamingAssetsPath();
    static const AppConfig& config() { return config_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetMinimizeHandler(std::function<void()> handler) { minimizeHandler_ = std::move(handler); }

    // Asks for a frame at game time `time` at the latest, however still the screen is: what shows the
    // time (a clock in seconds) asks, each frame, for the moment its text next changes. Each frame's
    // requests replace the last frame's, so one that stops asking lets the loop sleep again.
    static void RequestFrameBy(double time);

    // Asks, for this frame, that the loop run at no more than `fps` frames a second: a slow animation that
    // looks as smooth with fewer frames (a hint's pulse) need not cost the full rate. The lowest request
    // of a frame counts; like RequestFrameBy, each frame's requests replace the last frame's.
    static void RequestFrameRate(int fps);
    // The rate the window's loop runs at after this frame: targetFrameRate(), or the rate asked for while
    // no tween plays and no input came lately (`recentInput`): then what moves is the slow animation alone.
    static int PacedFrameRate(bool recentInput);

    // How long, in game seconds from now, a still screen may sleep before the frame loop has work that
    // input does not bring: 0 while a tween plays or a routine waits for a frame or a fixed step, the
    // time to the first routine waiting for seconds or to the frame asked for (RequestFrameBy), at most
    // kBackgroundPollSeconds while a web fetch or a scene load runs on another thread, infinity when
    // nothing waits at all; 0 while Run's `script` hook drives the loop (a script waits for frames, not
    // for input).
    static constexpr double kBackgroundPollSeconds = 0.05;
    static double SecondsUntilDue();
    // Whether what the last SecondsUntilDue found due first is a frame asked for by RequestFrameBy and
    // nothing else: that frame draws its change and asks anew, so the loop may sleep straight after it.
    static bool DueIsAskedFrame() { return dueIsAskedFrame_; }

private:
    static inline std::function<bool()> quitGuard_;
    static inline AppConfig config_{};
    static inline bool quitting_ = false;
    static inline int exitCode_ = 0;
    static inline bool paused_ = false;
    static inline int targetFrameRate_ = 60;
    static inline int backgroundCount_ = 0;
    static inline double fixedAccumulator_ = 0;
    static inline double pendingDelta_ = 0;
    static inline std::function<void()> minimizeHandler_;
    static inline bool drivenBetweenFrames_ = false;
    static inline double frameRequestedBy_ = std::numeric_limits<double>::infinity();
    static inline int frameRateRequested_ = 0;   // 0: none asked for
    static inline bool dueIsAskedFrame_ = false;
};

}  // namespace engine
