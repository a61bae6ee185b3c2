/*
 * Matches a file's extension against a fixed table whose rows carry the reader and the key rule.
 * Of falls back on the first row where Listed says no, so a path given directly can be read though
 * a folder's listing skips it.
 */
#include "layoutfiles/LayoutFormat.h"

#include <algorithm>
#include <cctype>

#include "layoutfiles/GnomeMahjonggMapReader.h"
#include "layoutfiles/KMahjonggLayoutReader.h"

namespace {
std::vector<PeerLayout> ReadKMahjongg(const std::filesystem::path& file) {
    std::vector<PeerLayout> layouts;
    if (auto layout = KMahjonggLayoutReader::ReadFile(file)) layouts.push_back(std::move(*layout));
    return layouts;
}

// The first row also reads what no row's extension names.
constexpr LayoutFormat kFormats[] = {
    {"KMahjongg", ".layout", "kmahjongg/layouts", "application/x-kmahjongg-layout", "kmahjongg-layout-v1.",
     ".desktop", &ReadKMahjongg, false},
    {"GNOME Mahjongg", ".map", "gnome-mahjongg/maps", "", "", "", &GnomeMahjonggMapReader::ReadFile, true},
};

const LayoutFormat* ByExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The cast to unsigned char matters: tolower is undefined for the negative values that
    // non-ASCII bytes may have as plain char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                 [&](const LayoutFormat& f) { return f.extension == ext; });
    return it == std::end(kFormats) ? nullptr : &*it;
}
}  // namespace

// With stem "a" and id "b" the key is "a/b" when keyedById holds, else "a". The folder plays no
// part, so files of one stem in two folders share a key.
std::string LayoutFormat::Key(const PeerLayout& layout) const {
    const std::string stem = layout.source.stem().string();
    return keyedById ? stem + "/" + layout.id : stem;
}

std::span<const LayoutFormat> LayoutFormat::All() { return kFormats; }

const LayoutFormat& LayoutFormat::Of(const std::filesystem::path& file) {
    const LayoutFormat* format = ByExtension(file);
    return format ? *format : kFormats[0];
}

bool LayoutFormat::Listed(const std::filesystem::path& file) { return ByExtension(file) != nullptr; }
