/*
 * Reads a text grid of half-tile cells into a layout, and the small key=value file that gives the
 * layout its name. Both parsers walk their text with the same line counter and stop at the first
 * problem, logging it with its line and returning nothing. The grid parser settles the board size
 * first, because it decides how many rows follow and which level each belongs to. ReadFile ties
 * the two together and accepts either file as the starting point.
 */
#include "layoutfiles/KMahjonggLayoutReader.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "layoutfiles/PeerLayoutBuilder.h"

namespace {

constexpr std::string_view kVersion10 = "kmahjongg-layout-v1.0";
constexpr std::string_view kVersion11 = "kmahjongg-layout-v1.1";
// The fixed board of the older form.
constexpr int kWidth10 = 32, kHeight10 = 16, kDepth10 = 5;
constexpr std::string_view kDesktopGroup = "[KMahjonggLayout]";

// The lines of a text with their numbers from 1; "\r\n" ends read like "\n".
class Lines {
public:
    // Hands out views into the text without copying, so the text must outlive the lines taken from
    // it.
    explicit Lines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        // A final line break does not produce an extra empty line: "a\n" yields just "a". When the
        // last line has no break, pos_ ends one past the size, which this test covers as well.
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }
    // The number of the line last returned. It stays there once Next fails, so a message about a
    // file that ends too early points at its last line.
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Callers use front() right after this test, which is sound only because an empty line counts as
// skipped.
bool Skipped(std::string_view line) { return line.empty() || line.front() == '#'; }

std::string Quoted(std::string_view text) { return PeerLayout::Quote(text); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A size line's number: digits only, within [low, high].
std::optional<int> SizeValue(std::string_view digits, int low, int high) {
    // Four digits at most keep the value at 9999 or below, so from_chars cannot overflow and its
    // result needs no check. Leading zeros count as digits: "0032" is 32, "00032" is refused.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

// Works in three stages: the version line, the size lines of the newer form, then exactly height
// times depth grid rows. The stem of source becomes the layout's id, so it matters even when the
// text did not come from that file.
std::optional<PeerLayout> KMahjonggLayoutReader::Parse(std::string_view text, const std::filesystem::path& source,
                                                       std::string name) {
    auto refuse = [&source](int line, const std::string& what) -> std::optional<PeerLayout> {
        PeerLayout::LogRefused(source, line, what);
        return std::nullopt;
    };
    if (text.size() > PeerLayout::kMaxFileBytes)
        return refuse(0, "it is larger than " + std::to_string(PeerLayout::kMaxFileBytes >> 20) + " MiB");

    Lines lines(text);
    std::string_view line;
    if (!lines.Next(line)) return refuse(0, "it is empty");
    int width = kWidth10, height = kHeight10, depth = kDepth10;
    // The first line must match in full; no comment or blank line may come before it.
    if (line == kVersion11) {
        // "w", "h" and "d" lines, in any order, before the first grid row.
        int* values[3] = {&width, &height, &depth};
        bool seen[3] = {false, false, false};
        const int low[3] = {PeerLayout::kTileSide, PeerLayout::kTileSide, 1};
        const int high[3] = {PeerLayout::kMaxSide, PeerLayout::kMaxSide, PeerLayout::kMaxLayers};
        // Ends as soon as all three sizes are known, so the next line that is not skipped is
        // already the first grid row.
        while (!(seen[0] && seen[1] && seen[2])) {
            if (!lines.Next(line)) return refuse(lines.Number(), "the file ends before its board size (w, h and d)");
            if (Skipped(line)) continue;
            // The position in "whd" is the index into values, seen, low and high, so the four
            // arrays must keep that order. For "h16" the key is 1 and the value goes to height.
            const std::size_t key = std::string_view("whd").find(line.front());
            if (key == std::string_view::npos)
                return refuse(lines.Number(), "the board size needs w, h and d lines before the grid");
            if (seen[key]) return refuse(lines.Number(), std::string("a second ") + line.front() + " line");
            // Everything after the letter must be digits, so "w 32" and "w=32" are refused. The
            // lower bound for w and h leaves room for at least one tile.
            auto value = SizeValue(line.substr(1), low[key], high[key]);
            if (!value)
                return refuse(lines.Number(), Quoted(line) + ": " + line.front() + " takes a whole number from " +
                                                  std::to_string(low[key]) + " to " + std::to_string(high[key]));
            *values[key] = *value;
            seen[key] = true;
        }
    } else if (line != kVersion10) {
        // Whatever was named is no layout: its text stays out of the log.
        return refuse(1, "it does not start as a KMahjongg layout does (\"" + std::string(kVersion11) + "\" or \"" +
                             std::string(kVersion10) + "\")");
    }

    PeerLayoutBuilder builder;
    // Levels follow one another without a separator, and level 0 comes first. On the older board
    // that makes 16 * 5 = 80 rows.
    const int rows = height * depth;
    int row = 0;
    while (row < rows) {
        if (!lines.Next(line))
            return refuse(lines.Number(), "the file ends after " + std::to_string(row) + " of its " +
                                              std::to_string(rows) + " grid rows (" + std::to_string(depth) +
                                              " levels of " + std::to_string(height) + ")");
        // Skipped lines do not count as rows, so level headings in comments and blank lines may
        // stand anywhere in the grid.
        if (Skipped(line)) continue;
        // Row 37 of a board 16 high is level 2, y 5. Messages count rows and cells from 1 but
        // levels from 0.
        const int level = row / height, y = row % height;
        const std::string where = "row " + std::to_string(y + 1) + " of level " + std::to_string(level);
        // The length must match exactly, trailing spaces included; it is also what allows line[x]
        // to be read up to width below.
        if (line.size() != static_cast<std::size_t>(width))
            return refuse(lines.Number(), where + " has " + std::to_string(line.size()) + " cells; the board is " +
                                              std::to_string(width) + " wide");
        for (int x = 0; x < width; ++x) {
            const char c = line[x];
            if (c == '.' || c == '2' || c == '3' || c == '4') continue;
            if (c != '1')
                return refuse(lines.Number(), where + " holds " + Quoted(std::string_view(&line[x], 1)) +
                                                  " in cell " + std::to_string(x + 1) + "; a cell is one of . 1 2 3 4");
            // A tile reaches one cell to the right and one down from its "1", so that mark cannot
            // stand in the last column or in the last row of a level. Without the test on y the
            // tile would run past its own level.
            if (x + 1 >= width || y + 1 >= height)
                return refuse(lines.Number(), "the tile in cell " + std::to_string(x + 1) + " of " + where +
                                                  " runs off the board");
            const std::string wrong = builder.Add(x, y, level);
            if (!wrong.empty()) return refuse(lines.Number(), wrong);
        }
        ++row;
    }
    // Comments and blank lines may trail the grid. Anything else suggests the size lines do not
    // match it, and the file is refused rather than cut off.
    while (lines.Next(line))
        if (!Skipped(line))
            return refuse(lines.Number(), "text after the last of its " + std::to_string(depth) + " levels");
    if (builder.Count() == 0) return refuse(0, "it holds no tiles");
    return builder.Finish(std::move(name), source.stem().string(), source);
}

// Checks the shape of every line, but takes values only from the one group it knows. The line
// numbers of both keys are kept because their values are judged after the loop, when the line
// counter has moved on.
std::optional<KMahjonggLayoutReader::DesktopEntry> KMahjonggLayoutReader::ParseDesktop(
    std::string_view text, const std::filesystem::path& source) {
    auto refuse = [&source](int line, const std::string& what) -> std::optional<DesktopEntry> {
        PeerLayout::LogRefused(source, line, what);
        return std::nullopt;
    };
    if (text.size() > PeerLayout::kMaxFileBytes)
        return refuse(0, "it is larger than " + std::to_string(PeerLayout::kMaxFileBytes >> 20) + " MiB");

    Lines lines(text);
    std::string_view line;
    bool inGroup = false, sawGroup = false;
    std::optional<std::string> name, fileName;
    int nameLine = 0, fileLine = 0;
    while (lines.Next(line)) {
        // Trimming comes before the skip test, so indented comments and lines of spaces alone are
        // passed over too.
        line = Trim(line);
        if (Skipped(line)) continue;
        if (line.front() == '[') {
            if (line.back() != ']') return refuse(lines.Number(), "a group line without its closing ]");
            // Any other group switches this off again, so a Name key further down in another group
            // is not taken for the layout's.
            inGroup = line == kDesktopGroup;
            if (inGroup && sawGroup) return refuse(lines.Number(), "a second " + std::string(kDesktopGroup) + " group");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Tested before inGroup, so a malformed line refuses the file even in a group that is
        // otherwise ignored.
        if (equals == std::string_view::npos || equals == 0)
            return refuse(lines.Number(), "the line is neither a group, a comment nor a key=value line");
        if (!inGroup) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        // Only the first "=" splits the line: "Name=A=B" gives the value "A=B".
        const std::string_view value = Trim(line.substr(equals + 1));
        // The key must match exactly, so "Name[de]" matches neither and is passed over.
        std::optional<std::string>* target = key == "Name" ? &name : key == "FileName" ? &fileName : nullptr;
        if (!target) continue;
        // Tests whether the key was seen, not whether it had text: an empty first value still
        // makes the second one a duplicate.
        if (*target) return refuse(lines.Number(), "a second " + std::string(key) + " key");
        *target = std::string(value);
        (key == "Name" ? nameLine : fileLine) = lines.Number();
    }
    if (!sawGroup) return refuse(0, "it has no " + std::string(kDesktopGroup) + " group");
    if (!name) return refuse(0, "its " + std::string(kDesktopGroup) + " group has no Name key");
    if (!fileName) return refuse(0, "its " + std::string(kDesktopGroup) + " group has no FileName key");
    if (std::string wrong = PeerLayout::CheckName(*name); !wrong.empty()) return refuse(nameLine, wrong);
    // Only a file beside this one: a path could lead anywhere.
    if (fileName->empty() || fileName->find_first_of("/\\") != std::string::npos || *fileName == "." ||
        *fileName == ".." || !PeerLayout::CheckName(*fileName).empty())
        return refuse(fileLine, "FileName " + Quoted(*fileName) + " is not a plain file name");
    return DesktopEntry{std::move(*name), std::move(*fileName)};
}

// The two starting points differ in how strict they are. From a .desktop file, a failure in either
// file fails the read; from a layout file, the .desktop file beside it can only supply a name, and
// the stem is used when it does not.
std::optional<PeerLayout> KMahjonggLayoutReader::ReadFile(const std::filesystem::path& file) {
    if (file.extension() == ".desktop") {
        auto desktopText = PeerLayout::ReadSource(file);
        if (!desktopText) return std::nullopt;
        auto entry = ParseDesktop(*desktopText, file);
        if (!entry) return std::nullopt;
        // ParseDesktop has refused separators, "." and "..", so the joined path names an entry of
        // the same folder.
        const std::filesystem::path layoutFile = file.parent_path() / entry->fileName;
        auto text = PeerLayout::ReadSource(layoutFile);
        if (!text) return std::nullopt;
        // The layout file is passed as the source, so the id and the log lines come from it and
        // not from the .desktop file.
        return Parse(*text, layoutFile, std::move(entry->name));
    }
    auto text = PeerLayout::ReadSource(file);
    if (!text) return std::nullopt;
    std::string name = file.stem().string();
    std::filesystem::path desktop = file;
    desktop.replace_extension(".desktop");
    std::error_code ec;
    // The overload with an error code does not throw; a failed lookup counts as no file, and the
    // stem stays the name.
    if (std::filesystem::exists(desktop, ec)) {
        if (auto desktopText = PeerLayout::ReadSource(desktop)) {
            auto entry = ParseDesktop(*desktopText, desktop);
            // The entry must name this very file back. A .desktop file with the same stem may
            // describe a different layout, whose name would be wrong here.
            if (entry && entry->fileName == file.filename().string()) name = std::move(entry->name);
        }
    }
    // A name from ParseDesktop has already passed CheckName, so only a stem can fail here. An
    // awkward file name is reworked instead of costing the player the layout.
    if (!PeerLayout::CheckName(name).empty()) name = engine::Log::Outside(name, PeerLayout::kMaxNameChars);
    return Parse(*text, file, std::move(name));
}
