// layoutgen: writes, checks and pictures the level layout files.
//   layoutgen --write DIR                 write all 23 chapter files under DIR/normal and DIR/daily
//   layoutgen --validate [DIR] [--deals N]  check every layout; non-zero exit on any violation
//   layoutgen --contact-sheet OUT.png [DIR] [--level N]
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "LayoutGenerator.h"
#include "LayoutValidator.h"

namespace {

// Relative, so it is resolved against the working directory.
constexpr const char* kDefaultDir = "assets/Resources/Level";
constexpr int kDefaultSheetLevel = 30;

// The 2 becomes the exit code, which tells misuse apart from a failed command, which exits with 1.
int Usage() {
    std::cerr << "usage: layoutgen --write DIR\n"
                 "       layoutgen --validate [DIR] [--deals N] [--no-solve]\n"
                 "       layoutgen --contact-sheet OUT.png [DIR] [--level N]\n";
    return 2;
}

bool ReadInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The empty test is needed because strtol stops at once on "", where *end is already the
    // terminator, and would pass it as 0. Trailing characters fail, so "30x" is refused. A number
    // too large for long comes back as the largest long and fails the upper limit. `value` is left
    // alone on failure.
    if (text.empty() || *end != '\0' || parsed < 0 || parsed > 1'000'000) return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    std::vector<std::string> positional;
    int deals = LayoutValidator::kDefaultDeals;
    int level = kDefaultSheetLevel;
    bool solve = true;
    for (size_t i = 1; i < args.size(); ++i) {
        // An option without a value after it fails this test and ends in the dash branch below,
        // which prints the usage. If an option is repeated, the last one wins.
        if ((args[i] == "--deals" || args[i] == "--level") && i + 1 < args.size()) {
            if (!ReadInt(args[i + 1], args[i] == "--deals" ? deals : level)) return Usage();
            ++i;
        } else if (args[i] == "--no-solve") {
            solve = false;
        } else if (!args[i].empty() && args[i][0] == '-') {
            // Options are read before the command is looked at, so a known one is accepted with
            // any command, even where it has no effect.
            return Usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    std::string error;
    if (command == "--write") {
        if (positional.size() != 1) return Usage();
        if (!LayoutGenerator::Write(positional[0], &error)) {
            std::cerr << "layoutgen: " << error << "\n";
            return 1;
        }
        std::cout << "wrote " << LayoutFile::Chapters().size() << " chapter files under " << positional[0] << "\n";
        return 0;
    }
    if (command == "--validate") {
        if (positional.size() > 1) return Usage();
        LayoutValidator::Options options;
        options.deals = deals;
        options.solve = solve;
        const auto report = LayoutValidator::Validate(positional.empty() ? kDefaultDir : positional[0], options);
        LayoutValidator::Print(report, std::cout);
        return report.Ok() ? 0 : 1;
    }
    if (command == "--contact-sheet") {
        if (positional.empty() || positional.size() > 2) return Usage();
        // On the command line the picture path comes first and the layout folder second, the
        // reverse of the order passed here.
        if (!ContactSheet::Render(positional.size() > 1 ? positional[1] : kDefaultDir, level, positional[0], &error)) {
            std::cerr << "layoutgen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    return Usage();
}
