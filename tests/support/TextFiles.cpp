/*
 * Reads files whole and counts fragments in text for test assertions.
 */
#include "support/TextFiles.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Occurrences(const std::string& text, const std::string& fragment) {
    std::size_t n = 0;
    // Moving on by one character counts overlaps: "aa" stands twice in "aaa".
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace test_support
