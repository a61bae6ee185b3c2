/*
 * Clients come from one replaceable process-wide factory; while it is empty, Create answers null
 * instead of calling it.
 */
#include "platform/AdNetworkClient.h"

namespace platform {

namespace {
AdNetworkClient::Factory& Slot() {
    static AdNetworkClient::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<AdNetworkClient> AdNetworkClient::Create(const std::string& code) {
    return Slot() ? Slot()(code) : nullptr;
}

void AdNetworkClient::SetFactory(Factory factory) { Slot() = std::move(factory); }

}  // namespace platform
