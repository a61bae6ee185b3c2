#include "layoutfiles/LayoutLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "layoutfiles/LayoutFormat.h"

namespace {
std::vector<std::filesystem::path> gOpened;

std::string Shown(const std::filesystem::path& path) { return engine::Log::Outside(path.string(), 400); }

// Whether `path` is a folder; one that is there but cannot be looked into (a symbolic link loop, no
// permission) is said when `say` holds. Nothing there, or a file, is no folder and no news.
bool IsFolder(const std::filesystem::path& path, bool say) {
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    if (ec && say && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        engine::Log::Warning("Layout folder " + Shown(path) + ": cannot be listed (" + ec.message() + ")");
    return folder;
}

// The layout files directly in a folder, by name; never more than kMaxFolderEntries names looked at.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    int seen = 0;
    for (; !ec && it != end; it.increment(ec)) {
        if (++seen > LayoutLibrary::kMaxFolderEntries) {
            engine::Log::Warning("Layout folder " + Shown(folder) + ": more than " +
                                 std::to_string(LayoutLibrary::kMaxFolderEntries) +
                                 " entries, the rest passed over");
            break;
        }
        if (LayoutFormat::Listed(it->path())) files.push_back(it->path());
    }
    if (ec) engine::Log::Warning("Layout folder " + Shown(folder) + ": cannot be listed (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

// What reading has cost so far against the bounds of one scan, said once when one is reached.
class LayoutLibrary::Budget {
public:
    // Whether `file` may still be read, its size counted; false (said once) when it would pass a bound.
    bool Take(const std::filesystem::path& file) {
        if (spent_) return false;
        if (tiles_ >= LayoutLibrary::kMaxScanTiles)
            return Stop(std::to_string(LayoutLibrary::kMaxScanTiles) + " tiles read in all");
        Count(file);
        // The file beside it that its reader reads too costs as much.
        if (const std::string_view companion = LayoutFormat::Of(file).companion; !companion.empty()) {
            const std::filesystem::path beside = std::filesystem::path(file).replace_extension(companion);
            if (beside != file) Count(beside);
        }
        if (bytes_ > LayoutLibrary::kMaxScanBytes)
            return Stop("more than " + std::to_string(LayoutLibrary::kMaxScanBytes >> 20) + " MiB read in all");
        return true;
    }
    void Count(const std::vector<LayoutLibrary::Entry>& read) {
        for (const LayoutLibrary::Entry& e : read) tiles_ += e.TileCount();
    }
    bool Spent() const { return spent_; }

private:
    void Count(const std::filesystem::path& file) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        // A file too large for its reader costs what the reader looks at; one that cannot be sized, its line.
        if (!ec) bytes_ += std::min(size, PeerLayout::kMaxFileBytes + 1);
    }
    bool Stop(const std::string& why) {
        engine::Log::Warning("Layout library: " + why + ", the rest passed over");
        spent_ = true;
        return false;
    }
    std::uintmax_t bytes_ = 0;
    long tiles_ = 0;
    bool spent_ = false;
};

std::vector<std::filesystem::path> LayoutLibrary::Files(const std::filesystem::path& path) {
    if (!IsFolder(path, false)) return {path};   // the reader says what is wrong with it
    return ListFolder(path);
}

std::vector<LayoutLibrary::Entry> LayoutLibrary::ReadFile(const std::filesystem::path& file) {
    const LayoutFormat& format = LayoutFormat::Of(file);
    std::vector<Entry> entries;
    for (PeerLayout& layout : format.read(file)) {
        std::string key = format.Key(layout);
        entries.push_back({std::move(key), std::move(layout)});
    }
    return entries;
}

std::optional<LayoutLibrary::Entry> LayoutLibrary::ReadFirst(const std::filesystem::path& path) {
    const std::vector<std::filesystem::path> files = Files(path);
    Budget budget;
    for (const std::filesystem::path& file : files) {
        if (!budget.Take(file)) return std::nullopt;
        std::vector<Entry> read = ReadFile(file);
        if (!read.empty()) return std::move(read.front());
        budget.Count(read);
    }
    // A folder of refused files has said why for each; one without any layout file says so here.
    if (files.empty()) engine::Log::Warning("Layout folder " + Shown(path) + ": it holds no layout file");
    return std::nullopt;
}

std::optional<LayoutLibrary::Entry> LayoutLibrary::Load(const Listing& listed) {
    std::vector<Entry> read = ReadFile(listed.source);
    for (Entry& e : read)
        if (e.layout.id == listed.id) {
            e.key = listed.key;   // the key the list and the record know it by
            return std::move(e);
        }
    // A file refused whole has said why in its own line; one that still reads lost this layout.
    if (!read.empty())
        engine::Log::Warning("Layout file " + Shown(listed.source) + ": it no longer holds the layout \"" +
                             engine::Log::Outside(listed.name, PeerLayout::kMaxNameChars) + "\"");
    return std::nullopt;
}

std::vector<std::filesystem::path> LayoutLibrary::InstalledPeerFolders() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    const std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> folders;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path base = dirs.substr(start, colon - start);
        start = colon + 1;
        if (!base.is_absolute()) continue;   // relative entries are to be ignored
        for (const LayoutFormat& format : LayoutFormat::All()) {
            const std::filesystem::path folder = base / format.installedFolder;
            if (std::find(folders.begin(), folders.end(), folder) == folders.end() && IsFolder(folder, true))
                folders.push_back(folder);
        }
    }
    return folders;
}

void LayoutLibrary::Scan(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& peerFolders,
                         const std::vector<std::filesystem::path>& opened) {
    entries_.clear();
    byKey_.clear();
    full_ = false;
    Budget budget;
    const std::filesystem::path own = dataDir / "layouts";
    if (IsFolder(own, true)) AddPath(own, budget);
    for (const auto& folder : peerFolders) AddPath(folder, budget);
    for (const auto& path : opened) AddPath(path, budget);
}

void LayoutLibrary::AddPath(const std::filesystem::path& path, Budget& budget) {
    // A full library reads no further.
    if (full_ || budget.Spent()) return;
    for (const std::filesystem::path& file : Files(path)) {
        if (full_ || !budget.Take(file)) return;
        std::vector<Entry> read = ReadFile(file);
        budget.Count(read);
        Add(std::move(read));
    }
}

void LayoutLibrary::Add(std::vector<Entry> found) {
    for (Entry& entry : found) {
        if (const auto same = byKey_.find(entry.key); same != byKey_.end()) {
            const Listing& first = entries_[same->second];
            std::error_code ec;
            if (!std::filesystem::equivalent(first.source, entry.layout.source, ec))
                engine::Log::Warning("Layout file " + Shown(entry.layout.source) + ": the layout \"" +
                                     engine::Log::Outside(entry.key, 100) + "\" is already read from " +
                                     Shown(first.source) + "; passed over");
            continue;
        }
        if (static_cast<int>(entries_.size()) >= kMaxLayouts) {
            engine::Log::Warning("Layout library: more than " + std::to_string(kMaxLayouts) +
                                 " layouts, the rest passed over");
            full_ = true;
            return;
        }
        byKey_.emplace(entry.key, entries_.size());
        entries_.push_back({entry.key, std::move(entry.layout.name), std::move(entry.layout.id),
                            std::move(entry.layout.source), entry.TileCount()});
    }
}

const LayoutLibrary::Listing* LayoutLibrary::Find(const std::string& key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

void LayoutLibrary::SetOpened(std::vector<std::filesystem::path> files) { gOpened = std::move(files); }
const std::vector<std::filesystem::path>& LayoutLibrary::Opened() { return gOpened; }
