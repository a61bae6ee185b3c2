/*
 * Reads a gettext .mo catalogue into memory and looks translations up in it. Load checks the size
 * and reads the bytes; Parse checks the tables, fills the entries, and takes the plural rule and
 * character set from the header entry. A file with one bad entry is refused as a whole, with the
 * reason in `error`. Find and FindPlural build the same key as the file uses and return pointers
 * into the entries, which are good only as long as the catalogue object lives.
 */
#include "engine/text/MoFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr std::uint32_t kMagic = 0x950412de;
// The same number as read from a file written in the other byte order; every further word of such
// a file is swapped.
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderBytes = 28;

std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// Reads words and strings at offsets taken from the file, checking each against the size first. It
// keeps a reference to the bytes, which must outlive it and the views it hands out.
class Reader {
public:
    Reader(const std::string& bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}
    bool Word(size_t at, std::uint32_t& out) const {
        // The first test keeps the subtraction from wrapping below zero. With 30 bytes, a word at
        // 28 is refused because just 2 remain.
        if (at > bytes_.size() || bytes_.size() - at < 4) return false;
        std::uint32_t v = static_cast<unsigned char>(bytes_[at]) | static_cast<unsigned char>(bytes_[at + 1]) << 8 |
                          static_cast<unsigned char>(bytes_[at + 2]) << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + 3])) << 24;
        out = swapped_ ? Swap(v) : v;
        return true;
    }
    // The string of table entry `index` (length, offset), which must end with the NUL msgfmt writes.
    bool String(size_t table, size_t index, std::string_view& out) const {
        std::uint32_t length = 0, offset = 0;
        if (!Word(table + index * 8, length) || !Word(table + index * 8 + 4, offset)) return false;
        // The <= leaves room for the closing NUL: a string of 5 at offset 100 needs 106 bytes, and
        // with 105 it is refused before the NUL is looked at.
        if (offset > bytes_.size() || bytes_.size() - offset <= length || bytes_[offset + length] != '\0')
            return false;
        out = std::string_view(bytes_).substr(offset, length);
        return true;
    }

private:
    const std::string& bytes_;
    bool swapped_;
};

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Byte 4 between context and text is gettext's own separator, so the key equals the original
// stored in the file. A null context and an empty one give different keys.
std::string Key(const char* context, std::string_view text) {
    if (!context) return std::string(text);
    std::string key(context);
    key += '\x04';
    key += text;
    return key;
}

// Cuts the plural forms apart at their NULs. An empty string gives one empty part, which the
// lookups treat as untranslated.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = s.find('\0', start);
        parts.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}
}  // namespace

std::optional<MoFile> MoFile::Parse(std::string bytes, std::string* error) {
    MoFile mo;
    auto fail = [&](std::string reason) {
        Fail(error, std::move(reason));
        return std::optional<MoFile>();
    };
    if (bytes.size() < kHeaderBytes) return fail("shorter than a catalogue's header");
    if (bytes.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    std::uint32_t magic = 0;
    // Words are put together low byte first whatever the machine, so this first reading tells
    // whether the rest must be swapped.
    Reader(bytes, false).Word(0, magic);
    if (magic != kMagic && magic != kMagicSwapped) return fail("not a message catalogue (wrong magic number)");
    Reader r(bytes, magic == kMagicSwapped);
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    // The results need no check: the size test above guarantees 28 bytes, and the last word read
    // here ends at byte 20.
    r.Word(4, revision);
    r.Word(8, count);
    r.Word(12, originals);
    r.Word(16, translations);
    // The upper 16 bits are the major revision; 0 and 1 are read, and the minor one is ignored.
    if ((revision >> 16) > 1) return fail("an unknown revision " + std::to_string(revision >> 16));
    // Each entry takes 16 bytes of tables at least, so a count past that cannot be sound.
    if (count > bytes.size() / 16) return fail("more entries than the file can hold");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!r.String(originals, i, original)) return fail("original " + std::to_string(i) + " lies outside the file");
        if (!r.String(translations, i, translation))
            return fail("translation " + std::to_string(i) + " lies outside the file");
        if (original.empty()) {
            // The entry with an empty original is the header, kept out of the entries so that it
            // is not shown as a text.
            mo.header_ = std::string(translation);
            continue;
        }
        // A plural entry's original is "singular\0plural"; it is found by its singular.
        std::string key(original.substr(0, original.find('\0')));
        // If a key comes twice, the later entry replaces the earlier one.
        mo.entries_[std::move(key)] = Entry{Split(translation)};
    }
    // Done after the loop, when the header has been met. Without this field the rule keeps its
    // default.
    if (mo.header_.find("Plural-Forms:") != std::string::npos) {
        auto rule = PluralRule::FromHeader(mo.header_);
        if (!rule) return fail("its Plural-Forms line cannot be read");
        mo.rule_ = *rule;
    }
    std::string charset = mo.HeaderField("Content-Type");
    // A catalogue that names no content type is accepted; one that names another character set is
    // refused.
    if (!charset.empty() && charset.find("charset=UTF-8") == std::string::npos &&
        charset.find("charset=utf-8") == std::string::npos)
        return fail("not in UTF-8 (" + charset + ")");
    return mo;
}

std::optional<MoFile> MoFile::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        Fail(error, "cannot be read: " + ec.message());
        return std::nullopt;
    }
    // Checked before reading, so an oversized file never fills memory. Parse checks again for
    // bytes that come to it directly.
    if (size > kMaxBytes) {
        Fail(error, "larger than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer without touching the stream's flags, so this catches a file
    // that did not open.
    if (!in.good() && !in.eof()) {
        Fail(error, "cannot be read");
        return std::nullopt;
    }
    return Parse(std::move(bytes), error);
}

const std::string* MoFile::Find(const char* context, std::string_view text) const {
    auto it = entries_.find(Key(context, text));
    // An empty form means untranslated, so null sends the caller back to the English.
    if (it == entries_.end() || it->second.forms.empty() || it->second.forms[0].empty()) return nullptr;
    return &it->second.forms[0];
}

const std::string* MoFile::FindPlural(const char* context, std::string_view singular, unsigned long n) const {
    auto it = entries_.find(Key(context, singular));
    if (it == entries_.end()) return nullptr;
    const auto& forms = it->second.forms;
    size_t form = static_cast<size_t>(rule_.FormFor(n));
    // The rule may name a form the entry does not have: form 2 of an entry with two gives null,
    // not a read past the end.
    if (form >= forms.size() || forms[form].empty()) return nullptr;
    return &forms[form];
}

// Matches the name with its colon at the start of a line, case included, and skips the spaces
// after it. A missing field gives an empty string.
std::string MoFile::HeaderField(std::string_view field) const {
    std::string wanted = std::string(field) + ":";
    size_t at = 0;
    while (at < header_.size()) {
        size_t end = header_.find('\n', at);
        std::string_view line = std::string_view(header_).substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.substr(0, wanted.size()) == wanted) {
            line.remove_prefix(wanted.size());
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            return std::string(line);
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}

}  // namespace engine
