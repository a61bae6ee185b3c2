#pragma once
// The reward board: one stored record per promoted app, offering a reward for installing it. Records are
// kept under "AdRewardSave", their states follow the installed packages (1 to 2, never back), their icons
// follow the catalogue's downloads, and the board is merged with the catalogue once a run (new apps at
// the front, gone apps kept until collected). Records are held by shared handles, so the more-games
// rows keep theirs across a merge that inserts before them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdRewardSave.h"
#include "base/Singleton.h"
#include "engine/core/EventBus.h"
#include "engine/core/Routine.h"

struct SelfAdIconData;

class AdRewardBoard : public Singleton<AdRewardBoard> {
public:
    static constexpr const char* kSaveKey = "AdRewardSave";

    std::optional<std::vector<std::shared_ptr<AdRewardSave>>> adRewardSave;
    bool inited = false;

    void Awake() override;
    void OnDestroy() override;

    void Save();
    void OnAdIconDownload(const SelfAdIconData& adIcon);
    // Merges the catalogue into the board when the catalogue is inited.
    void InitAds();
    engine::Routine AsyncInitAds();
    void RefreshAllState();
    // The records in state 1 or 2, in board order, shared with the board; empty until both the board
    // and the catalogue are ready.
    std::vector<std::shared_ptr<AdRewardSave>> GetAdRewardList() const;
    void OpenMarket(const std::string& appId, const std::string& url);
    void SetRewardGot(const std::string& appId);

    // The instance when there is one; never creates it.
    static AdRewardBoard* Existing();

private:
    void Load();
    std::shared_ptr<AdRewardSave> Find(const std::string& appId) const;
    engine::Subscription iconDownloaded_;
    bool merging_ = false;
};
