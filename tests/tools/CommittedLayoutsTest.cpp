// The committed level files: every layout is valid, clearable and deals without restarts, and the
// generator still writes exactly these bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "LayoutFile.h"
#include "LayoutGenerator.h"
#include "LayoutValidator.h"

namespace {

// Seeded deals per layout here; the validator's own run uses a thousand.
constexpr int kDealsPerLayout = 200;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CommittedLayouts, AllPassTheValidator) {
    LayoutValidator::Options options;
    options.deals = kDealsPerLayout;
    const auto report = LayoutValidator::Validate(LAYOUTGEN_LEVEL_DIR, options);
    std::ostringstream printed;
    LayoutValidator::Print(report, printed);
    EXPECT_TRUE(report.Ok()) << printed.str();
    EXPECT_EQ(report.layouts, 20 * 60 + 3 * 120);
}

TEST(CommittedLayouts, GeneratorReproducesThemByteForByte) {
    const auto dir = std::filesystem::temp_directory_path() / "layoutgen-test-write";
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(LayoutGenerator::Write(dir, &error)) << error;
    for (const ChapterInfo& chapter : LayoutFile::Chapters()) {
        const auto committed = LayoutFile::PathOf(LAYOUTGEN_LEVEL_DIR, chapter);
        const auto written = LayoutFile::PathOf(dir, chapter);
        ASSERT_TRUE(std::filesystem::exists(committed)) << committed;
        EXPECT_TRUE(ReadAll(committed) == ReadAll(written)) << chapter.name << " differs from a fresh --write";
    }
    std::filesystem::remove_all(dir);
}
