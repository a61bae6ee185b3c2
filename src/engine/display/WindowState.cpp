/*
 * Turns the window's place, size and full-screen flag into one line of JSON and back, and tests a
 * place against a list of screens. Reading is all or nothing: a state is returned only when every
 * member has passed its check. Load does not look at the screens, so whoever uses the place has to
 * ask PositionOnScreen separately.
 */
#include "engine/display/WindowState.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/io/StoredJson.h"

namespace engine {

std::optional<WindowState> WindowState::Load(const std::filesystem::path& file) {
    auto damaged = [&file](const std::string& why) -> std::optional<WindowState> {
        Log::Warning("Window: the stored window state " + file.string() + " is damaged (" + why +
                     "); the default size and place are used");
        return std::nullopt;
    };
    std::string text, why;
    switch (DataFile::ReadAll(file, text, &why, StoredJson::kMaxBytes)) {
        case DataFile::Read::kMissing: return std::nullopt;
        case DataFile::Read::kRefused: return damaged(why);
        case DataFile::Read::kRead: break;
    }
    auto json = StoredJson::Parse(text, &why);
    if (!json) return damaged(why.empty() ? "not JSON" : why);
    if (!json->is_object()) return damaged("not a JSON object");
    WindowState state;
    for (auto [name, member] : {std::pair{"x", &state.x}, std::pair{"y", &state.y}, std::pair{"width", &state.width},
                                std::pair{"height", &state.height}}) {
        auto it = json->find(name);
        // A fraction or a quoted number is refused here too, so 540.5 or "540" counts as damage.
        if (it == json->end() || !it->is_number_integer()) return damaged(std::string("no whole number ") + name);
        const auto value = it->get<long long>();
        // Checked while still a long long, before the cast to int could change it. The limit is 4
        // * 16384 = 65536 either way; negative places are valid, as a screen may lie left of or
        // above the main one.
        if (value < -kMaxSide * 4 || value > kMaxSide * 4) return damaged(std::string(name) + " out of range");
        *member = static_cast<int>(value);
    }
    // Sides have a tighter range than the loop allows: 1 to 16384.
    if (state.width <= 0 || state.height <= 0 || state.width > kMaxSide || state.height > kMaxSide)
        return damaged("a size of " + std::to_string(state.width) + " x " + std::to_string(state.height));
    auto full = json->find("fullscreen");
    if (full == json->end() || !full->is_boolean()) return damaged("no fullscreen true or false");
    state.fullscreen = full->get<bool>();
    return state;
}

bool WindowState::Save(const std::filesystem::path& file) const {
    std::ostringstream text;
    text << "{\"x\":" << x << ",\"y\":" << y << ",\"width\":" << width << ",\"height\":" << height
         << ",\"fullscreen\":" << (fullscreen ? "true" : "false") << "}\n";
    std::string why;
    if (!DataFile::Replace(file, text.str(), &why)) {
        Log::Warning("Window: cannot write the window state to " + file.string() + " (" + why + ")");
        return false;
    }
    return true;
}

bool WindowState::PositionOnScreen(const std::vector<Area>& screens) const {
    for (const Area& s : screens) {
        // Overlap with this one screen, negative when they are apart. A window at x 1900, 540
        // wide, on a screen spanning 0 to 1920 gives 1920 - 1900 = 20, too little. Overlaps with
        // several screens are not added up.
        const int w = std::min(x + width, s.x + s.w) - std::max(x, s.x);
        const int h = std::min(y + height, s.y + s.h) - std::max(y, s.y);
        if (w >= kMinVisible && h >= kMinVisible) return true;
    }
    return false;
}

}  // namespace engine
