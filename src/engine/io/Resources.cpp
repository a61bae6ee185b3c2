/*
 * Finds and loads text content below a settable root folder, and builds objects from templates
 * registered in memory. LoadText takes the first file Locate matches, checks its size, reads it
 * whole, inflates it when its name ends in .gz and strips a byte-order mark. Nothing is cached, so
 * a new root applies from the next lookup. Templates sit in a separate map and touch no files; a
 * path must be registered before it can be instantiated.
 */
#include "engine/io/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include <zlib.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}
// std::less<> lets find take a string_view without building a std::string.
std::map<std::string, Resources::TemplateBuilder, std::less<>>& Templates() {
    static std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    return templates;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsRoot) { RootPath() = assetsRoot; }
const std::filesystem::path& Resources::Root() { return RootPath(); }
std::filesystem::path Resources::StreamingAssetsPath() { return RootPath() / "StreamingAssets"; }

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    // Two dots anywhere refuse the path, so "notes..old" finds nothing either.
    if (path.empty() || path.find("..") != std::string_view::npos) return std::nullopt;
    std::filesystem::path base = RootPath() / "Resources" / std::string(path);
    std::error_code ec;
    // The first hit wins: "a" tries a, a.gz, a.txt, a.txt.gz, a.csv and so on, the plain file
    // before its packed twin.
    for (const char* ext : {"", ".txt", ".csv", ".json"})
        for (const char* packed : {"", ".gz"}) {
            std::filesystem::path candidate = base;
            candidate += ext;
            candidate += packed;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    return std::nullopt;
}

namespace {
// The whole of a gzip stream, inflated; false with the reason when it is damaged, cut short or
// inflates past `limit`.
bool Inflate(const std::string& packed, std::size_t limit, std::string& out, std::string& why) {
    // Zeroed, so zlib falls back to its own allocator.
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {   // 16: a gzip header, not a bare zlib one
        why = "zlib would not start";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t made = sizeof chunk - z.avail_out;
        // Checked before appending, so out never grows past the limit; the excess stays in the
        // chunk.
        if (out.size() + made > limit) {
            inflateEnd(&z);
            why = "it inflates to more than " + std::to_string(limit) + " bytes";
            return false;
        }
        out.append(chunk, made);
        if (status == Z_OK && made == 0 && z.avail_in == 0) break;   // the input ended inside the stream
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        // Z_BUF_ERROR means no progress was possible: an empty file ends here on the first call,
        // as cut short.
        why = status == Z_OK || status == Z_BUF_ERROR ? "it is cut short" : "it is not gzip data, or damaged";
        return false;
    }
    return true;
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) {
        Log::Error("Resources: no text resource at '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*file, ec);
    // For a .gz file this bounds only the packed size; Inflate applies the same limit to the
    // result. When the size cannot be read, opening the file decides.
    if (!ec && size > kMaxTextBytes) {
        Log::Error("Resources: '" + file->string() + "' is over " + std::to_string(kMaxTextBytes) + " bytes; not read");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read '" + file->string() + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty plain file gives an empty string, not nullopt.
    std::string content = text.str();
    if (file->extension() == ".gz") {
        std::string inflated, why;
        if (!Inflate(content, kMaxTextBytes, inflated, why)) {
            Log::Error("Resources: cannot read '" + file->string() + "': " + why);
            return std::nullopt;
        }
        content = std::move(inflated);
    }
    // Editors may save a UTF-8 byte-order mark; it is not part of the text.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    return content;
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    Templates()[path] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    auto it = Templates().find(path);
    // An empty builder counts as missing, since calling it would throw std::bad_function_call.
    if (it == Templates().end() || !it->second) {
        Log::Error("Resources: no object template at '" + std::string(path) + "'");
        return nullptr;
    }
    // The builder runs from its map entry: it may instantiate or register other paths, as map
    // nodes stay put, but must not replace its own.
    return it->second(parent);
}

}  // namespace engine
