#include "data/PeerLayout.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

std::optional<std::string> PeerLayout::ReadSource(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        LogRefused(file, 0, "there is no such file");
        return std::nullopt;
    }
    // A folder, a pipe or a device could block the read or never end.
    if (!std::filesystem::is_regular_file(status)) {
        LogRefused(file, 0, "it is not a regular file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogRefused(file, 0, "it cannot be opened");
        return std::nullopt;
    }
    // Reads one byte past the limit rather than trusting the size, which may change under us.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        LogRefused(file, 0, "it cannot be read");
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        LogRefused(file, 0, "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return std::nullopt;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

void PeerLayout::LogRefused(const std::filesystem::path& file, int line, std::string_view what) {
    std::string where = engine::Log::Outside(file.string(), 400);
    if (line > 0) where += ":" + std::to_string(line);
    engine::Log::Warning("Layout file " + where + ": " + std::string(what) + "; not read");
}

std::string PeerLayout::CheckName(std::string_view text) {
    if (text.empty()) return "the name is empty";
    // The log's own escaping changes exactly the texts that are not fit to show.
    const std::string shown = engine::Log::Outside(text, kMaxNameChars);
    if (shown == text) return "";
    if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0 &&
        shown.find('\\') == std::string::npos)
        return "the name is longer than " + std::to_string(kMaxNameChars) + " characters";
    return "the name \"" + engine::Log::Outside(text, 60) + "\" holds a control character, a backslash or broken UTF-8";
}
