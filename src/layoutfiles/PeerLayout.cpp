#include "layoutfiles/PeerLayout.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

std::optional<std::string> PeerLayout::ReadSource(const std::filesystem::path& file) {
    // Regular files only, opened without waiting and read within the limit: a folder, a pipe or a device
    // could block the read or never end.
    std::string text, why;
    switch (engine::DataFile::ReadAll(file, text, &why, kMaxFileBytes)) {
        case engine::DataFile::Read::kMissing:
            LogRefused(file, 0, "there is no such file");
            return std::nullopt;
        case engine::DataFile::Read::kRefused:
            LogRefused(file, 0, why);
            return std::nullopt;
        case engine::DataFile::Read::kRead:
            break;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

void PeerLayout::LogRefused(const std::filesystem::path& file, int line, std::string_view what) {
    std::string where = engine::Log::Outside(file.string(), 400);
    if (line > 0) where += ":" + std::to_string(line);
    engine::Log::Warning("Layout file " + where + ": " + std::string(what) + "; not read");
}

std::string PeerLayout::Quote(std::string_view text) {
    return "\"" + engine::Log::Outside(text, kMaxQuotedChars) + "\"";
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

std::string PeerLayout::OddCountLine() const {
    return "Layout \"" + engine::Log::Outside(name, kMaxNameChars) + "\" (" + engine::Log::Outside(source.string(), 400) +
           ") has " + std::to_string(TileCount()) + " tiles, an odd count: one tile leaves the board";
}
