#pragma once
// UTF-8 to code points and back, for the text path's shaping. Broken sequences read as U+FFFD.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
};

}  // namespace engine
