#include "engine/display/Display.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool Display::SaveScreenshot(const std::filesystem::path& file) {
    Log::Error("screenshot: no renderer available to write " + file.string());
    return false;
}

double HeadlessDisplay::EndFrame() { return Time::kHeadlessDelta; }

}  // namespace engine
