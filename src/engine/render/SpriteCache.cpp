#include "engine/render/SpriteCache.h"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
// A picture is stored as PNG or as lossless WebP (smaller for the large tile pictures); the name leaves
// out which.
constexpr std::string_view kPictureExtensions[] = {".png", ".webp"};
constexpr const char* kBorderFile = "ninepatch.json";
constexpr double kMaxBorder = 16384;   // the largest texture side SDL's renderers take
constexpr const char* kSetIndexFile = "index.txt";
// Pictures stored as the piece that differs from another picture of the folder:
// {"<name>": ["<picture under it>", x, y], ...}, x and y in pixels from the top-left corner.
constexpr const char* kPieceFile = "pieces.json";

struct Piece {
    std::string under;
    int x = 0, y = 0;
};

struct CacheState {
    std::mutex mutex;
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;   // null: known to be missing
    std::map<std::string, std::vector<std::shared_ptr<Sprite>>, std::less<>> sets;
    std::map<std::string, std::map<std::string, SpriteBorder>, std::less<>> borders;   // by folder
    std::map<std::string, std::map<std::string, Piece>, std::less<>> pieces;           // by folder
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Call with the mutex held: forgets everything when the assets folder moved.
void CheckRoot(CacheState& s) {
    if (s.root == Resources::Root()) return;
    s.root = Resources::Root();
    s.sprites.clear();
    s.sets.clear();
    s.borders.clear();
    s.pieces.clear();
}

std::string Normalize(std::string_view path) {
    std::string p(path);
    for (std::string_view ext : kPictureExtensions)
        if (p.size() > ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0) p.resize(p.size() - ext.size());
    return p;
}

// "ui/icons/play" splits into folder "ui/icons" and name "play"; without a slash the folder is
// empty, which means Resources itself.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Call with the mutex held, and don't keep the reference past it: CheckRoot() or Clear() may
// destroy the table.
const std::map<std::string, SpriteBorder>& BordersOf(CacheState& s, const std::string& folder) {
    auto it = s.borders.find(folder);
    if (it != s.borders.end()) return it->second;
    // The empty table goes in before the file is read, so a missing or broken file is remembered
    // and not tried again.
    auto& table = s.borders[folder];
    std::filesystem::path file = s.root / "Resources" / folder / kBorderFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return table;
    std::ifstream in(file);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        Log::Error("SpriteCache: " + file.string() + " is not valid JSON (" + e.what() + "); no stretch borders");
        return table;
    }
    if (!doc.is_object()) {
        Log::Error("SpriteCache: " + file.string() + " is not a JSON object; no stretch borders");
        return table;
    }
    for (auto& [name, value] : doc.items()) {
        // Checked as numbers before any becomes a float: 1e300 would be infinity, 1e-300 a denormal.
        bool ok = value.is_array() && value.size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = value[i].is_number();
            if (ok) {
                const double width = value[i].get<double>();
                ok = std::isfinite(width) && width >= 0 && width <= kMaxBorder;
            }
        }
        // One bad entry costs only itself; the rest of the file still counts.
        if (!ok) {
            Log::Error("SpriteCache: " + file.string() + ": \"" + name + "\" needs four border widths of 0 to " +
                       std::to_string(static_cast<int>(kMaxBorder)) + " pixels, ignored");
            continue;
        }
        // The order follows SpriteBorder's fields: [12, 8, 10, 6] is left 12, top 8, right 10,
        // bottom 6.
        table[name] = {static_cast<float>(value[0].get<double>()), static_cast<float>(value[1].get<double>()),
                       static_cast<float>(value[2].get<double>()), static_cast<float>(value[3].get<double>())};
    }
    return table;
}

// Call with the mutex held. An entry that is not a name, a whole number x and y is left out with a log
// line.
const std::map<std::string, Piece>& PiecesOf(CacheState& s, const std::string& folder) {
    auto it = s.pieces.find(folder);
    if (it != s.pieces.end()) return it->second;
    auto& table = s.pieces[folder];
    const std::filesystem::path file = s.root / "Resources" / folder / kPieceFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return table;
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("SpriteCache: " + file.string() + " is not a JSON object; its pictures are read as they stand");
        return table;
    }
    for (auto& [name, value] : doc.items()) {
        if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_number_integer() ||
            !value[2].is_number_integer() || value[0].get<std::string>().find_first_of("/.") != std::string::npos) {
            Log::Error("SpriteCache: " + file.string() + ": the entry of '" + name + "' is not [\"picture\", x, y]; left out");
            continue;
        }
        table[name] = Piece{value[0].get<std::string>(), value[1].get<int>(), value[2].get<int>()};
    }
    return table;
}


// Whether the picture at `path` is stored as a piece over another picture of its folder.
bool PieceOf(CacheState& s, const std::string& path, Piece& piece) {
    std::lock_guard lock(s.mutex);
    CheckRoot(s);
    const auto& pieces = PiecesOf(s, FolderOf(path));
    auto it = pieces.find(NameOf(path));
    if (it == pieces.end() || it->second.under == NameOf(path)) return false;
    piece = it->second;
    return true;
}

// Takes the mutex only to look up and to insert: decoding runs unlocked, so a main-thread look-up of a
// cached picture never waits for a preparation job's decode.
std::shared_ptr<Sprite> Load(CacheState& s, const std::string& path, bool logMissing = true) {
    std::filesystem::path root;
    {
        std::lock_guard lock(s.mutex);
        CheckRoot(s);
        if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;
        root = s.root;
    }
    std::shared_ptr<Texture> texture;
    std::filesystem::path file;
    std::error_code ec;
    for (std::string_view ext : kPictureExtensions) {
        file = root / "Resources" / (path + std::string(ext));
        if (std::filesystem::is_regular_file(file, ec)) break;
    }
    if (path.empty() || path.find("..") != std::string::npos) {
        Log::Error("SpriteCache: bad picture path '" + path + "'");
    } else if (!std::filesystem::is_regular_file(file, ec)) {
        if (logMissing) Log::Error("SpriteCache: no picture at '" + path + "' (" + file.string() + ")");
    } else if (Piece piece; PieceOf(s, path, piece)) {
        // The picture under it through the cache: a set's blank tile is one of its own pictures.
        std::shared_ptr<Sprite> under = Load(s, FolderOf(path) + "/" + piece.under);
        if (under)
            texture = Texture::LoadOver(under->texture(), file, piece.x, piece.y);
        else
            Log::Error("SpriteCache: the picture under '" + path + "' (" + piece.under + ") is missing; not loaded");
    } else {
        texture = Texture::Load(file);
    }
    std::lock_guard lock(s.mutex);
    CheckRoot(s);
    if (s.root != root) return nullptr;   // the assets folder moved while decoding
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;   // another thread won
    std::shared_ptr<Sprite> sprite;
    if (texture) {
        SpriteBorder border;
        const auto& borders = BordersOf(s, FolderOf(path));
        if (auto b = borders.find(NameOf(path)); b != borders.end()) border = b->second;
        sprite = Sprite::Create(std::move(texture), NameOf(path), border);
    }
    s.sprites[path] = sprite;
    return sprite;
}
}  // namespace

std::shared_ptr<Sprite> SpriteCache::Get(std::string_view path) { return Load(State(), Normalize(path)); }

std::vector<std::shared_ptr<Sprite>> SpriteCache::GetSet(std::string_view setName) {
    auto& s = State();
    std::string name(setName);
    std::filesystem::path index;
    {
        // Released before the pictures load: Load() locks the same non-recursive mutex.
        std::lock_guard lock(s.mutex);
        CheckRoot(s);
        if (auto it = s.sets.find(name); it != s.sets.end()) return it->second;
        index = s.root / "Resources" / name / kSetIndexFile;
    }
    std::vector<std::shared_ptr<Sprite>> set;
    std::ifstream in(index);
    if (name.empty() || name.find("..") != std::string::npos || !in) {
        Log::Error("SpriteCache: no picture set '" + name + "' (" + index.string() + ")");
    } else {
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // Trims both ends, including the carriage return of Windows line endings: "  play \r"
            // gives a = 2, b = 5 and so "play".
            size_t a = line.find_first_not_of(" \t\r");
            if (a == std::string::npos) continue;
            size_t b = line.find_last_not_of(" \t\r");
            std::string picture = line.substr(a, b - a + 1);
            if (picture.find('/') != std::string::npos || picture.find("..") != std::string::npos) {
                Log::Error("SpriteCache: " + index.string() + ":" + std::to_string(lineNo) + ": bad picture name '" +
                           picture + "', skipped");
                continue;
            }
            // The name skips Normalize(), so the index lists names without the extension. Pictures
            // that fail to load are left out, and the others keep the file's order.
            if (auto sprite = Load(s, name + "/" + picture)) set.push_back(sprite);
        }
    }
    std::lock_guard lock(s.mutex);
    CheckRoot(s);
    // emplace leaves an existing set alone, so if another thread stored one first, that one is
    // returned. An empty set from a failed look-up is remembered as well.
    auto [it, inserted] = s.sets.emplace(name, std::move(set));
    return it->second;
}

// A miss here is cached like any other, so a later Get() of the same path returns null without
// logging.
std::shared_ptr<Sprite> SpriteCache::TryGet(std::string_view path) { return Load(State(), Normalize(path), false); }

void SpriteCache::Register(const std::string& path, std::shared_ptr<Sprite> sprite) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    CheckRoot(s);
    // Replaces whatever was cached, a remembered miss included; sets already built keep their old
    // sprite.
    s.sprites[Normalize(path)] = std::move(sprite);
}

void SpriteCache::RegisterSet(const std::string& setName, std::vector<std::shared_ptr<Sprite>> sprites) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    CheckRoot(s);
    // Each sprite also becomes reachable through Get() as "set/name". This has to come before the
    // vector is moved away below.
    for (auto& sprite : sprites)
        if (sprite) s.sprites[setName + "/" + sprite->name()] = sprite;
    s.sets[setName] = std::move(sprites);
}

void SpriteCache::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // With the root emptied, the next CheckRoot() takes up the current folder again.
    s.root.clear();
    s.sprites.clear();
    s.sets.clear();
    s.borders.clear();
}

}  // namespace engine
