#pragma once
// What the X server itself says about SDL's window. SDL takes a full-screen request as granted at once
// and reports the screen's size from then on; with no window manager to grant it, the window keeps its
// size, and a frame drawn for the screen's size would be cut.
struct SDL_Window;

namespace engine {

class X11Window {
public:
    // The window's size on the X server; false when it is no X11 window or the server cannot say.
    static bool Size(SDL_Window* window, int& width, int& height);
};

}  // namespace engine
