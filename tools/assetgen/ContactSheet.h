#pragma once

#include <filesystem>

// One picture showing every face of every theme with its index, for reviewing the sets at a glance.
class ContactSheet {
public:
    static bool render(const std::filesystem::path& file);
};
