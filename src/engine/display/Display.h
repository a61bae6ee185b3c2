#pragma once
// What the frame loop drives to get input and show a frame: a real window, or headless (no window).
#include <filesystem>

namespace engine {

class Display {
public:
    virtual ~Display() = default;
    // Input phase: turns the system's events into key presses, pointer events, pause and quit.
    virtual void PumpEvents() {}
    // Render phase: draws the scene, if anything changed since the last frame.
    virtual void Render() {}
    // After the frame: waits for the display (vsync or frame cap). Returns the seconds to advance.
    virtual double EndFrame() = 0;
    // The part of the seconds the last EndFrame returned that it slept for want of anything to do. Game
    // time catches up with them in full: unlike a stall, they are not cut short.
    virtual double lastSleepSeconds() const { return 0; }
    // The window's close button (or the system) asked the game to end.
    virtual bool QuitRequested() const { return closeRequested_; }
    // What a click on the window's close button does, for scripts: the next frame sees the request.
    virtual void RequestClose() { closeRequested_ = true; }
    // Whether the request may wait for the player's answer; a signal's may not.
    virtual bool QuitCanWait() const { return true; }
    // The game asks the player first: the request is dropped until the next one.
    virtual void DropQuitRequest() { closeRequested_ = false; }
    // Writes a PNG of exactly what the window shows; false with a log line when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file);
    virtual bool IsHeadless() const = 0;
    // The dump's top-level "layout": "landscape" while the canvas is wider than the portrait one,
    // else "portrait". Every display that draws adds it.
    static void RegisterLayoutDump();

protected:
    bool closeRequested_ = false;
};

// No window: fixed 1/60 s frames and no drawing (a renderer may still draw offscreen for screenshots).
class HeadlessDisplay : public Display {
public:
    double EndFrame() override;
    bool IsHeadless() const override { return true; }
};

}  // namespace engine
