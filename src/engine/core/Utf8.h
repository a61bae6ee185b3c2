#pragma once
// Reading UTF-8 one character at a time, for code that keeps or cuts text by whole characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // The length of the well-formed character starting at `at`, with its code point in `code`; 0 where
    // the bytes are not one (a stray continuation byte, a cut or overlong sequence, a surrogate, past
    // U+10FFFF).
    static std::size_t CharLength(std::string_view s, std::size_t at, std::uint32_t* code = nullptr) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
        if (at >= s.size()) return 0;
        const unsigned char lead = byte(at);
        const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || at + n > s.size()) return 0;
        std::uint32_t value = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t i = 1; i < n; ++i) {
            if ((byte(at + i) & 0xC0) != 0x80) return 0;
            value = (value << 6) | (byte(at + i) & 0x3F);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kLeast[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        if (code) *code = value;
        return n;
    }
    // C0 and C1 controls and DEL.
    static bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }
};

}  // namespace engine
