/*
 * Checks which addresses SystemUrl::Open hands on, using record-only mode and reading back the
 * list it keeps. That mode and list are static, so the fixture sets the mode before each test and
 * empties the list before and after. An accepted address lands in the list unchanged and in order,
 * while a refused one returns false and logs one line.
 */
#include "engine/io/SystemUrl.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::SystemUrl;

namespace {

class SystemUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemUrl::SetRecordOnly(true);
        SystemUrl::ClearRecorded();
    }
    void TearDown() override { SystemUrl::ClearRecorded(); }
};

TEST_F(SystemUrlTest, OnlyWebAndStoreAddressesAreHandedOn) {
    const std::vector<std::string> accepted = {
        "http://example.com/",
        "https://example.com/path?q=1&r=two",
        "HTTPS://EXAMPLE.COM/",
        "market://details?id=com.example.game&referrer=utm_source%3Dtilestack",
    };
    // The embedded NUL case passes its length, 20 + 1 + 4 = 25, because a plain literal would end
    // at the NUL and become an acceptable address.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "intent://details#Intent;end",
        "-http://example.com/",
        "--help",
        "https://",
        "example.com",
        " https://example.com/",
        "https://example.com/\nrm -rf ~",
        std::string("https://example.com/\0evil", 25),
        "https://example.com/\x7f",
    };
    LogCapture log;
    for (const std::string& url : accepted) EXPECT_TRUE(SystemUrl::Open(url)) << url;
    for (const std::string& url : refused) {
        log.Clear();
        EXPECT_FALSE(SystemUrl::Open(url)) << url;
        EXPECT_EQ(log.Count("refused"), 1u) << url;
    }
    EXPECT_EQ(SystemUrl::Recorded(), accepted);

    // Control characters are shown escaped, so the line names the address without breaking the log.
    log.Clear();
    SystemUrl::Open("https://example.com/\nrm -rf ~");
    EXPECT_TRUE(log.Contains("https://example.com/\\x0arm -rf ~"));

    SystemUrl::ClearRecorded();
    EXPECT_TRUE(SystemUrl::Recorded().empty());
}

}  // namespace
