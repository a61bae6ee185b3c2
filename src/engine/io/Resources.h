#pragma once
// Read-only game content under the assets folder: text resources under "Resources/", the
// "StreamingAssets/" folder, and object templates (functions that build an object) by resource path.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    static void SetRoot(const std::filesystem::path& assetsRoot);
    static const std::filesystem::path& Root();
    static std::filesystem::path StreamingAssetsPath();
    // A text resource, stored or inflated, is at most this long: a damaged file cannot fill memory.
    static constexpr std::size_t kMaxTextBytes = std::size_t{8} << 20;

    // The file of a resource path: "Resources/<path>" as is, or with ".txt", ".csv", ".json" added; each
    // as it stands, or gzip-compressed with ".gz" after it (the package ships large texts so).
    static std::optional<std::filesystem::path> Locate(std::string_view path);
    // A text resource's whole content, inflated when the file is compressed; nullopt (with a log line)
    // when there is none, it cannot be read, it is damaged or it is over kMaxTextBytes.
    static std::optional<std::string> LoadText(std::string_view path);

    using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // Builds a new object from the template at `path` under `parent` (a root when null); null with a
    // log line when no such template is registered.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
};

}  // namespace engine
