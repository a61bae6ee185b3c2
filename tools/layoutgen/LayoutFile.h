#pragma once
// The committed layout files: which chapters exist, where their files live, and the line format (144 cells
// separated by ",", one cell per grid line, one digit per column, 1 placing a tile).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardRules.h"

struct ChapterInfo {
    std::string kind;  // "normal" or "daily"
    std::string name;  // file name without ".txt"
    int levels = 0;    // layouts in the file
};

class LayoutFile {
public:
    static constexpr int kCells = BoardRules::kLayers * BoardRules::kRowsPerLayer;

    // The 20 normal chapters and the 3 daily chapters, in load order.
    static const std::vector<ChapterInfo>& Chapters();
    // DIR/normal/NAME.txt or DIR/daily/NAME.txt.
    static std::filesystem::path PathOf(const std::filesystem::path& dir, const ChapterInfo& chapter);

    // One layout line (no line end). Each cell holds its row up to the last tile, or "0" when empty.
    static std::string Format(const std::vector<TilePos>& tiles);

    // The grid of one line, or nothing with the reason in `error`: a cell count other than 144, a character
    // that is not 0 or 1, or a row longer than 36 columns.
    static std::optional<BoardRules::Grid> Parse(std::string_view line, std::string* error);

    // The non-empty lines of a file ("\r\n" read as "\n"), or nothing with the reason in `error`.
    static std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path, std::string* error);

    static bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                           std::string* error);
};
