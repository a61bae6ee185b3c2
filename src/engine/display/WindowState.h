#pragma once
// What the window remembers between runs: its windowed size, the place of its frame's top-left corner
// (the window manager's decoration included; the client area's own place where there is none) and
// whether it was full screen, as a small JSON record ("window.json" in the data folder):
//   {"x":120,"y":80,"width":540,"height":960,"fullscreen":false}
// A damaged record (not JSON, missing or wrong members, sizes out of range) is logged and ignored; a
// stored position that lies on no screen now (a monitor unplugged since) is ignored, the size kept.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class WindowState {
public:
    static constexpr const char* kFileName = "window.json";
    static constexpr int kMaxSide = 16384;       // pixels; a larger stored size is damage
    static constexpr int kMinVisible = 64;       // pixels of the window that must lie on one screen

    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;

    // The record in `file`: nothing, silently, when there is none; nothing, with a log line naming the
    // file and the fault, when it is damaged.
    static std::optional<WindowState> Load(const std::filesystem::path& file);
    // Written whole or not at all (a temporary file renamed over the record); false, logged, on failure.
    bool Save(const std::filesystem::path& file) const;
    // Whether at least kMinVisible x kMinVisible pixels of the window at the stored place lie on one of
    // `screens`.
    bool PositionOnScreen(const std::vector<Area>& screens) const;

    bool operator==(const WindowState&) const = default;
};

}  // namespace engine
