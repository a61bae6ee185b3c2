#pragma once
// The self-promotion catalogue: the maker's other apps, fetched as one JSON document from the asset
// server, their icons and promotion pictures made local through the asset downloader. It answers whether
// there is anything to promote, which icon the gift button shows, which promotion a dialog shows and with
// which store link. Choices are random, weighted by the catalogue's priorities.
//
// The document is outside input, so it is read defensively. A missing "icon" or "app" list, or an entry
// that does not read (an icon or picture entry whose priority is not an integer or whose file name is
// unsafe, an app that is not an object, lacks "portrait_pic" or has a bad id, link or priority) ends the
// reading at that point, with a log line naming it: what was read before stays in the lists, but the
// catalogue stays off (`inited` false) and the reward board is not started. An app whose id was listed
// before is skipped; a member of the wrong type keeps its default; lists, names, links and texts are
// bounded (the k* limits below).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/SelfAdIconData.h"
#include "ads/SelfAdUnit.h"
#include "ads/SelfAdUnitData.h"
#include "base/Singleton.h"
#include "engine/core/Routine.h"

class SelfAd : public Singleton<SelfAd> {
public:
    // The catalogue document.
    struct JsonSelfAdJsonApp {
        std::vector<std::string> portrait_pic;
        std::vector<std::string> lanscape_pic;   // read, not used
        std::string url;
        std::int32_t priority = 0;
        std::string id;
        std::string title;
        std::string desc;
        std::int32_t reward = 0;
    };
    struct JsonSelfAd {
        bool complete = true;   // false: the reading ended at a bad entry
        std::string show;
        std::vector<std::string> icon;
        std::vector<JsonSelfAdJsonApp> app;
    };
    // An icon or picture entry split at ",": file name, priority (1 when absent), app id (icons only).
    struct Entry {
        std::string file;
        std::int32_t priority = 1;
        std::string id;
    };

    enum class State { Created, Fetching, Filling, Ready, Off };

    static constexpr std::size_t kMaxCatalogueBytes = 1u << 20;
    static constexpr std::size_t kMaxIcons = 64;
    static constexpr std::size_t kMaxApps = 64;
    static constexpr std::size_t kMaxPicturesPerApp = 16;
    static constexpr std::size_t kMaxFileName = 128;
    static constexpr std::size_t kMaxUrl = 2048;
    static constexpr std::size_t kMaxId = 255;
    static constexpr std::size_t kMaxTitle = 100;   // characters
    static constexpr std::size_t kMaxDesc = 500;
    static constexpr std::int32_t kMaxReward = 9999;
    // Weights are capped so that the sum over a whole list stays well inside an int.
    static constexpr std::int32_t kMaxPriority = 1000000;
    static constexpr std::size_t kLoggedBodyChars = 200;

    static constexpr const char* kConfPath = "/remote_config/conf/";
    static constexpr const char* kIconPath = "/remote_config/icon/";
    static constexpr const char* kPicPath = "/remote_config/pic/";

    // The asset server's base address, a setting (none by default, which keeps the catalogue off unless
    // the remote configuration names the addresses).
    static void SetAssetServer(const std::string& base);
    static const std::string& AssetServer();
    // The built-in addresses: the base followed by the fixed paths; empty without a base.
    static std::string conf_url();
    static std::string icon_url();
    static std::string pic_url();

    std::vector<SelfAdIconData> selfAdIconList;   // catalogue order
    std::vector<SelfAdUnitData> selfAdUnitList;   // catalogue order
    bool inited = false;
    std::string mConfUrl;
    std::string mIconUrl;
    std::string mPicUrl;
    State state = State::Created;

    // Keeps the addresses (empty ones replaced by the built-in ones) and fetches the catalogue. Once a run.
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);

    bool IsShowAd() const;
    // A weighted random loaded icon (of `appId` when not empty). A general icon always counts; an app's
    // icon only when `needAdUnit` is false or that app has a loaded promotion.
    std::optional<SelfAdIconData> GetRandomIcon(const std::string& appId, bool needAdUnit) const;
    // The first loaded app with that id, whatever its weight.
    const SelfAdUnitData* GetAdUnitByBundleId(const std::string& bundleId, const std::vector<SelfAdUnitData>& list) const;
    const SelfAdUnitData* GetRandomAdUnit(const std::vector<SelfAdUnitData>& list) const;
    // `portrait` has no effect: pictures always come from the portrait list.
    std::optional<SelfAdUnit> GetAvaiableAd(const std::string& adType, bool portrait) const;
    std::optional<SelfAdUnit> GetAvaiableAd(const SelfAdIconData& iconData, bool portrait) const;
    std::vector<SelfAdUnitData> GetAvailableInstallAds() const;


    // The document read and checked up to its first bad entry (see the top of this file); none for a text
    // that is not a catalogue.
    static std::optional<JsonSelfAd> ParseCatalogue(const std::string& text);
    // An icon entry (`withAppId`) or picture entry; none when it does not read (`why` says why).
    static std::optional<Entry> ReadEntry(const std::string& text, bool withAppId, std::string* why = nullptr);
    static bool IsSafeFileName(const std::string& name);

    // Arrivals from the downloader: the first not-loaded icon or picture still at `address`.
    void OnIconDownloaded(const std::string& address, const std::string& path);
    void OnPictureDownloaded(const std::string& address, const std::string& path);

    // The instance when there is one; never creates it (the desktop builds no catalogue).
    static SelfAd* Existing();
    static const char* StateName(State state);
    // The "promo" section of the automation's dump.
    static nlohmann::ordered_json DumpSection();

private:
    engine::Routine CatalogueRoutine(std::string content);
};
