// The table of layout file formats: a file finds its row by its extension, its layouts are keyed by the
// row's rule, and what the package declares for the desktop (the MIME types and the desktop entry's
// MimeType) is what the rows say.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "layoutfiles/LayoutFormat.h"
#include "layoutfiles/LayoutLibrary.h"

namespace {
const std::filesystem::path kSource = TILESTACK_SOURCE_DIR;
const std::filesystem::path kFixtures = kSource / "tests/fixtures/peer-layouts";

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

TEST(LayoutFormat, AFileFindsItsRowByItsExtensionAndIsKeyedByItsRule) {
    struct Case {
        const char* file;
        const char* game;
        bool listed;
    };
    for (const Case& c : {Case{"a/pair.layout", "KMahjongg", true}, Case{"a/PAIR.Layout", "KMahjongg", true},
                          Case{"a/maps.map", "GNOME Mahjongg", true}, Case{"a/maps.MAP", "GNOME Mahjongg", true},
                          // Read as the first row, never listed from a folder.
                          Case{"a/pair.desktop", "KMahjongg", false}, Case{"a/notes.txt", "KMahjongg", false},
                          Case{"a/layout", "KMahjongg", false}}) {
        EXPECT_EQ(LayoutFormat::Of(c.file).game, c.game) << c.file;
        EXPECT_EQ(LayoutFormat::Listed(c.file), c.listed) << c.file;
    }
    // The keys the library and the record know the fixtures by, through their rows.
    std::vector<std::string> keys;
    for (const char* file : {"pair.layout", "pair.desktop", "maps.map"})
        for (const LayoutLibrary::Entry& e : LayoutLibrary::ReadFile(kFixtures / file)) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"pair", "pair", "maps/steps", "maps/twins"}));

    std::set<std::string_view> extensions;
    for (const LayoutFormat& f : LayoutFormat::All()) {
        EXPECT_TRUE(extensions.insert(f.extension).second) << f.extension;
        EXPECT_EQ(f.extension.front(), '.');
        EXPECT_NE(f.read, nullptr);
    }
}

TEST(LayoutFormat, ThePackagesTypesAndDesktopEntryAreTheRowsTypes) {
    const std::string desktop = ReadWhole(kSource / "packaging/org.tilestack.mahjong.desktop");
    const std::string mime = ReadWhole(kSource / "packaging/org.tilestack.mahjong.mime.xml");
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(mime.empty());
    std::string declared;   // the desktop entry's MimeType= value
    std::istringstream lines(desktop);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("MimeType=", 0) == 0) declared = line.substr(9);
    std::string fromRows;
    for (const LayoutFormat& f : LayoutFormat::All()) {
        if (f.mimeType.empty()) continue;
        SCOPED_TRACE(std::string(f.mimeType));
        fromRows += std::string(f.mimeType) + ";";
        EXPECT_NE(mime.find("<mime-type type=\"" + std::string(f.mimeType) + "\">"), std::string::npos);
        EXPECT_NE(mime.find("<glob pattern=\"*" + std::string(f.extension) + "\"/>"), std::string::npos);
        EXPECT_NE(mime.find("value=\"" + std::string(f.magic) + "\""), std::string::npos);
    }
    EXPECT_EQ(declared, fromRows);
    // No type in the package that no row reads.
    size_t types = 0;
    for (size_t at = mime.find("<mime-type "); at != std::string::npos; at = mime.find("<mime-type ", at + 1)) ++types;
    EXPECT_EQ(types, static_cast<size_t>(std::count(fromRows.begin(), fromRows.end(), ';')));
}
