// Text resources stored gzip-compressed read as the text they hold; a damaged or oversized one is
// refused with a log line, and the shipped level layouts come out of the assets folder as committed.
#include "engine/io/Resources.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {
std::string Gzip(const std::string& text) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ResourcesTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("resources-test-" + std::to_string(::getpid()));
    fs::path before = Resources::Root();
    void SetUp() override {
        fs::create_directories(root / "Resources");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(before);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "Resources" / name, std::ios::binary) << bytes;
    }
};
}  // namespace

TEST_F(ResourcesTest, ACompressedTextReadsAsItsTextUnderTheSameNames) {
    const std::string text = "0,0,1\r\n0,1,0\n";
    Write("plain.txt", text);
    Write("packed.txt.gz", Gzip("\xEF\xBB\xBF" + text));   // a byte-order mark goes, as from a plain file
    Write("bare.gz", Gzip(text));
    EXPECT_EQ(Resources::LoadText("plain"), text);
    EXPECT_EQ(Resources::LoadText("packed"), text);
    EXPECT_EQ(Resources::LoadText("packed.txt"), text);
    EXPECT_EQ(Resources::LoadText("bare"), text);
    EXPECT_EQ(Resources::Locate("packed"), root / "Resources" / "packed.txt.gz");
}

TEST_F(ResourcesTest, ADamagedOrOversizedCompressedTextIsRefusedWithALogLine) {
    const std::string packed = Gzip(std::string(200000, '7'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"cut", packed.substr(0, packed.size() / 2), "cut short"},
        {"garbage", "0,0,0,1\n", "not gzip data"},
        {"flipped", packed.substr(0, 20) + std::string(40, '\xff') + packed.substr(60), "not gzip data"},
        // A few kilobytes that would inflate to more than the bound: stopped at the bound.
        {"bomb", Gzip(std::string(Resources::kMaxTextBytes + 1, '0')), "inflates to more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string(c.name) + ".txt.gz", c.bytes);
        engine::LogCapture log;
        EXPECT_EQ(Resources::LoadText(c.name), std::nullopt);
        EXPECT_TRUE(log.Contains(std::string(c.name) + ".txt.gz")) << "names the file";
        EXPECT_TRUE(log.Contains(c.why));
    }
    // A stored file over the bound is not read at all.
    std::ofstream(root / "Resources" / "big.txt", std::ios::binary).close();
    fs::resize_file(root / "Resources" / "big.txt", Resources::kMaxTextBytes + 1);
    engine::LogCapture log;
    EXPECT_EQ(Resources::LoadText("big"), std::nullopt);
    EXPECT_TRUE(log.Contains("is over"));
}

// The build ships the level layouts compressed; each reads back as the committed text, byte for byte.
TEST(ShippedLayouts, EveryLevelLayoutIsShippedCompressedAndReadsAsCommitted) {
    const fs::path before = Resources::Root();
    Resources::SetRoot(TILESTACK_TEST_ASSETS);
    int files = 0;
    for (const char* kind : {"normal", "daily"})
        for (const auto& entry : fs::directory_iterator(fs::path(TILESTACK_SOURCE_DIR) / "assets/Resources/Level" / kind)) {
            const std::string stem = entry.path().stem().string();
            SCOPED_TRACE(stem);
            const std::string path = std::string("Level/") + kind + "/" + stem;
            const auto file = Resources::Locate(path);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->extension(), ".gz");
            EXPECT_FALSE(fs::exists(fs::path(TILESTACK_TEST_ASSETS) / "Resources" / (path + ".txt"))) << "no plain copy besides";
            EXPECT_EQ(Resources::LoadText(path), Read(entry.path()));
            ++files;
        }
    EXPECT_EQ(files, 23);
    Resources::SetRoot(before);
}
