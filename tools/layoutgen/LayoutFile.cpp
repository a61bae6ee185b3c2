/*
 * Stores board layouts as text, one level per line, each line a list of comma-separated cells with
 * one cell per row of each layer, lowest layer first. Format turns tiles into such a line and
 * Parse turns a line into a grid, while ReadLines and WriteLines move whole files whose place
 * PathOf derives from the chapter list. Failures come back as an empty optional or false, with the
 * reason in `error` when the caller passes one.
 */
#include "LayoutFile.h"

#include <fstream>
#include <sstream>

namespace {
constexpr int kNormalLevels = 60;
constexpr int kDailyLevels = 120;
}  // namespace

// Built on the first call and kept until the program ends, so references to it stay valid. Kind
// and name also form the file path, and the order here is the panel order of the contact sheet.
const std::vector<ChapterInfo>& LayoutFile::Chapters() {
    static const std::vector<ChapterInfo> chapters = [] {
        std::vector<ChapterInfo> list;
        const char* normal[] = {"1.Novice",     "2.Intermediate", "3.Regular",    "4.Rainbow",   "5.Advanced",
                                "6.Expert",     "7.Proficient",   "8.Master",     "9.Letter",    "10.Mania",
                                "11.Specialist", "12.RegularB",   "13.RainbowB",  "14.Super",    "15.Champion",
                                "16.Hero",      "17.RegularC",    "18.RainbowC",  "19.Designer", "20.Artist"};
        for (const char* name : normal) list.push_back({"normal", name, kNormalLevels});
        for (const char* name : {"1.dailylv1", "2.dailylv2", "3.dailylv3"})
            list.push_back({"daily", name, kDailyLevels});
        return list;
    }();
    return chapters;
}

// The suffix is appended as text because the names contain a dot; replacing the extension would
// turn "1.Novice" into "1.txt".
std::filesystem::path LayoutFile::PathOf(const std::filesystem::path& dir, const ChapterInfo& chapter) {
    return dir / chapter.kind / (chapter.name + ".txt");
}

// Tiles may come in any order, but layer and row must lie on the board, as they index the cells
// directly. A cell ends at its last tile: columns 3 and 1 give "0101".
std::string LayoutFile::Format(const std::vector<TilePos>& tiles) {
    std::vector<std::string> cells(kCells);
    for (const TilePos& t : tiles) {
        std::string& cell = cells[t.layer * BoardRules::kRowsPerLayer + t.row];
        if (static_cast<int>(cell.size()) <= t.column) cell.resize(t.column + 1, '0');
        cell[t.column] = '1';
    }
    std::string line;
    for (int i = 0; i < kCells; ++i) {
        if (i > 0) line += ',';
        // A row without tiles becomes "0", so no cell is written empty.
        line += cells[i].empty() ? "0" : cells[i];
    }
    return line;
}

// Rows keep the length they have in the text, so they can be shorter than the board is wide:
// "0101" becomes four entries. Cell numbers in messages count from 0.
std::optional<BoardRules::Grid> LayoutFile::Parse(std::string_view line, std::string* error) {
    BoardRules::Grid grid;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        const std::string_view cell = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        std::vector<int> row;
        for (char c : cell) {
            if (c != '0' && c != '1') {
                if (error) *error = "cell " + std::to_string(grid.size()) + " holds '" + std::string(1, c) + "'";
                return std::nullopt;
            }
            row.push_back(c - '0');
        }
        if (static_cast<int>(row.size()) > BoardRules::kColumns) {
            if (error) *error = "cell " + std::to_string(grid.size()) + " is longer than 36 columns";
            return std::nullopt;
        }
        grid.push_back(std::move(row));
        // Tested after the cell is stored, because the last cell has no comma behind it; a
        // trailing comma therefore adds one empty cell to the count.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (static_cast<int>(grid.size()) != kCells) {
        if (error) *error = "has " + std::to_string(grid.size()) + " cells, not 144";
        return std::nullopt;
    }
    return grid;
}

// Accepts both line endings. Blank lines are skipped, so level n is the nth line that has content.
std::optional<std::vector<std::string>> LayoutFile::ReadLines(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

bool LayoutFile::WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                            std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    // Closing flushes the buffer, so the test below also sees late write errors. A directory that
    // could not be created shows up there too, as the file then fails to open.
    out.close();
    if (!out) {
        if (error) *error = "cannot be written";
        return false;
    }
    return true;
}
