/*
 * Gathers layouts of both peer formats into one list with a unique key for each entry. Scan
 * empties the list and goes through the folders and files in order; Read turns a path into entries
 * with the reader its extension picks, and Add merges them, the first of a key winning, until the
 * library is full. The opened files live apart in one list for the whole process, which Scan does
 * not consult: the caller passes them in.
 */
#include "data/LayoutLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <system_error>

#include "data/GnomeMahjonggMapReader.h"
#include "data/KMahjonggLayoutReader.h"
#include "engine/core/Log.h"

namespace {
std::vector<std::filesystem::path> gOpened;

std::string Shown(const std::filesystem::path& path) { return engine::Log::Outside(path.string(), 400); }

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // tolower is undefined for negative values, which a plain char can have for a byte outside
    // ASCII.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsMapFile(const std::filesystem::path& path) { return LowerExtension(path) == ".map"; }
// .desktop is left out on purpose of the listing: the layout reader finds that file from the
// .layout beside it, and listing both would read the layout twice.
bool IsLayoutFile(const std::filesystem::path& path) { return LowerExtension(path) == ".layout" || IsMapFile(path); }

// Whatever is not a .map goes to the KMahjongg reader, .desktop files and unknown extensions
// included; that reader logs what it refuses.
std::vector<LayoutLibrary::Entry> ReadFile(const std::filesystem::path& file) {
    std::vector<LayoutLibrary::Entry> entries;
    if (IsMapFile(file)) {
        const std::string stem = file.stem().string();
        // An id is unique only within its file, hence the stem in front. The braces evaluate left
        // to right, so the key is built from the id before the layout is moved away; the same
        // holds for the single layout below.
        for (PeerLayout& layout : GnomeMahjonggMapReader::ReadFile(file))
            entries.push_back({stem + "/" + layout.id, std::move(layout)});
    } else if (auto layout = KMahjonggLayoutReader::ReadFile(file)) {
        entries.push_back({layout->id, std::move(*layout)});
    }
    return entries;
}

// The layout files directly in a folder, by name; never more than kMaxFolderEntries names looked at.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    int seen = 0;
    // The error_code forms do not throw. A folder that fails to open skips the loop, and one that
    // fails midway keeps the files found so far.
    for (; !ec && it != end; it.increment(ec)) {
        // Counts every name, layout or not, so a huge folder of other files is bounded too.
        if (++seen > LayoutLibrary::kMaxFolderEntries) {
            engine::Log::Warning("Layout folder " + Shown(folder) + ": more than " +
                                 std::to_string(LayoutLibrary::kMaxFolderEntries) +
                                 " entries, the rest passed over");
            break;
        }
        if (IsLayoutFile(it->path())) files.push_back(it->path());
    }
    if (ec) engine::Log::Warning("Layout folder " + Shown(folder) + ": cannot be listed (" + ec.message() + ")");
    // Directory order is unspecified; sorting makes the winner among equal keys the same on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

std::vector<LayoutLibrary::Entry> LayoutLibrary::Read(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return ReadFile(path);   // the reader says what is wrong
    std::vector<Entry> entries;
    for (const std::filesystem::path& file : ListFolder(path)) {
        std::vector<Entry> found = ReadFile(file);
        for (Entry& e : found) entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<std::filesystem::path> LayoutLibrary::InstalledPeerFolders() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    // A variable set to nothing counts as unset.
    const std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> folders;
    size_t start = 0;
    while (start <= dirs.size()) {
        // npos is larger than any size, so the last part ends at the end of the text; start then
        // becomes size + 1 and ends the loop.
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path base = dirs.substr(start, colon - start);
        start = colon + 1;
        if (!base.is_absolute()) continue;   // relative entries are to be ignored
        for (const char* sub : {"kmahjongg/layouts", "gnome-mahjongg/maps"}) {
            // Joining evens out a trailing slash, so "/usr/share:/usr/share/" gives each folder
            // once. The order of the variable is kept, and with it which folder wins a key.
            const std::filesystem::path folder = base / sub;
            std::error_code ec;
            if (std::filesystem::is_directory(folder, ec) &&
                std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
    }
    return folders;
}

void LayoutLibrary::Scan(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& peerFolders,
                         const std::vector<std::filesystem::path>& opened) {
    entries_.clear();
    full_ = false;
    std::error_code ec;
    const std::filesystem::path own = dataDir / "layouts";
    // Checked first because the folder may well be absent, which Read would log as a fault.
    if (std::filesystem::is_directory(own, ec)) Add(Read(own));
    // A full library reads no further.
    for (const auto& folder : peerFolders)
        if (!full_) Add(Read(folder));
    for (const auto& file : opened)
        if (!full_) Add(Read(file));
}

void LayoutLibrary::Add(std::vector<Entry> found) {
    for (Entry& entry : found) {
        // Looked up before the size test, so a repeated layout does not mark a full library as
        // overflowing.
        const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == entry.key; });
        if (same != entries_.end()) {
            std::error_code ec;
            // Compares the files themselves, not how their paths are spelled. If that fails, the
            // result is false and the line is logged.
            if (!std::filesystem::equivalent(same->layout.source, entry.layout.source, ec))
                engine::Log::Warning("Layout file " + Shown(entry.layout.source) + ": the layout \"" +
                                     engine::Log::Outside(entry.key, 100) + "\" is already read from " +
                                     Shown(same->layout.source) + "; passed over");
            continue;
        }
        if (static_cast<int>(entries_.size()) >= kMaxLayouts) {
            if (!full_)
                engine::Log::Warning("Layout library: more than " + std::to_string(kMaxLayouts) +
                                     " layouts, the rest passed over");
            full_ = true;
            return;
        }
        entries_.push_back(std::move(entry));
    }
}

// The pointer leads into entries_, so the next Scan invalidates it.
const LayoutLibrary::Entry* LayoutLibrary::Find(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

void LayoutLibrary::SetOpened(std::vector<std::filesystem::path> files) { gOpened = std::move(files); }
const std::vector<std::filesystem::path>& LayoutLibrary::Opened() { return gOpened; }
