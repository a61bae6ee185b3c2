/*
 * Turns short resource paths into files under the assets root, or into newly built objects.
 * LoadText finds its file through Locate, while templates live in a separate in-memory map that
 * RegisterTemplate fills and Instantiate reads. The root is looked up at each call, so SetRoot
 * affects only the lookups after it.
 */
#include "engine/io/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}
// A local static is built on first use, so a RegisterTemplate call made during another file's
// static initialization finds the map ready. The std::less<> comparator lets find() take a
// string_view without building a std::string.
std::map<std::string, Resources::TemplateBuilder, std::less<>>& Templates() {
    static std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    return templates;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsRoot) { RootPath() = assetsRoot; }
const std::filesystem::path& Resources::Root() { return RootPath(); }
std::filesystem::path Resources::StreamingAssetsPath() { return RootPath() / "StreamingAssets"; }

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    // Any ".." is refused wherever it stands, so a name such as "a..b" is turned down too.
    if (path.empty() || path.find("..") != std::string_view::npos) return std::nullopt;
    std::filesystem::path base = RootPath() / "Resources" / std::string(path);
    std::error_code ec;
    // The order decides: with both "notes" and "notes.txt" present, "notes" wins. The ending is
    // appended, not swapped, so "a.b" tries "a.b.txt".
    for (const char* ext : {"", ".txt", ".csv", ".json"}) {
        std::filesystem::path candidate = base;
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) {
        Log::Error("Resources: no text resource at '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read '" + file->string() + "'");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // Editors may save a UTF-8 byte-order mark; it is not part of the text.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    return content;
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its earlier builder.
    Templates()[path] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    auto it = Templates().find(path);
    // An empty std::function can sit in the map, and calling it would throw
    // std::bad_function_call, so it is treated like a missing template.
    if (it == Templates().end() || !it->second) {
        Log::Error("Resources: no object template at '" + std::string(path) + "'");
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace engine
