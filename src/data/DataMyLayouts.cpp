#include "data/DataMyLayouts.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "base/Utils.h"
#include "engine/core/Log.h"

namespace {
constexpr const char* kDigestMark = "\\#";
constexpr std::size_t kDigestChars = 32;   // MD5 in hex

// The bytes of the escaped text's first piece at `i`: an escape, or one character.
std::size_t PieceAt(const std::string& escaped, std::size_t i) {
    if (escaped[i] == '\\') return escaped[i + 1] == 'x' ? 4 : 2;
    const auto c = static_cast<unsigned char>(escaped[i]);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;   // the escaping left only whole UTF-8 sequences
}

bool IsLowerHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }
}  // namespace

std::string DataMyLayouts::StoredKey(const std::string& layoutKey) {
    if (layoutKey.empty()) return "";
    std::string escaped = engine::Log::Outside(layoutKey, layoutKey.size());
    if (escaped.size() <= kMaxKeyBytes) return escaped;   // a plain key comes back as it is
    const std::size_t room = kMaxKeyBytes - std::char_traits<char>::length(kDigestMark) - kDigestChars;
    std::size_t cut = 0;
    for (std::size_t piece = PieceAt(escaped, 0); cut + piece <= room; piece = PieceAt(escaped, cut)) cut += piece;
    return escaped.substr(0, cut) + kDigestMark + Utils::Md5Sum(layoutKey);
}

bool DataMyLayouts::IsStoredKey(const std::string& stored) {
    if (stored.empty() || stored.size() > kMaxKeyBytes) return false;
    // Apart from its escapes, valid UTF-8 without control characters: what the log leaves as it is.
    std::string rest;
    std::copy_if(stored.begin(), stored.end(), std::back_inserter(rest), [](char c) { return c != '\\'; });
    if (engine::Log::Outside(rest, rest.size()) != rest) return false;
    for (std::size_t i = stored.find('\\'); i != std::string::npos; i = stored.find('\\', i)) {
        const std::string_view at = std::string_view(stored).substr(i);
        if (at.starts_with("\\\\")) {
            i += 2;
        } else if (at.size() >= 4 && at[1] == 'x' && IsLowerHex(at[2]) && IsLowerHex(at[3])) {
            i += 4;
        } else {
            // The digest mark, once, at the end.
            const std::string_view digest = at.substr(std::min<std::size_t>(at.size(), 2));
            return at.starts_with(kDigestMark) && digest.size() == kDigestChars &&
                   std::all_of(digest.begin(), digest.end(), IsLowerHex);
        }
    }
    return true;
}
