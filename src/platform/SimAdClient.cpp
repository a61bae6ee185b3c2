/*
 * Forwards each call to the shared SimAdNetwork instance under the id received at construction. No
 * ad state is kept here, so what IsInitialized and IsLoaded answer is whatever the network holds
 * for that id.
 */
#include "platform/SimAdClient.h"

#include "platform/SimAdNetwork.h"

namespace platform {

SimAdClient::SimAdClient(const std::string& code) : id_(SimAdNetwork::Instance().Register(code)) {}
// Events still queued for this id are skipped by the network's next pump, so the listener is not
// called after this.
SimAdClient::~SimAdClient() { SimAdNetwork::Instance().Unregister(id_); }

void SimAdClient::SetListener(Listener listener) { SimAdNetwork::Instance().SetListener(id_, std::move(listener)); }
void SimAdClient::Initialize(const std::string& appKey, const std::vector<std::string>& placements) {
    SimAdNetwork::Instance().Initialize(id_, appKey, placements);
}
bool SimAdClient::IsInitialized() const { return SimAdNetwork::Instance().IsInitialized(id_); }
void SimAdClient::Load(AdKind kind, const std::string& placement) { SimAdNetwork::Instance().Load(id_, kind, placement); }
// The placement is dropped because the network tracks readiness per kind: an ad loaded for one
// placement answers true for another.
bool SimAdClient::IsLoaded(AdKind kind, const std::string&) const { return SimAdNetwork::Instance().IsLoaded(id_, kind); }
void SimAdClient::Show(AdKind kind, const std::string& placement) { SimAdNetwork::Instance().Show(id_, kind, placement); }
void SimAdClient::HideBanner() { SimAdNetwork::Instance().HideBanner(id_); }
void SimAdClient::SetMute(bool muted) { SimAdNetwork::Instance().SetMute(id_, muted); }
void SimAdClient::AddTestDevice(const std::string& deviceId) { SimAdNetwork::Instance().AddTestDevice(id_, deviceId); }

}  // namespace platform
