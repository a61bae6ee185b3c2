/*
 * Keeps the one current share client of the process, a desktop one until SetCurrent swaps it; the
 * swap destroys the old client, so references from Current() must not outlive it.
 */
#include "platform/ShareClient.h"

namespace platform {

namespace {
std::unique_ptr<ShareClient>& Slot() {
    static std::unique_ptr<ShareClient> client = std::make_unique<DesktopShareClient>();
    return client;
}
}  // namespace

ShareClient& ShareClient::Current() { return *Slot(); }

void ShareClient::SetCurrent(std::unique_ptr<ShareClient> client) {
    Slot() = client ? std::move(client) : std::make_unique<DesktopShareClient>();
}

}  // namespace platform
