#pragma once
// Reading what a test's program wrote: a whole file as text, and how often a line's fragment stands in it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace test_support {

// The whole of `file`, byte for byte; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// How many times `fragment` stands in `text` (overlapping ones counted).
std::size_t Occurrences(const std::string& text, const std::string& fragment);

}  // namespace test_support
