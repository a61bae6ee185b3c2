// layoutpreview: draws the preview picture of every layout file of a folder, as the build does for the
// classic layouts the game ships.
//   layoutpreview --out DIR LAYOUTS   one DIR/<stem>.png per layout file of the folder LAYOUTS
#include <filesystem>
#include <iostream>
#include <string>

#include "LayoutPreview.h"
#include "layoutfiles/LayoutLibrary.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "--out") {
        std::cerr << "usage: layoutpreview --out DIR LAYOUTS\n";
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::cerr << "layoutpreview: cannot make " << out << ": " << ec.message() << "\n";
        return 1;
    }
    int written = 0;
    for (const std::filesystem::path& file : LayoutLibrary::Files(argv[3])) {
        const std::vector<LayoutLibrary::Entry> read = LayoutLibrary::ReadFile(file);
        // A file the reader refuses has said why; a shipped layout that does not read fails the build.
        if (read.empty()) return 1;
        std::string error;
        if (!LayoutPreview::Write(read.front().layout, out / (file.stem().string() + ".png"), &error)) {
            std::cerr << "layoutpreview: " << error << "\n";
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::cerr << "layoutpreview: no layout file in " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
