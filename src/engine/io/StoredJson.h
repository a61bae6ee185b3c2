#pragma once
// Reads a stored JSON text (a record of the preference store) within limits, in time linear in its size:
// a text over kMaxBytes (1 MiB) or nested deeper than kMaxDepth (64) is refused like any other unreadable
// text, so a damaged or hand-made record can neither stall the start-up nor overflow the stack of
// whatever walks the value afterwards. Members keep their stored order; a member name given twice keeps
// the last value in the first one's place, as nlohmann's own parser does. The records the game writes
// are a few kilobytes, nested four deep.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class StoredJson {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    static constexpr int kMaxDepth = 64;

    // The value, or nullopt with `error` (when given) saying why.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
