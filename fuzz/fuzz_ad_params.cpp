// Fuzzes the remote parameters: the input is one parameter text for the pair grammar, the configuration
// record (every parameter reads as the input), the reminder schedule and the readers' pair lists, and it
// is also read as the simulated agent's JSON document. Besides crashes it checks their promises: no key or
// value holds ";" or "=", pairs joined back parse to the same pairs, the record's numbers stay in range,
// the schedule has at most 32 items from 1 to 596523 hours (or is the default), kept parameters are short.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzCheck.h"
#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "engine/core/Log.h"
#include "platform/SimOnlineConfig.h"

namespace {
constexpr int kMaxItems = 32;
constexpr int kMaxHours = 596523;
constexpr int kMaxDelay = 300;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const AdConfig::Params pairs = AdConfig::ParserParams(text);
    std::string joined;
    size_t pieces = 1;
    for (char c : text) pieces += c == ';';
    FUZZ_CHECK(pairs.size() <= pieces);
    for (const auto& [key, value] : pairs) {
        FUZZ_CHECK(key.find_first_of(";=") == std::string::npos);
        FUZZ_CHECK(value.find_first_of(";=") == std::string::npos);
        joined += (joined.empty() ? "" : ";") + key + "=" + value;
    }
    FUZZ_CHECK(AdConfig::ParserParams(joined) == pairs);
    FUZZ_CHECK(text.empty() ? pairs.empty() : true);

    AdConfig conf([&](const std::string&) { return text; });
    conf.Init();
    conf.Init();   // repeated polls leave the provider list alone
    FUZZ_CHECK(conf.isInit == !text.empty());
    size_t enabled = 0;
    for (const auto& [key, value] : pairs) enabled += value == "1";
    FUZZ_CHECK(conf.providers.size() == enabled);
    FUZZ_CHECK(conf.delay <= kMaxDelay);
    FUZZ_CHECK(conf.GetAppOpts() == pairs && conf.GetNotification() == pairs);

    const std::vector<int> hours = AdSdk::ParseNotificationContent(pairs);
    FUZZ_CHECK(static_cast<int>(hours.size()) <= kMaxItems);
    for (int h : hours) FUZZ_CHECK(h >= 1 && h <= kMaxHours);

    std::map<std::string, std::string> params;
    std::string reason;
    if (platform::SimOnlineConfig::ParseDocument(text, params, reason)) {
        for (const auto& [name, value] : params) FUZZ_CHECK(value.size() <= platform::SimOnlineConfig::kMaxValueBytes);
    } else {
        FUZZ_CHECK(!reason.empty() && params.empty());
    }
    return 0;
}
