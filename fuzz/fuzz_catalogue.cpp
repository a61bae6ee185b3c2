// Fuzzes the self-promotion catalogue reader with a catalogue text as the asset server might send it.
// Besides crashes it checks the bounds the rest of the game relies on: capped lists, entries that split
// into safe file names and integer weights, unique non-empty app ids, store links of the allowed schemes
// and length, titles and descriptions without control characters within their lengths, weights and
// rewards in range, and a weighted choice over the weights that never picks a weight of 0.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ads/SelfAd.h"
#include "base/Utils.h"
#include "engine/core/Log.h"

namespace {

std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool HasControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
    }
    return false;
}

bool AllowedLink(const std::string& url) {
    std::string scheme;
    for (char c : url.substr(0, url.find("://")))
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return url.find("://") != std::string::npos && (scheme == "http" || scheme == "https" || scheme == "market");
}

void CheckEntry(const std::string& text, bool withAppId, std::vector<std::int64_t>& weights) {
    auto entry = SelfAd::ReadEntry(text, withAppId);
    FUZZ_CHECK(entry.has_value());
    FUZZ_CHECK(SelfAd::IsSafeFileName(entry->file));
    FUZZ_CHECK(entry->priority >= 0 && entry->priority <= SelfAd::kMaxPriority);
    FUZZ_CHECK(entry->id.size() <= SelfAd::kMaxId);
    FUZZ_CHECK(withAppId || entry->id.empty());
    weights.push_back(entry->priority);
}

void CheckChoice(const std::vector<std::int64_t>& weights) {
    int chosen = Utils::WeightedChoice(weights);
    bool any = false;
    for (std::int64_t w : weights) any = any || w > 0;
    FUZZ_CHECK(any == (chosen >= 0));
    if (chosen >= 0) FUZZ_CHECK(weights[static_cast<std::size_t>(chosen)] > 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto document = SelfAd::ParseCatalogue(text);
    if (!document) return 0;
    FUZZ_CHECK(document->icon.size() <= SelfAd::kMaxIcons);
    FUZZ_CHECK(document->app.size() <= SelfAd::kMaxApps);
    std::vector<std::int64_t> iconWeights;
    for (const std::string& icon : document->icon) CheckEntry(icon, true, iconWeights);
    CheckChoice(iconWeights);
    std::set<std::string> ids;
    std::vector<std::int64_t> appWeights;
    for (const auto& app : document->app) {
        FUZZ_CHECK(!app.id.empty() && app.id.size() <= SelfAd::kMaxId);
        FUZZ_CHECK(ids.insert(app.id).second);
        FUZZ_CHECK(app.url.size() <= SelfAd::kMaxUrl);
        FUZZ_CHECK(AllowedLink(app.url));
        FUZZ_CHECK(app.priority >= 0 && app.priority <= SelfAd::kMaxPriority);
        FUZZ_CHECK(app.reward >= 0 && app.reward <= SelfAd::kMaxReward);
        FUZZ_CHECK(CodePoints(app.title) <= SelfAd::kMaxTitle && !HasControl(app.title));
        FUZZ_CHECK(CodePoints(app.desc) <= SelfAd::kMaxDesc && !HasControl(app.desc));
        FUZZ_CHECK(app.portrait_pic.size() <= SelfAd::kMaxPicturesPerApp);
        std::vector<std::int64_t> pictureWeights;
        for (const std::string& picture : app.portrait_pic) CheckEntry(picture, false, pictureWeights);
        CheckChoice(pictureWeights);
        appWeights.push_back(app.priority);
    }
    CheckChoice(appWeights);
    return 0;
}
