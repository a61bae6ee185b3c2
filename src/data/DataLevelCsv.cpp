/*
 * Turns chapter text files into lists of layout lines and parses one line into a grid only when it
 * is asked for. InitData appends a chapter to the list of its kind, so the order of its calls
 * fixes the chapter numbers that GetLevelData later looks up. Both lookups count from 1.
 */
#include "data/DataLevelCsv.h"

#include "engine/io/Resources.h"

namespace {
// A layout with another number of cells is only warned about; its grid is returned all the same.
constexpr int kCellsPerLayout = 144;
}

std::vector<std::string> DataLevelCsv::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The bound includes text.size() itself, so text without a final line end still yields its
    // last line; start then moves past the size and ends the loop. "12,0\r\n\r\n3" gives "12,0"
    // and "3": skipped lines take no level number.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void DataLevelCsv::InitData(const std::string& type, const std::string& dataName) {
    engine::Log::Info("DataLevelCsv InitData dataName = " + dataName);
    std::vector<std::vector<std::string>>* target = nullptr;
    std::string path;
    if (type == "normal") {
        target = &normalLevelData;
        path = "Level/normal/" + dataName;
    } else if (type == "daily") {
        target = &dailyLevelData;
        path = "Level/daily/" + dataName;
    } else {
        return;
    }
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("DataLevelCsv InitData: no layout file " + path + "; its chapter stays empty");
        // Later chapters are found by position, so the gap has to be filled.
        target->emplace_back();
        return;
    }
    target->push_back(SplitLines(*text));
}

std::vector<std::vector<int>> DataLevelCsv::GetLevelData(const std::string& type, int chapter, int level) const {
    std::vector<std::vector<int>> grid;
    const std::vector<std::vector<std::string>>* chapters = nullptr;
    if (type == "normal") chapters = &normalLevelData;
    if (type == "daily") chapters = &dailyLevelData;
    if (!chapters || chapter < 1 || static_cast<int>(chapters->size()) < chapter) {
        engine::Log::Error("GetLevelData chapter = " + std::to_string(chapter) + ", level = " + std::to_string(level));
        return grid;
    }
    const auto& lines = (*chapters)[chapter - 1];
    if (level < 1 || level > static_cast<int>(lines.size())) {
        engine::Log::Error("GetLevelData chapter = " + std::to_string(chapter) + ", level = " + std::to_string(level) +
                           ": the chapter has " + std::to_string(lines.size()) + " layouts");
        return grid;
    }
    const std::string& line = lines[level - 1];
    bool badCharacter = false;
    size_t start = 0;
    // "12,0,3" gives the rows {1,2}, {0} and {3}. An empty cell gives an empty row, also after a
    // trailing comma, so "1," makes two rows.
    for (;;) {
        size_t comma = line.find(',', start);
        std::string cell = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::vector<int> row;
        row.reserve(cell.size());
        for (char c : cell) {
            if (c >= '0' && c <= '9') {
                row.push_back(c - '0');
            } else {
                // The zero keeps the digits after it at their places in the row.
                row.push_back(0);
                badCharacter = true;
            }
        }
        grid.push_back(std::move(row));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (badCharacter)
        engine::Log::Error("GetLevelData " + type + " chapter " + std::to_string(chapter) + " level " +
                           std::to_string(level) + ": characters that are not digits count as no tile");
    if (static_cast<int>(grid.size()) != kCellsPerLayout)
        engine::Log::Warning("GetLevelData " + type + " chapter " + std::to_string(chapter) + " level " +
                             std::to_string(level) + " has " + std::to_string(grid.size()) + " cells, not " +
                             std::to_string(kCellsPerLayout));
    return grid;
}
