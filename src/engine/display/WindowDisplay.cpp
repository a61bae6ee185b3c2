#include "engine/display/WindowDisplay.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#ifdef __unix__
#include <dlfcn.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <filesystem>

#include "engine/Application.h"
#include "engine/render/Canvas.h"
#include "engine/automation/PointerCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SurfaceRenderer.h"
#include "engine/display/X11Window.h"

namespace engine {

namespace {
constexpr float kScreenHeightShare = 0.9f;
constexpr int kMinimumWidth = 180, kMinimumHeight = 320;
// Where the canvas follows the window: small enough for a laptop, large enough that text stays readable.
constexpr int kFollowingMinimumWidth = 400, kFollowingMinimumHeight = 600;
constexpr float kLandscapeShare = 0.8f;
constexpr int kUnknownScreenWidth = 1280, kUnknownScreenHeight = 800;

int MinimumWidth() { return Canvas::followsWindow() ? kFollowingMinimumWidth : kMinimumWidth; }
int MinimumHeight() { return Canvas::followsWindow() ? kFollowingMinimumHeight : kMinimumHeight; }
constexpr double kHiddenTickSeconds = 0.1;
// The longest sleep without a look around. Signals wake the loop by themselves (see WakeFromSignal);
// this only bounds what an event lost by the system would cost.
constexpr double kLongestSleepSeconds = 10.0;

// SIGTERM and SIGINT ask the window to close, as closing it does. SDL's wait for events is not woken by
// a signal, so a thread of the display's own wakes the loop with an event; and should the game not have
// ended a little under a second later (a display that no longer answers, say), that thread ends it.
constexpr double kQuitSignalDeadlineSeconds = 0.9;
volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_wakerReady = 0;
#ifdef __unix__
sem_t g_wake;
#endif
// Held while an event is pushed and while the window's event system goes away.
std::mutex g_eventsMutex;
bool g_eventsOpen = false;
void OnQuitSignal(int sig) {
    if (g_quitSignal) return;
    g_quitSignal = sig;
    WindowDisplay::WakeFromSignal();
}
void CatchQuitSignals() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)   // the page gets no signals and has no threads
    if (!g_wakerReady) {
        sem_init(&g_wake, 0, 0);
        g_wakerReady = 1;
        std::thread([] {
            for (;;) {
                if (sem_wait(&g_wake) != 0) continue;
                {
                    std::lock_guard lock(g_eventsMutex);
                    if (g_eventsOpen) {
                        SDL_Event event{};
                        event.type = g_quitSignal ? SDL_QUIT : SDL_USEREVENT;
                        SDL_PushEvent(&event);
                    }
                }
                if (!g_quitSignal) continue;
                std::this_thread::sleep_for(std::chrono::duration<double>(kQuitSignalDeadlineSeconds));
                // Still here: the frame loop is stuck. No lock is taken, the stuck thread may hold it.
                const std::string line = std::string("[error] Window: the game did not end after ") +
                                         strsignal(g_quitSignal) + "; ending it now\n";
                (void)!::write(STDERR_FILENO, line.data(), line.size());
                Log::FlushFromSignal();
                std::_Exit(128 + g_quitSignal);
            }
        }).detach();
    }
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old{};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;   // left ignored on purpose
        struct sigaction quit{};
        quit.sa_handler = OnQuitSignal;
        sigemptyset(&quit.sa_mask);
        sigaction(sig, &quit, nullptr);
    }
#endif
}
// Xlib calls exit() when the connection to the X server breaks, and the exit handlers would then run
// the window's teardown into SDL on the dead connection (which loops on the error). The game ends
// here instead, with the log written and the lock released by the system. SDL loads Xlib itself, so
// its handler is set through the library SDL loaded.
constexpr int kExitDisplayLost = 1;
#ifdef __unix__
using XIOErrorHandler = int (*)(void*);
int OnDisplayLost(void*) {
    Log::Error("Window: the connection to the display was lost; the game ends");
    Log::Flush();
    std::_Exit(kExitDisplayLost);
}
void CatchDisplayLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(OnDisplayLost);
    dlclose(xlib);   // SDL still holds it
}
#else
void CatchDisplayLoss() {}
#endif

constexpr int kFallbackFrameRate = 60;
constexpr const char* kRendererVariable = "TILESTACK_RENDERER";

bool MachineHasGpu() {
#ifdef __linux__
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/dev/dri", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool MapKey(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: out = KeyCode::Escape; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: out = KeyCode::Return; return true;
        case SDLK_SPACE: out = KeyCode::Space; return true;
        case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
        case SDLK_TAB: out = KeyCode::Tab; return true;
        case SDLK_LEFT: out = KeyCode::Left; return true;
        case SDLK_RIGHT: out = KeyCode::Right; return true;
        case SDLK_UP: out = KeyCode::Up; return true;
        case SDLK_DOWN: out = KeyCode::Down; return true;
        case SDLK_h: out = KeyCode::H; return true;
        case SDLK_u: out = KeyCode::U; return true;
        case SDLK_s: out = KeyCode::S; return true;
        case SDLK_m: out = KeyCode::M; return true;
        case SDLK_n: out = KeyCode::N; return true;
        case SDLK_p: out = KeyCode::P; return true;
        case SDLK_PAUSE: out = KeyCode::Pause; return true;
        case SDLK_q: out = KeyCode::Q; return true;
        case SDLK_r: out = KeyCode::R; return true;
        case SDLK_y: out = KeyCode::Y; return true;
        case SDLK_z: out = KeyCode::Z; return true;
        case SDLK_F1: out = KeyCode::F1; return true;
        case SDLK_F11: out = KeyCode::F11; return true;
        case SDLK_DELETE: out = KeyCode::Delete; return true;
        case SDLK_PAGEUP: out = KeyCode::PageUp; return true;
        case SDLK_PAGEDOWN: out = KeyCode::PageDown; return true;
        case SDLK_g: out = KeyCode::G; return true;
        case SDLK_t: out = KeyCode::T; return true;
        case SDLK_d: out = KeyCode::D; return true;
        case SDLK_e: out = KeyCode::E; return true;
        default: return false;
    }
}

unsigned MapMods(Uint16 mod) {
    unsigned mods = KeyMod::kNone;
    if (mod & KMOD_CTRL) mods |= KeyMod::kCtrl;
    if (mod & KMOD_SHIFT) mods |= KeyMod::kShift;
    if (mod & KMOD_ALT) mods |= KeyMod::kAlt;
    return mods;
}
}  // namespace

WindowDisplay::RendererKind WindowDisplay::ChooseRenderer(const std::string& setting, const char* environment,
                                                          bool machineHasGpu) {
    for (const std::string& word : {setting, std::string(environment ? environment : "")}) {
        if (word == "software") return RendererKind::Software;
        if (word == "accelerated") return RendererKind::Accelerated;
        if (!word.empty()) Log::Warning("Window: unknown renderer '" + word + "' (software or accelerated), ignored");
    }
    return machineHasGpu ? RendererKind::Accelerated : RendererKind::Software;
}

void WindowDisplay::DefaultSize(int screenHeight, int& width, int& height) {
    height = std::max(kMinimumHeight, static_cast<int>(std::floor(screenHeight * kScreenHeightShare)));
    width = static_cast<int>(std::lround(height * Canvas::kWidth / Canvas::kHeight));
}

void WindowDisplay::LandscapeDefaultSize(int screenWidth, int screenHeight, int& width, int& height) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        width = kUnknownScreenWidth;
        height = kUnknownScreenHeight;
        return;
    }
    width = std::max(kFollowingMinimumWidth, static_cast<int>(std::floor(screenWidth * kLandscapeShare)));
    height = std::max(kFollowingMinimumHeight, static_cast<int>(std::floor(screenHeight * kLandscapeShare)));
    // A screen turned upright still gets a window wider than tall, as wide as the screen allows.
    if (height >= width) height = std::max(kFollowingMinimumHeight, width * 5 / 8);
}

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<WindowDisplay> {
        Log::Error("Window: " + why);
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    std::unique_ptr<WindowDisplay> display(new WindowDisplay());
    display->kind_ = ChooseRenderer(options.renderer, std::getenv(kRendererVariable), MachineHasGpu());

    int width = options.width, height = options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    std::optional<WindowState> stored;
    if (options.remember && !Application::persistentDataPath().empty()) {
        display->stateFile_ = Application::persistentDataPath() / WindowState::kFileName;
        stored = WindowState::Load(display->stateFile_);
    }
    if (stored && (width <= 0 || height <= 0)) {
        width = std::max(stored->width, MinimumWidth());
        height = std::max(stored->height, MinimumHeight());
        std::vector<WindowState::Area> screens;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
        }
        if (stored->PositionOnScreen(screens)) {
            x = stored->x;
            y = stored->y;
        } else {
            Log::Info("Window: the stored place " + std::to_string(stored->x) + ", " + std::to_string(stored->y) +
                      " lies on no screen now; the window is centred");
        }
    }
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) usable = {};
        if (Canvas::followsWindow())
            LandscapeDefaultSize(usable.w, usable.h, width, height);
        else
            DefaultSize(usable.h > 0 ? usable.h : static_cast<int>(Canvas::kHeight), width, height);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as touches; the copies SDL would make as mouse events are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (display->kind_ == RendererKind::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    display->window_ = SDL_CreateWindow(kTitle, x, y, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!display->window_) {
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        display.reset();
        return fail(why);
    }
    SDL_SetWindowMinimumSize(display->window_, MinimumWidth(), MinimumHeight());

    if (display->kind_ == RendererKind::Accelerated) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        display->sdl_ = SDL_CreateRenderer(display->window_, -1, flags);
        if (!display->sdl_) {
            Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
            display->kind_ = RendererKind::Software;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    std::string rendererName;
    if (!display->sdl_) {
        // Software: the engine draws onto the window's own surface.
        if (SDL_GetWindowSurface(display->window_)) {
            display->software_ = std::make_unique<SoftwareRenderer>();
            rendererName = "engine software";
        } else {
            Log::Warning(std::string("Window: no window surface (") + SDL_GetError() + "), using SDL's software renderer");
            display->sdl_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_SOFTWARE);
            if (!display->sdl_) {
                std::string why = std::string("cannot make a renderer: ") + SDL_GetError();
                display.reset();
                return fail(why);
            }
        }
    }
    if (display->sdl_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(display->sdl_, &info);
        display->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        display->renderer_ = std::make_unique<Renderer>(display->sdl_);
        rendererName = info.name ? info.name : "?";
    }
    int dw = 0, dh = 0;
    display->OutputSize(dw, dh);
    Canvas::SetOutputSize(dw, dh);
    Log::Info("Window: " + std::to_string(width) + " x " + std::to_string(height) + " (drawing " + std::to_string(dw) +
              " x " + std::to_string(dh) + "), renderer " + rendererName + (display->vsync_ ? " with vsync" : ""));

    SDL_Window* window = display->window_;
    display->ReadPlace();
    if (stored && stored->fullscreen) display->SetFullscreen(true);
    Application::SetMinimizeHandler([window] { SDL_MinimizeWindow(window); });
    PointerCommands::Register();
    RegisterLayoutDump();
    WindowDisplay* self = display.get();
    ScriptRunner::AddCommand("window", [self, window](ScriptRunner& runner, const std::string& args) -> std::string {
        // Only this display's window, while it is the application's.
        if (&Application::display() != self || self->window() != window) return "window: there is no window";
        int v[4];
        char extra = 0;
        if (std::sscanf(args.c_str(), "%d %d %d %d %c", &v[0], &v[1], &v[2], &v[3], &extra) != 4 || v[2] <= 0 || v[3] <= 0)
            return "usage: window X Y WIDTH HEIGHT";
        self->Place(v[0], v[1], v[2], v[3]);
        runner.RunFrames(1);
        return "";
    });
    ScriptRunner::AddDumpSection("window", [self] {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        if (&Application::display() != self) return doc;
        const WindowState& s = self->state();
        doc = {{"title", SDL_GetWindowTitle(self->window())}, {"x", s.x}, {"y", s.y}, {"width", s.width},
               {"height", s.height}, {"fullscreen", s.fullscreen}};
        return doc;
    });
    // SDL starts with the system's text input on; it is on only while a text field has the focus.
    SDL_StopTextInput();
    CatchQuitSignals();
    CatchDisplayLoss();
    {
        std::lock_guard lock(g_eventsMutex);
        g_eventsOpen = true;
    }
    display->lastTick_ = SDL_GetPerformanceCounter();
    return display;
}

WindowDisplay::~WindowDisplay() {
    if (window_) SaveState();
    if (window_) Application::SetMinimizeHandler({});
    EventSystem::Reset();
    renderer_.reset();
    software_.reset();
    if (view_) SDL_FreeSurface(view_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    std::lock_guard lock(g_eventsMutex);
    g_eventsOpen = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowDisplay::WakeFromSignal() {
#ifdef __unix__
    if (g_wakerReady) sem_post(&g_wake);
#endif
}

void WindowDisplay::OutputSize(int& width, int& height) const {
    width = height = 1;
    if (drawReal_) {
        width = realWidth_;
        height = realHeight_;
    } else if (sdl_)
        SDL_GetRendererOutputSize(sdl_, &width, &height);
    else
        SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void WindowDisplay::WindowSize(int& width, int& height) const {
    if (drawReal_) {
        width = realWidth_;
        height = realHeight_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

void WindowDisplay::CheckFullscreenGranted() {
    int sdlWidth = 0, sdlHeight = 0, width = 0, height = 0;
    SDL_GetWindowSize(window_, &sdlWidth, &sdlHeight);
    // Only X11 can be asked; elsewhere what SDL reports is taken as it stands.
    if (!X11Window::Size(window_, width, height) || (width == sdlWidth && height == sdlHeight)) {
        fullscreenGranted_ = true;
        if (drawReal_) forceRedraw_ = true;
        drawReal_ = false;
        return;
    }
    if (!drawReal_ || width != realWidth_ || height != realHeight_) {
        Log::Info("Window: full screen is not granted (yet); drawing for the window's " + std::to_string(width) + " x " +
                  std::to_string(height));
        forceRedraw_ = true;
    }
    drawReal_ = true;
    realWidth_ = width;
    realHeight_ = height;
}

Vec2 WindowDisplay::WindowToDesign(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    WindowSize(ww, wh);
    OutputSize(dw, dh);
    float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f, sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
    return Canvas::Fit(dw, dh).OutputToDesign({(x + 0.5f) * sx, (y + 0.5f) * sy});
}

Vec2 WindowDisplay::NormalizedToDesign(float x, float y) const {
    int dw = 1, dh = 1;
    OutputSize(dw, dh);
    return Canvas::Fit(dw, dh).OutputToDesign({x * dw, y * dh});
}

void WindowDisplay::UpdatePause() { Application::SetPaused(hidden_ || !focused_); }

void WindowDisplay::TakeFocusBack() {
    if (focused_) return;
    // Without a window manager nothing gives a window that lost the focus its focus back: the player's
    // click or key on it says they are back. Under one the manager's own focus change follows.
    focused_ = true;
    SDL_SetWindowInputFocus(window_);
    UpdatePause();
}

void WindowDisplay::ReadPlace() {
    if (fullscreen_) return;   // the windowed size and place are kept while full screen
    SDL_GetWindowPosition(window_, &state_.x, &state_.y);
    SDL_GetWindowSize(window_, &state_.width, &state_.height);
    // A new window's place is taken as its frame's, but SDL reports the client area's: saved as it
    // stands, a decorated window would come back lower (and to the right) by its title bar each start.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        borderLeft_ = left;
        borderTop_ = top;
    }
    stateDirty_ = true;
}

WindowState WindowDisplay::Remembered() const {
    WindowState kept = state_;
    kept.x -= borderLeft_;
    kept.y -= borderTop_;
    return kept;
}

void WindowDisplay::SaveState() {
    stateDirty_ = false;
    if (stateFile_.empty()) return;
    // The decoration may have come after the last move (the window manager frames a window once shown).
    if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) ReadPlace();
    stateDirty_ = false;
    Remembered().Save(stateFile_);
}

void WindowDisplay::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) ReadPlace();
    const WindowState windowed = state_;
    fullscreen_ = on;
    fullscreenGranted_ = false;
    drawReal_ = false;
    state_.fullscreen = on;
    stateDirty_ = true;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) {
        // Not every window manager (or none at all) gives the windowed size back by itself; a window
        // that started full screen never had one.
        SDL_SetWindowSize(window_, windowed.width, windowed.height);
        SDL_SetWindowPosition(window_, windowed.x, windowed.y);
    }
    forceRedraw_ = true;
}

void WindowDisplay::Place(int x, int y, int width, int height) {
    SetFullscreen(false);
    SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, std::max(width, MinimumWidth()), std::max(height, MinimumHeight()));
    SDL_SetWindowPosition(window_, x, y);
    // The window manager answers with move and size events; what is asked is what is remembered until then.
    state_.x = x;
    state_.y = y;
    state_.width = std::max(width, MinimumWidth());
    state_.height = std::max(height, MinimumHeight());
    stateDirty_ = true;
    forceRedraw_ = true;
}

void WindowDisplay::RequestClose() {
    // Through the event queue, as the window manager's close arrives.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&event);
}

bool WindowDisplay::QuitCanWait() const { return !g_quitSignal; }

void WindowDisplay::DropQuitRequest() {
    if (!g_quitSignal) quit_ = false;
}

void WindowDisplay::PumpEvents() {
    if (g_quitSignal) quit_ = true;
    if (Input::TextInputWanted() != textInput_) {
        textInput_ = Input::TextInputWanted();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        rest_.EventCame();
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        EventSystem::CancelPointer();
                        finger_ = -1;   // its lift may never arrive
                        UpdatePause();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; UpdatePause(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        EventSystem::CancelPointer();
                        finger_ = -1;
                        UpdatePause();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        hidden_ = false;
                        forceRedraw_ = true;
                        UpdatePause();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) ReadPlace();
                        fullscreenGranted_ = false;   // asked again at the next frame
                        forceRedraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: forceRedraw_ = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID) TakeFocusBack();
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    finger_ = -1;   // the mouse takes the pointer over from a finger
                    EventSystem::PointerDown(WindowToDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    EventSystem::PointerMove(WindowToDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    EventSystem::PointerUp(WindowToDesign(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
                    EventSystem::Scroll(WindowToDesign(e.wheel.mouseX, e.wheel.mouseY), notches);
                }
                break;
            case SDL_FINGERDOWN:
                TakeFocusBack();
                if (finger_ < 0 || !EventSystem::isPressed()) {
                    finger_ = e.tfinger.fingerId;
                    EventSystem::PointerDown(NormalizedToDesign(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_) EventSystem::PointerMove(NormalizedToDesign(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == finger_) {
                    finger_ = -1;
                    EventSystem::PointerUp(NormalizedToDesign(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.type == SDL_KEYDOWN) TakeFocusBack();
                KeyCode key;
                if (e.key.repeat || !MapKey(e.key.keysym.sym, key)) break;
                if (e.type == SDL_KEYUP) {
                    Input::QueueKeyUp(key);
                    break;
                }
                Input::QueueKeyDown(key, MapMods(e.key.keysym.mod));
                break;
            }
            case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
            case SDL_TEXTEDITING: Input::QueueComposition(e.edit.text); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (renderer_) renderer_->ForgetTextures();
                forceRedraw_ = true;
                break;
            default: break;
        }
    }
    // A new size reflows the screens before this frame's updates.
    int dw = 1, dh = 1;
    OutputSize(dw, dh);
    Canvas::SetOutputSize(dw, dh);
}

void WindowDisplay::Render() {
    // A key of this frame, from the keyboard or a script.
    if (Input::GetKeyDown(KeyCode::F11)) SetFullscreen(!fullscreen_);
    if (fullscreen_ && !fullscreenGranted_) CheckFullscreenGranted();
    presented_ = false;
    if (hidden_) return;
    if (software_) {
        // The surface is replaced when the window is resized; its pixels are then lost.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        if (surface != surface_) forceRedraw_ = true;
        surface_ = surface;
        // Full screen not granted: the surface has the screen's size, the window shows its top left.
        SDL_Surface* target = surface;
        if (drawReal_ && realWidth_ <= surface->w && realHeight_ <= surface->h) {
            if (!view_ || view_->pixels != surface->pixels || view_->w != realWidth_ || view_->h != realHeight_) {
                if (view_) SDL_FreeSurface(view_);
                view_ = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, realWidth_, realHeight_,
                                                           surface->format->BitsPerPixel, surface->pitch,
                                                           surface->format->format);
                forceRedraw_ = true;
            }
            if (view_) target = view_;
        } else if (view_) {
            SDL_FreeSurface(view_);
            view_ = nullptr;
            forceRedraw_ = true;
        }
        const std::vector<SDL_Rect>& changed = software_->Render(target, forceRedraw_);
        forceRedraw_ = false;
        if (changed.empty()) return;
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
        presented_ = true;
        ++framesDrawn_;
        return;
    }
    if (!renderer_->Render(forceRedraw_)) return;
    forceRedraw_ = false;
    SDL_RenderPresent(sdl_);
    presented_ = true;
    ++framesDrawn_;
}

double WindowDisplay::IdleWait(bool hidden, double secondsUntilDue, int fps) {
    double frame = 1.0 / fps;
    // Hidden, the loop sleeps plainly and looks for the restore at least ten times a second.
    if (hidden) return std::clamp(secondsUntilDue, frame, kHiddenTickSeconds);
    return std::max(secondsUntilDue, frame);
}

bool WindowDisplay::WaitForEvent(double until, const std::function<double()>& elapsed) {
    for (;;) {
        double left = until - elapsed();
        if (left <= 0) return false;
        // Rounded up, so that a routine's wait is over when the loop wakes; input wakes it sooner.
        int ms = static_cast<int>(std::ceil(std::min(left, kLongestSleepSeconds) * 1000));
        double before = elapsed();
        if (g_quitSignal || SDL_WaitEventTimeout(nullptr, ms)) return true;
        // A wait that ends early without an event is an error (the display went away): no spinning here,
        // the frame cap paces the loop.
        if (elapsed() - before < ms * 0.0005) return true;
    }
}

double WindowDisplay::EndFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool idle = rest_.AfterFrame(presented_) || hidden_;
    const int paced = Application::PacedFrameRate(rest_.EventLately());
    int fps = paced > 0 ? paced : kFallbackFrameRate;
    // A move or resize is written once things are still, not at every step of a drag.
    if (stateDirty_ && (idle || quit_)) SaveState();
    auto elapsed = [&] { return (SDL_GetPerformanceCounter() - lastTick_) / frequency; };
    sleptSeconds_ = 0;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its own pace (docs/web.md); a wait here would only stop the page.
    idle = false;
    fps = 0;
#endif
    if (idle) {
        double wait = IdleWait(hidden_, Application::SecondsUntilDue(), fps);
        double sleepStart = elapsed();
        if (hidden_) {
            if (wait > sleepStart) SDL_Delay(static_cast<Uint32>(std::ceil((wait - sleepStart) * 1000)));
        } else {
            rest_.Woke(WaitForEvent(wait, elapsed), Application::DueIsAskedFrame());
        }
        sleptSeconds_ = std::max(0.0, elapsed() - std::max(sleepStart, 1.0 / fps));
    }
    // Never faster than the frame rate, however many events arrive. A present that waited for vsync has
    // used up most of the period already; the cap covers the rest.
    if (double rest = fps > 0 ? 1.0 / fps - elapsed() : 0; rest > 0) SDL_Delay(static_cast<Uint32>(std::ceil(rest * 1000)));
    std::uint64_t now = SDL_GetPerformanceCounter();
    double delta = (now - lastTick_) / frequency;
    lastTick_ = now;
    return delta;
}

bool WindowDisplay::SaveScreenshot(const std::filesystem::path& file) {
    if (software_) {
        // The window's own pixels, as last shown.
        SDL_Surface* surface = view_ && drawReal_ ? view_ : SDL_GetWindowSurface(window_);
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (!surface || IMG_SavePNG(surface, file.string().c_str()) != 0) {
            Log::Error("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
            return false;
        }
        Log::Info("screenshot: wrote " + file.string());
        return true;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SurfaceRenderer offscreen(w, h);
    return offscreen.SavePng(file);
}

}  // namespace engine
