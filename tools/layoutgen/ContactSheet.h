#pragma once
// A picture of one level of every chapter, side by side, for looking over the layouts at a glance.
#include <filesystem>
#include <string>

class ContactSheet {
public:
    // Draws level `level` (from 1) of each chapter found in DIR into a PNG at `out`.
    static bool Render(const std::filesystem::path& dir, int level, const std::filesystem::path& out,
                       std::string* error);
};
