/*
 * Adds pointer gestures to the script runner's command table, with handlers that check their
 * arguments, feed events to EventSystem and return an error text or an empty string. Click and
 * wheel send their events at once and then ask the runner for one frame, so the next script line
 * sees the result. Drag and hold run frames themselves between press and release, so the gesture
 * is over by the time the handler returns.
 */
#include "engine/automation/PointerCommands.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/layout/Placement.h"

namespace engine {

namespace {
// Exactly `count` numbers separated by spaces.
bool ParseFloats(const std::string& args, std::vector<float>& out, size_t count) {
    std::istringstream in(args);
    out.clear();
    for (std::string word; in >> word;) {
        try {
            size_t used = 0;
            out.push_back(std::stof(word, &used));
            // stof() stops at the first character it cannot use: "12px" gives 12 with two of four
            // characters used, and the length comparison refuses it. A word with no number, or one
            // out of float range, throws instead.
            if (used != word.size()) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return out.size() == count;
}
}  // namespace

void PointerCommands::Register() {
    ScriptRunner::AddCommand("click", [](ScriptRunner& runner, const std::string& args) -> std::string {
        std::vector<float> v;
        if (!ParseFloats(args, v, 2)) return "usage: click X Y";
        Vec2 p{v[0], v[1]};
        // Tested before the press, so a refused click leaves no pointer down.
        if (!EventSystem::ClicksAt(p))
            return "click: nothing to click at " + args;
        EventSystem::PointerDown(p);
        EventSystem::PointerUp(p);
        runner.RunFrames(1);
        return "";
    });
    ScriptRunner::AddCommand("drag", [](ScriptRunner& runner, const std::string& args) -> std::string {
        std::vector<float> v;
        // A whole number of steps, bounded: each one runs a frame inside this command.
        constexpr float kMaxDragSteps = 600;
        // The range is written as a negated test so that "nan", which stof() accepts, is refused
        // too.
        if (!ParseFloats(args, v, 5) || !(v[4] >= 1 && v[4] <= kMaxDragSteps) || v[4] != std::floor(v[4]))
            return "usage: drag X1 Y1 X2 Y2 STEPS (1 to 600 steps)";
        Vec2 from{v[0], v[1]}, to{v[2], v[3]};
        int steps = static_cast<int>(v[4]);
        // Each move gets a frame of its own, as a real hand's would, so speed and inertia are real.
        EventSystem::PointerDown(from);
        Application::RunFrame();
        for (int i = 1; i <= steps && !Application::isQuitting(); ++i) {
            // The fraction ends at 1, so the last move lands on the release point: "drag 0 0 100 0
            // 4" moves to x = 25, 50, 75 and 100.
            EventSystem::PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Application::RunFrame();
        }
        // Sent even when quitting ended the loop early, so the press gets its release.
        EventSystem::PointerUp(to);
        runner.RunFrames(1);
        return "";
    });
    ScriptRunner::AddCommand("hold", [](ScriptRunner& runner, const std::string& args) -> std::string {
        constexpr double kMaxHoldSeconds = 10;
        const char* usage = "usage: hold X Y SECONDS or hold PATH SECONDS (0 to 10 seconds)";
        // The last word is the time; before it a point, or the path of an object pressed at its middle.
        const std::size_t cut = args.find_last_of(' ');
        if (cut == std::string::npos) return usage;
        std::vector<float> v;
        if (!ParseFloats(args.substr(cut + 1), v, 1) || !(v[0] >= 0 && v[0] <= kMaxHoldSeconds)) return usage;
        // Copied out now because v is filled again when the point is parsed.
        const double seconds = v[0];
        const std::string where = args.substr(0, cut);
        Vec2 p;
        if (ParseFloats(where, v, 2)) {
            p = {v[0], v[1]};
        } else if (GameObject* object = SceneManager::FindPath(where); object && object->activeInHierarchy()) {
            const Rect r = Placement::Of(object).CanvasBounds();
            p = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        } else {
            return "hold: no active object at " + where;
        }
        if (!EventSystem::ClicksAt(p)) return "hold: nothing to press at " + where;
        // Held still, frame after frame, until that much game time has passed; then let go.
        EventSystem::PointerDown(p);
        const double until = Time::time() + seconds;
        // The body runs before the test, so a hold of 0 seconds still lasts one frame. The 1e-9
        // keeps rounding in the summed time from costing an extra frame.
        do Application::RunFrame();
        while (Time::time() + 1e-9 < until && !Application::isQuitting());
        EventSystem::PointerUp(p);
        runner.RunFrames(1);
        return "";
    });
    ScriptRunner::AddCommand("wheel", [](ScriptRunner& runner, const std::string& args) -> std::string {
        std::vector<float> v;
        constexpr float kMaxNotches = 100;
        if (!ParseFloats(args, v, 3) || v[2] == 0 || !(std::fabs(v[2]) <= kMaxNotches))
            return "usage: wheel X Y NOTCHES (up to 100 either way, positive up)";
        if (!EventSystem::Scroll({v[0], v[1]}, v[2])) return "wheel: nothing scrolls at " + args;
        runner.RunFrames(1);
        return "";
    });
}


}  // namespace engine
