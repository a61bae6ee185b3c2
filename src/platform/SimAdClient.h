/*
 * Ties a registration in the shared simulated network to the lifetime of an object: the
 * constructor registers the code, the destructor removes it.
 */
#pragma once
// One client of the simulated ad networks, for one adapter code.
#include <string>

#include "platform/AdNetworkClient.h"

namespace platform {

class SimAdClient : public AdNetworkClient {
public:
    explicit SimAdClient(const std::string& code);
    ~SimAdClient() override;

    void SetListener(Listener listener) override;
    void Initialize(const std::string& appKey, const std::vector<std::string>& placements) override;
    bool IsInitialized() const override;
    void Load(AdKind kind, const std::string& placement) override;
    bool IsLoaded(AdKind kind, const std::string& placement) const override;
    void Show(AdKind kind, const std::string& placement) override;
    void HideBanner() override;
    void SetMute(bool muted) override;
    void AddTestDevice(const std::string& deviceId) override;

private:
    // Ids are not handed out twice, even after the network's Reset; from then on this one matches
    // no client and calls made with it do nothing.
    int id_;
};

}  // namespace platform
