// The web build's stand-in for OpenSSL's MD5 and base64 (src/platform/web/include/openssl/evp.h) gives
// what OpenSSL gives, on the lengths where MD5's padding changes (55, 56, 63, 64 and 65 bytes) and others.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Its own namespace, so that the stand-in's functions do not meet OpenSSL's of the same names.
namespace web {
#include "platform/web/include/openssl/evp.h"
}

namespace {

std::string Hex(const unsigned char* bytes, unsigned length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}

TEST(WebDigest, Md5AndBase64AsOpenSslForEveryPaddingCase) {
    std::vector<std::string> inputs = {"", "a", "abc", "message digest", "The quick brown fox jumps over the lazy dog"};
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string text(length, '\0');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>((i * 131 + length) & 0xff);
        inputs.push_back(text);
    }
    for (const std::string& input : inputs) {
        unsigned char expected[EVP_MAX_MD_SIZE], got[EVP_MAX_MD_SIZE];
        unsigned expectedLength = 0, gotLength = 0;
        ASSERT_EQ(EVP_Digest(input.data(), input.size(), expected, &expectedLength, EVP_md5(), nullptr), 1);
        ASSERT_EQ(web::EVP_Digest(input.data(), input.size(), got, &gotLength, web::EVP_md5(), nullptr), 1);
        EXPECT_EQ(Hex(got, gotLength), Hex(expected, expectedLength)) << "length " << input.size();

        // Base64 of the digest, and of the first bytes of the input (every remainder of three).
        for (size_t n : {size_t{expectedLength}, input.size() % 7, size_t{1}, size_t{2}, size_t{3}}) {
            const auto* source = n == expectedLength ? expected : reinterpret_cast<const unsigned char*>(input.data());
            if (n > input.size() && source != expected) continue;
            unsigned char a[4 * 400 / 3 + 8] = {}, b[4 * 400 / 3 + 8] = {};
            const int la = EVP_EncodeBlock(a, source, static_cast<int>(n));
            const int lb = web::EVP_EncodeBlock(b, source, static_cast<int>(n));
            EXPECT_EQ(lb, la);
            EXPECT_STREQ(reinterpret_cast<char*>(b), reinterpret_cast<char*>(a)) << n << " bytes";
        }
    }
}

}  // namespace
