/*
 * Turns a downloaded JSON catalogue into two lists of records, icons and apps, and answers
 * weighted random choices from them. Init settles the addresses and asks the downloader for the
 * document; its answer starts CatalogueRoutine, which has ParseCatalogue check the text, then
 * fills the lists one entry per step and asks for each picture. Finished downloads come back
 * through static hooks to OnIconDownloaded and OnPictureDownloaded, which find the record by its
 * remote address and replace that address with the local path. `state` moves from Created through
 * Fetching and Filling to Ready or Off and guards against a second fetch, while `inited` alone
 * decides whether IsShowAd may say yes.
 */
#include "ads/SelfAd.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "ads/AdRewardBoard.h"
#include "ads/AssetDownloader.h"
#include "base/Utils.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace {
using Json = nlohmann::json;

// A function-local static is built on first use, so the base can be set or read at any point of
// start-up without depending on the order in which globals are constructed.
std::string& AssetServerBase() {
    static std::string base;
    return base;
}

// The limit counts bytes and the dots come on top: at limit 200, a text of 205 bytes becomes 203
// bytes, and one of exactly 200 is returned unchanged.
std::string Cut(const std::string& text, std::size_t limit) {
    return text.size() > limit ? text.substr(0, limit) + "..." : text;
}

// Searching backwards from position 0 can match only at the start, so the test is a plain prefix
// check. It is case-sensitive, unlike the link check in ReadApp, which lowers the scheme first.
bool IsHttp(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Changes ASCII letters only, so the result does not depend on the locale and bytes of multi-byte
// characters stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// For entries that are passed over while the reading goes on; EndAt is the counterpart for entries
// that stop it.
void Skip(const std::string& what, std::size_t index, const std::string& text, const std::string& why) {
    engine::Log::Warning("SelfAd catalogue: skipped " + what + " " + std::to_string(index) + " " +
                         Cut(text, SelfAd::kLoggedBodyChars) + ": " + why);
}

// A bad entry ends the reading there: what was read before it stays, nothing after it is read.
void EndAt(const std::string& what, const std::string& text, const std::string& why) {
    engine::Log::Warning("SelfAd catalogue ends at " + what + (text.empty() ? "" : " " + Cut(text, SelfAd::kLoggedBodyChars)) +
                         ": " + why + "; nothing after it is read and the catalogue stays off");
}

void WrongType(const std::string& member, const Json& value) {
    engine::Log::Warning("SelfAd catalogue: \"" + member + "\" is " + value.type_name() + ", read as its default");
}

// Control characters removed, then cut to `limit` characters (UTF-8 code points; the reader has already
// refused text that is not UTF-8).
std::string CleanText(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0x41 is 1 byte, 0xC3 (0xC3 >> 5 is 6) starts 2,
        // 0xE2 (0xE2 >> 4 is 0xE) starts 3, and what remains starts 4. This holds only while `i`
        // stands on a lead byte, which valid UTF-8 and whole-character steps ensure.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        // Keeps the step inside the text, so `i` never passes its end and `text[i + 1]` below is
        // read only when that byte exists.
        length = std::min(length, text.size() - i);
        // Covers the control codes below 0x20, DEL, and U+0080 to U+009F, which UTF-8 writes as
        // 0xC2 followed by 0x80 to 0x9F. 0xC2 0xA0, the no-break space, is kept.
        bool control = c < 0x20 || c == 0x7F ||
                       (c == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (!control) {
            // Tested only for characters that are kept, so removed control characters do not use
            // up the limit.
            if (chars == limit) break;
            out.append(text, i, length);
            ++chars;
        }
        i += length;
    }
    return out;
}

// A string member, or its default with a log line when it has another type.
std::string StringMember(const Json& object, const char* name) {
    auto it = object.find(name);
    // Missing and null count as the same ordinary absence and are not logged; callers cannot tell
    // them from an empty string.
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) {
        WrongType(name, *it);
        return {};
    }
    return it->get<std::string>();
}

// A list of strings: a missing list reads as empty; elements that are not strings are skipped.
std::vector<std::string> StringList(const Json& object, const char* name, std::size_t limit) {
    std::vector<std::string> out;
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return out;
    if (!it->is_array()) {
        WrongType(name, *it);
        return out;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The limit applies to positions in the source list, so skipped elements count towards it
        // too.
        if (i == limit) {
            engine::Log::Warning("SelfAd catalogue: \"" + std::string(name) + "\" holds " + std::to_string(it->size()) +
                                 " entries, only the first " + std::to_string(limit) + " are read");
            break;
        }
        const Json& element = (*it)[i];
        if (!element.is_string()) {
            Skip(std::string(name) + " entry", i, element.dump(), "not a string");
            continue;
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

// A list of entries that must all be texts: none (with `why`) when the list is missing, is no list or
// holds anything else (`index` then names the element). Entries past `limit` are ignored with a log line.
std::optional<std::vector<std::string>> EntryList(const Json& object, const char* name, std::size_t limit, std::string& why,
                                                  std::size_t& index) {
    // `index` is also the loop counter below, so when an element is refused it still holds that
    // element's position on return.
    index = 0;
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        why = std::string("there is no \"") + name + "\" list";
        return std::nullopt;
    }
    if (!it->is_array()) {
        why = std::string("\"") + name + "\" is " + it->type_name() + ", not a list";
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (; index < it->size(); ++index) {
        // Comes before the type check, so an element that is not a text ends the reading only when
        // it lies within the limit.
        if (index == limit) {
            engine::Log::Warning("SelfAd catalogue: \"" + std::string(name) + "\" holds " + std::to_string(it->size()) +
                                 " entries, only the first " + std::to_string(limit) + " are read");
            break;
        }
        const Json& element = (*it)[index];
        if (!element.is_string()) {
            why = "entry " + std::to_string(index) + " " + Cut(element.dump(), SelfAd::kLoggedBodyChars) + " of \"" + name +
                  "\" is not a text";
            return std::nullopt;
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

// An integer member clamped to [0, cap]; `ok` false when present but not an integer.
std::int32_t IntMember(const Json& object, const char* name, std::int32_t cap, bool& ok) {
    ok = true;
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return 0;
    // Must come before the signed test, because the library's is_number_integer is true for
    // unsigned values as well. Read as signed, a number above the int64 range would turn negative
    // and clamp to 0; compared as unsigned, it becomes `cap`.
    if (it->is_number_unsigned()) return static_cast<std::int32_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), cap));
    // Reached by negative numbers, so -5 becomes 0. A number written with a fraction, such as 2.0,
    // is not an integer to the library and falls through to `ok = false`.
    if (it->is_number_integer()) return static_cast<std::int32_t>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, cap));
    ok = false;
    return 0;
}

// One app object; none when it does not read (`why` says why), which ends the catalogue there.
std::optional<SelfAd::JsonSelfAdJsonApp> ReadApp(const Json& object, std::string& why) {
    if (!object.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    SelfAd::JsonSelfAdJsonApp app;
    app.id = StringMember(object, "id");
    // An id that is missing or not a string arrives here as an empty text and is refused by the
    // same test. The length is counted in bytes.
    if (app.id.empty() || app.id.size() > SelfAd::kMaxId) {
        why = "\"id\" must hold 1 to " + std::to_string(SelfAd::kMaxId) + " characters";
        return std::nullopt;
    }
    app.url = StringMember(object, "url");
    const std::string scheme = Lower(app.url.substr(0, app.url.find(':') + 1));
    // The last test wants the first "://" to begin at the scheme's own colon: for "https:" that is
    // position 5, so "https:x" is refused. `scheme.size() - 1` would wrap for an empty scheme, but
    // the comparisons before it have already refused that case.
    if (app.url.size() > SelfAd::kMaxUrl || (scheme != "http:" && scheme != "https:" && scheme != "market:") ||
        app.url.find("://") != scheme.size() - 1) {
        why = "\"url\" must be an http, https or market link of at most 2 KiB";
        return std::nullopt;
    }
    bool ok = true;
    // An absent priority reads as 0 here, whereas an icon or picture entry without one gets 1. A
    // priority of the wrong type ends the catalogue; a reward of the wrong type does not.
    app.priority = IntMember(object, "priority", SelfAd::kMaxPriority, ok);
    if (!ok) {
        why = "\"priority\" is not an integer";
        return std::nullopt;
    }
    app.reward = IntMember(object, "reward", SelfAd::kMaxReward, ok);
    // The const lookup by key needs the member to exist. It does here, since `ok` turns false only
    // for a member that was found.
    if (!ok) WrongType("reward", object["reward"]);
    app.title = CleanText(StringMember(object, "title"), SelfAd::kMaxTitle);
    app.desc = CleanText(StringMember(object, "desc"), SelfAd::kMaxDesc);
    std::size_t index = 0;
    // On failure `why` already names the faulty element, so `index` needs no further use here. An
    // empty list is accepted and gives an app without pictures.
    std::optional<std::vector<std::string>> pictures = EntryList(object, "portrait_pic", SelfAd::kMaxPicturesPerApp, why, index);
    if (!pictures) return std::nullopt;
    for (const std::string& entry : *pictures) {
        std::string bad;
        // Pictures are checked as entries without an app id, so a third part is refused. Each
        // accepted entry is appended below, which makes the size of `portrait_pic` the position of
        // the one being checked.
        if (!SelfAd::ReadEntry(entry, false, &bad)) {
            why = "picture " + std::to_string(app.portrait_pic.size()) + " " + entry + ": " + bad;
            return std::nullopt;
        }
        app.portrait_pic.push_back(entry);
    }
    // Read leniently: a missing list, a wrong type or a bad element here never refuses the app.
    app.lanscape_pic = StringList(object, "lanscape_pic", SelfAd::kMaxPicturesPerApp);
    return app;
}
}  // namespace

void SelfAd::SetAssetServer(const std::string& base) {
    // The fixed paths begin with a slash, so trailing ones are dropped from the base to avoid
    // doubling it. A base made of slashes alone ends up empty, which means no server.
    std::string trimmed = base;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    AssetServerBase() = trimmed;
}

const std::string& SelfAd::AssetServer() { return AssetServerBase(); }

// An empty base gives an empty address instead of a bare path, and the http check in Init then
// turns the catalogue off.
std::string SelfAd::conf_url() { return AssetServer().empty() ? "" : AssetServer() + kConfPath; }
std::string SelfAd::icon_url() { return AssetServer().empty() ? "" : AssetServer() + kIconPath; }
std::string SelfAd::pic_url() { return AssetServer().empty() ? "" : AssetServer() + kPicPath; }

SelfAd* SelfAd::Existing() {
    if (applicationIsQuitting()) return nullptr;
    return engine::SceneManager::FindObjectOfType<SelfAd>(true);
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl) {
    // Off blocks a new attempt just as Ready does; nothing here returns the state to Created.
    if (state != State::Created) {
        engine::Log::Info("SelfAd Init again ignored: the catalogue is fetched once a run");
        return;
    }
    // Each address falls back on its own, so a configuration may name one and leave the others to
    // the asset server.
    mConfUrl = confUrl.empty() ? conf_url() : confUrl;
    mIconUrl = iconUrl.empty() ? icon_url() : iconUrl;
    mPicUrl = picUrl.empty() ? pic_url() : picUrl;
    engine::Log::Info("SelfAd Init, this.mConfUrl: " + mConfUrl);
    engine::Log::Info("SelfAd Init, this.mIconUrl: " + mIconUrl);
    engine::Log::Info("SelfAd Init, this.mPicUrl: " + mPicUrl);
    // The icon and picture addresses are needed as much as the catalogue's, as file names are
    // appended to them directly. For the same reason they must end with their separator, as the
    // built-in paths do.
    if (!IsHttp(mConfUrl) || !IsHttp(mIconUrl) || !IsHttp(mPicUrl)) {
        engine::Log::Warning(
            "SelfAd catalogue off: the catalogue, icon and picture addresses must all be http or https "
            "(no asset server is built in; the remote configuration or --asset-server names one)");
        state = State::Off;
        return;
    }
    AssetDownloader* downloader = AssetDownloader::Instance();
    // The state is still Created at this point, so a later Init can try again.
    if (!downloader) return;
    // Set before the request, because the callback drops its content in any other state, even if
    // it were to run inside the call.
    state = State::Fetching;
    // The callback holds this handle instead of `this`, since the answer comes later, and checks
    // it for null before touching the object.
    auto self = RefAs<SelfAd>();
    downloader->DownloadContent(mConfUrl, AssetDownloader::kCatalogue, [self](const std::string& content) {
        SelfAd* selfAd = self.get();
        if (!selfAd || selfAd->state != State::Fetching) return;
        engine::Log::Info("AdSdk selfad DownloadContent content: " + Cut(content, kLoggedBodyChars));
        selfAd->StartCoroutine(selfAd->CatalogueRoutine(content));
    });
}

// `content` is taken by value because the routine is suspended and resumed after the callback that
// started it has returned; a reference to the callback's text could dangle by then.
engine::Routine SelfAd::CatalogueRoutine(std::string content) {
    std::optional<JsonSelfAd> document = ParseCatalogue(content);
    if (!document) {
        state = State::Off;
        co_return;
    }
    // From here until the end the routine gives up control between entries, so other code can see
    // partly filled lists. `inited` is still false during that time, which keeps IsShowAd at
    // false.
    state = State::Filling;
    selfAdIconList.clear();
    // The records tell the catalogue of their downloads, found by address (the lists may have moved).
    SelfAdIconData::arrived = [](const std::string& address, const std::string& path) {
        if (SelfAd* selfAd = SelfAd::Existing()) selfAd->OnIconDownloaded(address, path);
    };
    // Both hooks are static and capture nothing; they look the instance up at each arrival. They
    // are set before the first FetchPicture because an arrival that finds no hook is dropped and
    // its record would stay unloaded.
    SelfAdUnitAsset::arrived = [](const std::string& address, const std::string& path) {
        if (SelfAd* selfAd = SelfAd::Existing()) selfAd->OnPictureDownloaded(address, path);
    };
    for (const std::string& text : document->icon) {
        std::optional<Entry> entry = ReadEntry(text, true);
        if (!entry) continue;   // ParseCatalogue keeps only entries that read
        SelfAdIconData icon;
        icon.icon = entry->file;
        icon.iconUrl = mIconUrl + entry->file;
        icon.priority = entry->priority;
        icon.id = entry->id;
        // The record goes into the list first and the fetch runs on the stored element. A cached
        // file changes the record on the spot, and a later arrival is looked up in the list, so
        // fetching on the local `icon` would leave the stored one untouched.
        selfAdIconList.push_back(icon);
        selfAdIconList.back().FetchPicture();
        // Spreads the work over fixed steps, one entry at a time. No reference into the list is
        // held across this point.
        co_await engine::FixedStep{};
    }
    for (const JsonSelfAdJsonApp& app : document->app) {
        SelfAdUnitData unit;
        unit.url = app.url;
        unit.priority = app.priority;
        unit.id = app.id;
        unit.title = app.title;
        unit.desc = app.desc;
        unit.reward = app.reward;
        for (const std::string& text : app.portrait_pic) {
            std::optional<Entry> entry = ReadEntry(text, false);
            if (!entry) continue;
            unit.assetsPortrait.push_back({entry->file, mPicUrl + entry->file, entry->priority, false});
        }
        // Moved into the list before its pictures are fetched, for the same reason as the icons:
        // arrivals search `selfAdUnitList`.
        selfAdUnitList.push_back(std::move(unit));
        for (SelfAdUnitAsset& asset : selfAdUnitList.back().assetsPortrait) asset.FetchPicture();
        co_await engine::FixedStep{};
    }
    if (!document->complete) {
        // It ended at a bad entry: what was read before stays, but nothing is promoted and the reward
        // board is not started.
        state = State::Off;
        engine::Log::Info("SelfAd catalogue stopped at a bad entry: " + std::to_string(selfAdIconList.size()) + " icons, " +
                          std::to_string(selfAdUnitList.size()) + " apps, inited: False");
        co_return;
    }
    // Only the string "true" counts. A JSON boolean true is not a string, so it is read as empty
    // and leaves `inited` false, although the state still becomes Ready.
    inited = document->show == "true";
    state = State::Ready;
    engine::Log::Info("SelfAd catalogue ready: " + std::to_string(selfAdIconList.size()) + " icons, " +
                      std::to_string(selfAdUnitList.size()) + " apps, inited: " + (inited ? "True" : "False"));
    // Started for a complete catalogue even when `inited` is false, and only after the lists and
    // the state are final.
    if (AdRewardBoard* board = AdRewardBoard::Instance()) board->InitAds();
}

void SelfAd::OnIconDownloaded(const std::string& address, const std::string& path) {
    for (SelfAdIconData& icon : selfAdIconList) {
        // One call settles one record. When two entries share an address, the first call takes the
        // first and a second call passes over it, because it is loaded, and takes the next.
        if (icon.isLoaded || icon.iconUrl != address) continue;
        // The field changes meaning here, from remote address to local path, so the record no
        // longer matches by address.
        icon.iconUrl = path;
        icon.isLoaded = true;
        engine::Log::Info("FetchPicture _picture = " + address + ", localSavePath = " + path);
        SelfAdIconData copy = icon;   // a listener may not rely on the list staying where it is
        // Sent only for icons that had to be downloaded; one found in the cache is marked loaded
        // by FetchPicture without an event. The record is updated first, so the copy already
        // carries the local path.
        engine::EventBus::Send(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, copy);
        return;
    }
}

void SelfAd::OnPictureDownloaded(const std::string& address, const std::string& path) {
    // One call settles one picture across all apps, as with icons, but no event is sent; the
    // change shows when IsLoaded is next asked.
    for (SelfAdUnitData& unit : selfAdUnitList)
        for (SelfAdUnitAsset& asset : unit.assetsPortrait)
            if (!asset.isLoaded && asset.assetUrl == address) {
                asset.assetUrl = path;
                asset.isLoaded = true;
                return;
            }
}

bool SelfAd::IsShowAd() const {
    // The lists can hold loaded records while the catalogue is filling or after it has stopped at
    // a bad entry; this test keeps them from being promoted.
    if (!inited) return false;
    bool icon = std::any_of(selfAdIconList.begin(), selfAdIconList.end(), [](const auto& i) { return i.IsLoaded(); });
    bool app = std::any_of(selfAdUnitList.begin(), selfAdUnitList.end(), [](const auto& u) { return u.IsLoaded(); });
    // One loaded icon and one loaded app are enough; they need not belong together.
    return icon && app;
}

std::optional<SelfAdIconData> SelfAd::GetRandomIcon(const std::string& appId, bool needAdUnit) const {
    // `candidates` and `weights` grow together, so the index drawn from one is valid for the
    // other. The pointers lead into `selfAdIconList` and serve only within this call; the caller
    // gets a copy.
    std::vector<const SelfAdIconData*> candidates;
    std::vector<std::int64_t> weights;
    for (const SelfAdIconData& icon : selfAdIconList) {
        if (!icon.IsLoaded() || (!appId.empty() && icon.id != appId)) continue;
        // Keeps an app's icon from being offered when its promotion could not be shown. An icon
        // without an id belongs to no app and passes.
        if (!icon.id.empty() && needAdUnit && !GetAdUnitByBundleId(icon.id, selfAdUnitList)) continue;
        candidates.push_back(&icon);
        weights.push_back(icon.priority);
    }
    int chosen = Utils::WeightedChoice(weights);
    if (chosen < 0) return std::nullopt;
    return *candidates[static_cast<std::size_t>(chosen)];
}

// The pointer leads into `list`, so it holds only while that list lives and is not changed in
// size.
const SelfAdUnitData* SelfAd::GetAdUnitByBundleId(const std::string& bundleId, const std::vector<SelfAdUnitData>& list) const {
    for (const SelfAdUnitData& unit : list)
        if (unit.IsLoaded() && unit.id == bundleId) return &unit;
    return nullptr;
}

const SelfAdUnitData* SelfAd::GetRandomAdUnit(const std::vector<SelfAdUnitData>& list) const {
    std::vector<const SelfAdUnitData*> candidates;
    std::vector<std::int64_t> weights;
    // Kept for the log alone; the draw uses `weights`. With priorities 5 (loaded), 7 (not loaded)
    // and 2 (loaded), the lines show 5, 5 and 7.
    std::int64_t total = 0;
    for (const SelfAdUnitData& unit : list) {
        bool loaded = unit.IsLoaded();
        if (loaded) {
            candidates.push_back(&unit);
            weights.push_back(unit.priority);
            total += unit.priority;
        }
        engine::Log::Info(std::string("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = ") + (loaded ? "True" : "False") +
                          ", total = " + std::to_string(total));
    }
    int chosen = Utils::WeightedChoice(weights);
    // A negative index means nothing was drawn. Otherwise the pointer leads into the caller's
    // `list`, as in GetAdUnitByBundleId.
    return chosen < 0 ? nullptr : candidates[static_cast<std::size_t>(chosen)];
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const std::string& adType, bool /*portrait*/) const {
    // The app is drawn first and then asked for its asset; if it has none to give, no second app
    // is tried.
    const SelfAdUnitData* unit = GetRandomAdUnit(selfAdUnitList);
    return unit ? unit->GetAdAsset(adType) : std::nullopt;
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData, bool /*portrait*/) const {
    // An icon with an app id leads to that app and no other, so there is no result while that app
    // is not loaded. A general icon leads to any loaded app, drawn by weight.
    const SelfAdUnitData* unit =
        iconData.id.empty() ? GetRandomAdUnit(selfAdUnitList) : GetAdUnitByBundleId(iconData.id, selfAdUnitList);
    return unit ? unit->GetAdAsset(iconData.icon) : std::nullopt;
}

// A copy of the whole list, not filtered by IsLoaded, which later arrivals do not update.
std::vector<SelfAdUnitData> SelfAd::GetAvailableInstallAds() const { return selfAdUnitList; }

bool SelfAd::IsSafeFileName(const std::string& name) {
    // ".." is refused anywhere in the name, so "a..b" fails too. The characters allowed below
    // include no slash, colon or percent sign, so a name cannot add a directory level to the
    // address it is appended to.
    if (name.empty() || name.size() > kMaxFileName || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

std::optional<SelfAd::Entry> SelfAd::ReadEntry(const std::string& text, bool withAppId, std::string* why) {
    // Fills `why` only when the caller asked for it; CatalogueRoutine calls without one.
    auto fail = [why](const std::string& reason) -> std::optional<Entry> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // A split that yields nothing is treated as one empty part, which the file name check then
    // refuses, so `parts[0]` always exists.
    std::vector<std::string> parts = Utils::SplitStr(text).value_or(std::vector<std::string>{""});
    const std::size_t maxParts = withAppId ? 3 : 2;
    if (parts.size() > maxParts) return fail("more than " + std::to_string(maxParts) + " parts");
    Entry entry;
    entry.file = parts[0];
    if (!IsSafeFileName(entry.file))
        return fail("the file name must be 1 to 128 letters, digits, \"-\", \"_\" or \".\", without \"..\"");
    if (parts.size() > 1) {
        // Two defaults tell a parsed number from a text that is not one.
        int a = Utils::ParserInt(parts[1], 0), b = Utils::ParserInt(parts[1], 1);
        // "7" gives 7 with either default and passes; "abc" gives 0 and then 1, and the difference
        // gives it away. The clamp that follows turns -5 into 0 rather than refusing it.
        if (a != b) return fail("the priority is not an integer");
        entry.priority = std::clamp(a, 0, kMaxPriority);
    }
    if (parts.size() > 2) {
        if (parts[2].size() > kMaxId) return fail("the app id is longer than " + std::to_string(kMaxId));
        entry.id = parts[2];
    }
    return entry;
}

std::optional<SelfAd::JsonSelfAd> SelfAd::ParseCatalogue(const std::string& text) {
    if (text.empty()) {
        engine::Log::Warning("SelfAd catalogue off: the catalogue is empty");
        return std::nullopt;
    }
    // Checked before parsing, so an oversized text costs no parsing work or memory; exactly 1 MiB
    // still passes.
    if (text.size() > kMaxCatalogueBytes) {
        engine::Log::Warning("SelfAd catalogue off: the catalogue is larger than 1 MiB");
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which the next test
    // catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("SelfAd catalogue off: not a JSON object: " + Cut(text, kLoggedBodyChars));
        return std::nullopt;
    }
    JsonSelfAd document;
    document.show = StringMember(root, "show");
    // Read in the order the catalogue is filled, icons first, up to the first bad entry.
    std::string why;
    std::size_t index = 0;
    std::optional<std::vector<std::string>> icons = EntryList(root, "icon", kMaxIcons, why, index);
    // An incomplete document is still returned, with `complete` false, so the routine can keep
    // what was read; nullopt is left for texts that are no catalogue at all. An empty icon list is
    // no error, and the reading goes on to the apps.
    if (!icons) {
        EndAt("the icons", "", why);
        document.complete = false;
        return document;
    }
    for (std::size_t i = 0; i < icons->size(); ++i) {
        if (!ReadEntry((*icons)[i], true, &why)) {
            EndAt("icon " + std::to_string(i), (*icons)[i], why);
            document.complete = false;
            return document;
        }
        // The entry is kept as text once it has proved readable, and CatalogueRoutine splits it
        // again with the same `withAppId` value.
        document.icon.push_back((*icons)[i]);
    }
    auto apps = root.find("app");
    if (apps == root.end() || apps->is_null() || !apps->is_array()) {
        EndAt("the apps", "", apps == root.end() || apps->is_null() ? "there is no \"app\" list"
                                                                    : std::string("\"app\" is ") + apps->type_name() + ", not a list");
        document.complete = false;
        return document;
    }
    for (std::size_t i = 0; i < apps->size(); ++i) {
        if (i == kMaxApps) {
            engine::Log::Warning("SelfAd catalogue: \"app\" holds " + std::to_string(apps->size()) + " entries, only the first " +
                                 std::to_string(kMaxApps) + " are read");
            break;
        }
        // Runs before the duplicate check, so a repeated app that does not read still ends the
        // catalogue instead of being skipped.
        std::optional<JsonSelfAdJsonApp> app = ReadApp((*apps)[i], why);
        if (!app) {
            EndAt("app " + std::to_string(i), (*apps)[i].dump(), why);
            document.complete = false;
            return document;
        }
        // The first app with an id wins, which keeps ids unique in the list that
        // GetAdUnitByBundleId searches.
        bool duplicate = std::any_of(document.app.begin(), document.app.end(),
                                     [&](const JsonSelfAdJsonApp& a) { return a.id == app->id; });
        if (duplicate) {
            Skip("app", i, (*apps)[i].dump(), "the id " + app->id + " is listed before");
            continue;
        }
        document.app.push_back(std::move(*app));
    }
    return document;
}

const char* SelfAd::StateName(State state) {
    switch (state) {
        case State::Created: return "created";
        case State::Fetching: return "fetching";
        case State::Filling: return "filling";
        case State::Ready: return "ready";
        case State::Off: return "off";
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so
    // compilers can warn when a new state is left out.
    return "unknown";
}

nlohmann::ordered_json SelfAd::DumpSection() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Looks up what exists without creating it, so taking a dump does not start a catalogue.
    SelfAd* selfAd = Existing();
    std::string state = selfAd ? StateName(selfAd->state) : "none";
    // The downloader drops a text it could not fetch without telling anyone: the catalogue is then off.
    auto* downloader = engine::SceneManager::FindObjectOfType<AssetDownloader>(true);
    // A catalogue still in Fetching whose address, hashed with MD5, matches no task of the
    // downloader will get no answer. Only the reported text changes; the member `state` stays as
    // it is.
    if (selfAd && selfAd->state == State::Fetching && !(downloader && downloader->IsTaskExisted(Utils::Md5Sum(selfAd->mConfUrl))))
        state = StateName(State::Off);
    out["catalogue"] = state;
    out["inited"] = selfAd && selfAd->inited;
    nlohmann::ordered_json icons = nlohmann::ordered_json::array();
    nlohmann::ordered_json apps = nlohmann::ordered_json::array();
    if (selfAd) {
        for (const SelfAdIconData& icon : selfAd->selfAdIconList)
            icons.push_back({{"icon", icon.icon}, {"id", icon.id}, {"priority", icon.priority}, {"isLoaded", icon.isLoaded}});
        for (const SelfAdUnitData& unit : selfAd->selfAdUnitList) {
            nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
            for (const SelfAdUnitAsset& asset : unit.assetsPortrait)
                pictures.push_back({{"assetName", asset.assetName}, {"priority", asset.priority}, {"isLoaded", asset.isLoaded}});
            apps.push_back({{"id", unit.id}, {"priority", unit.priority}, {"reward", unit.reward},
                            {"isLoaded", unit.IsLoaded()}, {"pictures", pictures}});
        }
    }
    out["icons"] = icons;
    out["apps"] = apps;
    AdRewardBoard* board = AdRewardBoard::Existing();
    out["boardInited"] = board && board->inited;
    // Null tells that there is no board or no saved data, while an empty array tells that the data
    // exists but holds no records.
    nlohmann::ordered_json records = nullptr;
    if (board && board->adRewardSave) {
        records = nlohmann::ordered_json::array();
        for (const auto& record : *board->adRewardSave) records.push_back(*record);
    }
    out["board"] = records;
    nlohmann::ordered_json queue = nlohmann::ordered_json::array();
    if (downloader)
        for (const std::string& url : downloader->QueuedUrls()) queue.push_back(url);
    out["downloads"] = queue;
    nlohmann::ordered_json cached = nlohmann::ordered_json::array();
    // With an error code, a cache folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Utils::GetDataPath()) / "cache", ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    // The order of a directory listing is unspecified, so sorting keeps dumps of the same cache
    // identical.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) cached.push_back(name);
    out["cached"] = cached;
    return out;
}
