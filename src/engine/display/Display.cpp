/*
 * Fallbacks for displays that draw nothing, plus the layout entry shared by those that do.
 */
#include "engine/display/Display.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"

namespace engine {

bool Display::SaveScreenshot(const std::filesystem::path& file) {
    Log::Error("screenshot: no renderer available to write " + file.string());
    return false;
}

void Display::RegisterLayoutDump() {
    ScriptRunner::AddDumpSection("layout", [] {
        return nlohmann::ordered_json(Canvas::IsLandscape() ? "landscape" : "portrait");
    });
}

// Returns at once without sleeping, so headless runs go as fast as the updates allow.
double HeadlessDisplay::EndFrame() { return Time::kHeadlessDelta; }

}  // namespace engine
