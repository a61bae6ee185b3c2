#pragma once
// The real window: "Tilestack Mahjong", resizable, sharp on high-DPI screens (it draws at the drawable
// size). Mouse and the first finger go to the EventSystem, keys to Input (Escape and the Android back
// key are the back key, F11 also switches full screen, from a script's "key f11" too). Losing focus or being minimised pauses the
// application; getting them back resumes it, and so does a click, touch or key on the window while it
// has no focus (with no window manager, nothing else would give the focus back). Closing the window asks to quit; so do SIGTERM and SIGINT,
// and a game that has not ended within a second of one is ended. When the X display goes away the game
// ends at once (status 1, with a log line), without tearing down SDL on the dead connection. Full screen
// that the system has not granted (no window manager) is drawn for the window's real size.
// With a GPU the frames go through SDL's accelerated renderer; without one (or when asked) the engine's
// SoftwareRenderer copies prepared pictures straight onto the window's surface and shows only the
// rectangles that changed. A frame that would look like the last one is not drawn. Between frames the
// loop sleeps until the next frame tick (the target frame rate; vsync too where the renderer has it).
// Once the screen has been still for half a second (FrameRest) the loop sleeps on the event queue until something
// is due (Application::SecondsUntilDue: a routine's wait, a tween, a fetch or a scene load) or an event
// comes, and goes back to the full rate with the next change; so a still screen costs no CPU. Work that
// a component would only notice by looking at the clock in Update must wait with a routine instead.
// A slow animation may ask for fewer frames (Application::RequestFrameRate): the cap follows while no
// input came in the last half second and no tween plays.
// While minimised it draws nothing and runs what is due at most ten times a second.
// The window remembers its windowed size and place and its full-screen state in the data folder
// (WindowState): read when it opens, written once the screen is still after a change and when it closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Display.h"
#include "engine/display/FrameRest.h"
#include "engine/display/WindowState.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Renderer;
class SoftwareRenderer;

struct WindowOptions {
    int width = 0, height = 0;   // 0: window.json's, else the default size (DefaultSize, LandscapeDefaultSize)
    std::string renderer;        // "software", "accelerated", or empty: TILESTACK_RENDERER, else the machine
    bool vsync = true;
    bool remember = true;        // read and write WindowState::kFileName in the application's data folder
};

class WindowDisplay : public Display {
public:
    static constexpr const char* kTitle = "Tilestack Mahjong";
    enum class RendererKind { Software, Accelerated };

    // Null, with the reason in `error` and the log, when no window can be opened (no display).
    static std::unique_ptr<WindowDisplay> Open(const WindowOptions& options = {}, std::string* error = nullptr);
    ~WindowDisplay() override;

    void PumpEvents() override;
    void Render() override;
    double EndFrame() override;
    double lastSleepSeconds() const override { return sleptSeconds_; }
    bool QuitRequested() const override { return quit_; }
    void RequestClose() override;
    bool QuitCanWait() const override;
    void DropQuitRequest() override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool IsHeadless() const override { return false; }

    RendererKind rendererKind() const { return kind_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    SDL_Window* window() const { return window_; }
    // The windowed size and the client area's place (what SDL reports) and the full-screen state.
    const WindowState& state() const { return state_; }
    // What the record keeps: the same, but the place is the frame's (the decoration's top-left corner),
    // the point a window manager puts at a new window's requested place; with no window manager the two
    // are one.
    WindowState Remembered() const;
    void SetFullscreen(bool on);
    // Moves and resizes the window (the automation's "window X Y W H").
    void Place(int x, int y, int width, int height);

    // The choice of renderer: an explicit setting wins, then the environment's value, then software
    // when the machine has no GPU. Unknown words are ignored (with a log line).
    static RendererKind ChooseRenderer(const std::string& setting, const char* environment, bool machineHasGpu);
    // How long an idle loop waits from the start of the frame (seconds; infinity: until an event), given
    // the time until something is due: never less than a frame, and at most a tenth of a second while
    // hidden.
    static double IdleWait(bool hidden, double secondsUntilDue, int fps);
    // Safe in a signal handler: the frame loop wakes from its sleep at once and runs a frame (SDL's wait
    // for events is not woken by signals). Does nothing before a window has opened.
    static void WakeFromSignal();
    // The default window size for a screen whose usable height is `screenHeight` pixels: 9:16, for the
    // phone's fixed canvas.
    static void DefaultSize(int screenHeight, int& width, int& height);
    // Where the canvas follows the window: landscape, 80 % of the usable screen's width and height
    // (1280 x 800 when the screen is unknown, that is 0 x 0).
    static void LandscapeDefaultSize(int screenWidth, int screenHeight, int& width, int& height);

private:
    WindowDisplay() = default;
    void OutputSize(int& width, int& height) const;
    // The window's size in its own coordinates: the real one while full screen is not (yet) granted.
    void WindowSize(int& width, int& height) const;
    // While full screen is asked for: whether the window really has the size SDL reports (X11 says).
    void CheckFullscreenGranted();
    Vec2 WindowToDesign(float x, float y) const;
    Vec2 NormalizedToDesign(float x, float y) const;
    void UpdatePause();
    // A press on the window while it has no focus: it takes the focus and resumes.
    void TakeFocusBack();
    void SaveState();
    void ReadPlace();
    // Sleeps until `until` seconds after the frame began (infinity: no limit) or an event comes; true
    // when an event (or a quit signal) ended it.
    bool WaitForEvent(double until, const std::function<double()>& elapsed);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;          // accelerated, or SDL's software renderer as a last resort
    std::unique_ptr<SoftwareRenderer> software_;  // software: onto the window's surface
    SDL_Surface* surface_ = nullptr;              // the window's surface last drawn into (not owned)
    RendererKind kind_ = RendererKind::Software;
    bool vsync_ = false;
    bool quit_ = false;
    bool focused_ = true;
    bool hidden_ = false;
    bool forceRedraw_ = true;
    bool presented_ = false;
    bool fullscreen_ = false;
    bool textInput_ = false;   // the system's text input is on
    bool fullscreenGranted_ = false;   // the window has the size SDL reports for full screen
    bool drawReal_ = false;            // full screen not (yet) granted: frames are drawn for the real size
    int realWidth_ = 0, realHeight_ = 0;
    SDL_Surface* view_ = nullptr;      // the part of the window's surface that the window shows (owned)
    std::int64_t finger_ = -1;
    FrameRest rest_;
    std::uint64_t lastTick_ = 0;
    double sleptSeconds_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::filesystem::path stateFile_;   // empty: nothing remembered
    WindowState state_;
    bool stateDirty_ = false;
    // The decoration's left and top widths, as the window manager last reported them while windowed.
    int borderLeft_ = 0, borderTop_ = 0;
};

}  // namespace engine
