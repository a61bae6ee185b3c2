/*
 * Owns the one process-wide agent, null until one is set. GetInstance also tells the agent it was
 * taken, while Current looks it up without the agent noticing.
 */
#include "platform/OnlineConfig.h"

namespace platform {

namespace {
std::unique_ptr<OnlineConfig>& Slot() {
    static std::unique_ptr<OnlineConfig> agent;
    return agent;
}
}  // namespace

OnlineConfig* OnlineConfig::Current() { return Slot().get(); }

OnlineConfig* OnlineConfig::GetInstance() {
    if (OnlineConfig* agent = Current()) {
        agent->OnGetInstance();
        return agent;
    }
    return nullptr;
}

void OnlineConfig::SetCurrent(std::unique_ptr<OnlineConfig> agent) { Slot() = std::move(agent); }

}  // namespace platform
