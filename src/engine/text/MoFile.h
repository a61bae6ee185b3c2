#pragma once
// A GNU message catalogue (.mo, as msgfmt writes it), read whole and checked before use: the header, the
// two string tables (originals and translations), plural forms from the header's rule and contexts
// ("context\x04text"). Every offset and length is checked against the file, so a damaged or truncated
// file is refused as a whole rather than half read. Lookups go through a map made at load; the file's own
// hash table is not needed for that.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/PluralRule.h"

namespace engine {

class MoFile {
public:
    static constexpr size_t kMaxBytes = 16u << 20;

    // The catalogue in `bytes`; nullopt with the reason in `error` when the bytes are not a sound one.
    static std::optional<MoFile> Parse(std::string bytes, std::string* error = nullptr);
    // The same from a file (refused past kMaxBytes).
    static std::optional<MoFile> Load(const std::filesystem::path& file, std::string* error = nullptr);

    // The translation of `text` (with `context` when not null); null when the catalogue has none.
    const std::string* Find(const char* context, std::string_view text) const;
    // The plural form for n of the entry whose singular is `singular`; null when there is none.
    const std::string* FindPlural(const char* context, std::string_view singular, unsigned long n) const;

    size_t size() const { return entries_.size(); }
    const PluralRule& pluralRule() const { return rule_; }
    // The header's value of `field` ("Language", "Plural-Forms"...); empty when absent.
    std::string HeaderField(std::string_view field) const;

private:
    struct Entry {
        std::vector<std::string> forms;   // one, or one per plural form
    };
    std::unordered_map<std::string, Entry> entries_;
    std::string header_;
    PluralRule rule_;
};

}  // namespace engine
