/*
 * Keeps the stored list of promoted apps in step with the save data, the installed packages and
 * the ad catalogue. Awake loads and repairs the list, then listens for finished icon downloads;
 * InitAds later starts a coroutine that merges the catalogue in and sets inited, which
 * GetAdRewardList waits for. The list is an optional: while it is absent nothing could be loaded,
 * and the merge then treats its work as a first fill. Save writes plain copies of the shared
 * records.
 */
#include "ads/AdRewardBoard.h"

#include <algorithm>
#include <any>
#include <filesystem>

#include "ads/SelfAd.h"
#include "ads/SelfAdIconData.h"
#include "base/GameSaveData.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/SystemUrl.h"

namespace {
constexpr std::size_t kCacheNameLength = 32;   // an MD5 in hex

bool IsKnownState(int state) { return state >= AdRewardSave::APP_STATE_NOT_INTALL && state <= AdRewardSave::APP_STATE_REWARED; }

// A stored icon path is only shown when it names a file of the download cache.
bool IsCachePath(const std::string& path) {
    // An empty path means the record has no icon yet, so it passes and Load does not count it as a
    // repair.
    if (path.empty()) return true;
    // Normalising resolves "." and ".." steps first, so a path that climbs out of the cache ends
    // up with another parent folder and fails the comparison.
    std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    std::filesystem::path cache = (std::filesystem::path(Utils::GetDataPath()) / "cache").lexically_normal();
    std::string name = file.filename().string();
    return file.parent_path() == cache && name.size() == kCacheNameLength &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

AdRewardBoard* AdRewardBoard::Existing() {
    if (applicationIsQuitting()) return nullptr;
    return engine::SceneManager::FindObjectOfType<AdRewardBoard>(true);
}

void AdRewardBoard::Awake() {
    Load();
    if (adRewardSave) {
        // Only state 1 moves here, so a record already rewarded is not set back to 2 because its
        // app is still installed.
        for (auto& record : *adRewardSave)
            if (record->state == AdRewardSave::APP_STATE_NOT_INTALL && Utils::IsPackageInstalled(record->appId))
                record->state = AdRewardSave::APP_STATE_INSTALLED;
        Save();
    }
    iconDownloaded_ = engine::EventBus::AddListener(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, [this](const std::any& argument) {
        // The pointer form of any_cast gives null for an argument of another type, so such an
        // event is ignored instead of throwing.
        if (const auto* icon = std::any_cast<SelfAdIconData>(&argument)) OnAdIconDownload(*icon);
    });
}

void AdRewardBoard::OnDestroy() {
    // The listener captures this, so it has to be dropped before the object goes.
    iconDownloaded_.Reset();
    Singleton<AdRewardBoard>::OnDestroy();
}

void AdRewardBoard::Load() {
    GameSaveData* save = GameSaveData::Instance();
    if (!save) return;
    std::string error;
    std::optional<std::vector<AdRewardSave>> stored = save->Load<std::vector<AdRewardSave>>(kSaveKey, &error);
    if (!stored) {
        if (!error.empty()) engine::Log::Error("AdRewardBoard load data exp: " + error);
        return;
    }
    // One record per app, in the furthest state any copy reached, so a reward cannot be collected twice;
    // icons that are not cache files are dropped.
    std::vector<std::shared_ptr<AdRewardSave>> records;
    bool repaired = false;
    for (AdRewardSave& record : *stored) {
        if (!IsKnownState(record.state))
            engine::Log::Warning("AdRewardBoard keeps the record of " + record.appId + " with the unknown state " +
                                 std::to_string(record.state) + "; it is not listed");
        if (!IsCachePath(record.icon)) {
            engine::Log::Warning("AdRewardBoard ignores the icon " + record.icon + " of " + record.appId +
                                 ": not a file of the download cache");
            record.icon.clear();
            repaired = true;
        }
        auto same = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->appId == record.appId; });
        if (same == records.end()) {
            // The move leaves the loop's record emptied, so nothing may read it afterwards; the
            // continue sees to that.
            records.push_back(std::make_shared<AdRewardSave>(std::move(record)));
            continue;
        }
        repaired = true;
        engine::Log::Warning("AdRewardBoard merges a second record of " + record.appId);
        AdRewardSave& kept = **same;
        // A known state beats an unknown one, and between known states the higher wins: copies in
        // states 1 and 3 merge to 3, while a 3 followed by a 9 stays 3.
        if (IsKnownState(record.state) && (!IsKnownState(kept.state) || record.state > kept.state)) kept.state = record.state;
        if (kept.icon.empty()) kept.icon = record.icon;
    }
    // Load itself writes nothing, so the stored text is still the unrepaired one here; Awake's
    // Save replaces it right after.
    if (repaired) save->KeepBackup(kSaveKey, "held duplicate apps or foreign icon paths");
    adRewardSave = std::move(records);
}

void AdRewardBoard::Save() {
    // With no list nothing is written, so a call made before one exists leaves the stored text as
    // it is.
    if (!adRewardSave) return;
    std::vector<AdRewardSave> plain;
    for (const auto& record : *adRewardSave) plain.push_back(*record);
    if (GameSaveData* save = GameSaveData::Instance()) save->Save(kSaveKey, plain);
}

std::shared_ptr<AdRewardSave> AdRewardBoard::Find(const std::string& appId) const {
    if (!adRewardSave) return nullptr;
    for (const auto& record : *adRewardSave)
        if (record->appId == appId) return record;
    return nullptr;
}

void AdRewardBoard::OnAdIconDownload(const SelfAdIconData& adIcon) {
    if (!adRewardSave || adIcon.id.empty()) return;
    std::shared_ptr<AdRewardSave> record = Find(adIcon.id);
    if (!record) return;
    // The record object is shared with the handles given out by GetAdRewardList, so their holders
    // see the new path too.
    record->icon = adIcon.iconUrl;
    Save();
}

void AdRewardBoard::InitAds() {
    SelfAd* selfAd = SelfAd::Existing();
    // The merge is spread over many steps; without merging_ a second call could start another
    // merge in between and both would insert into the same list.
    if (!selfAd || !selfAd->inited || merging_) return;
    StartCoroutine(AsyncInitAds());
}

engine::Routine AdRewardBoard::AsyncInitAds() {
    SelfAd* selfAd = SelfAd::Existing();
    if (!selfAd) co_return;
    merging_ = true;
    bool wasEmpty = false;
    if (!adRewardSave) {
        // From here the list exists, so an icon download that completes during the pauses can
        // already find its record.
        adRewardSave.emplace();
        wasEmpty = true;
    }
    std::vector<SelfAdUnitData> allAds = selfAd->GetAvailableInstallAds();
    engine::Log::Info("InitAds allAds: " + std::to_string(allAds.size()));
    for (const SelfAdUnitData& ad : allAds) {
        std::optional<SelfAdIconData> icon = selfAd->GetRandomIcon(ad.id, false);
        co_await engine::FixedStep{};
        // The catalogue may have more icons by now, but the one chosen above is the one this app gets.
        if (wasEmpty) {
            adRewardSave->push_back(std::make_shared<AdRewardSave>(ad, icon ? &*icon : nullptr));
        } else if (std::shared_ptr<AdRewardSave> record = Find(ad.id)) {
            // Only the icon is taken over; title, text, link and reward stay as first stored. A
            // catalogue app without an icon clears the path.
            record->icon = icon ? icon->iconUrl : "";
        } else {
            // Each new app goes to the very front, so new apps C and D end up as D, C before the
            // old ones, while a first fill keeps catalogue order.
            adRewardSave->insert(adRewardSave->begin(), std::make_shared<AdRewardSave>(ad, icon ? &*icon : nullptr));
        }
        co_await engine::FixedStep{};
    }
    // Saved once, after the last app, and inited follows, so GetAdRewardList does not hand out a
    // first list that is half merged.
    Save();
    inited = true;
    merging_ = false;
}

void AdRewardBoard::RefreshAllState() {
    Utils::GetAllPackages();
    if (adRewardSave)
        for (auto& record : *adRewardSave)
            if (record->state == AdRewardSave::APP_STATE_NOT_INTALL && Utils::IsPackageInstalled(record->appId))
                record->state = AdRewardSave::APP_STATE_INSTALLED;
    Save();
}

std::vector<std::shared_ptr<AdRewardSave>> AdRewardBoard::GetAdRewardList() const {
    std::vector<std::shared_ptr<AdRewardSave>> list;
    SelfAd* selfAd = SelfAd::Existing();
    if (!inited || !selfAd || !selfAd->inited || !adRewardSave) return list;
    for (const auto& record : *adRewardSave)
        if (record->state == AdRewardSave::APP_STATE_NOT_INTALL || record->state == AdRewardSave::APP_STATE_INSTALLED)
            list.push_back(record);
    return list;
}

void AdRewardBoard::OpenMarket(const std::string& /*appId*/, const std::string& url) { engine::SystemUrl::Open(url); }

void AdRewardBoard::SetRewardGot(const std::string& appId) {
    // An unknown app changes no record. A rewarded one drops out of GetAdRewardList, which takes
    // states 1 and 2 only.
    if (std::shared_ptr<AdRewardSave> record = Find(appId)) record->state = AdRewardSave::APP_STATE_REWARED;
    Save();
}
