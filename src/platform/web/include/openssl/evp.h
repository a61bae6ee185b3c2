// The two calls of OpenSSL's <openssl/evp.h> that the game makes, for the web build, where OpenSSL is not
// linked: an MD5 digest (EVP_Digest with EVP_md5) and base64 (EVP_EncodeBlock). MD5 as RFC 1321 gives it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#define EVP_MAX_MD_SIZE 64

// The kind is what EVP_Digest compares; 5 marks the one digest implemented here.
struct EVP_MD {
    int kind;
};
struct ENGINE;

inline const EVP_MD* EVP_md5() {
    static const EVP_MD md5{5};
    return &md5;
}

// Writes 16 bytes to `md`, which must have room for them, and returns 1. A null or unknown type
// returns 0 and leaves `md` and `size` untouched; `size` may be null.
inline int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                      ENGINE*) {
    if (!type || type->kind != 5) return 0;
    static constexpr std::uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::uint64_t bits = static_cast<std::uint64_t>(count) * 8;
    // The message, a 1 bit, zeros to 56 bytes in the last block, then the length in bits.
    const size_t blocks = (count + 8) / 64 + 1;
    // The 0x80 mark and the 8 length bytes must fit behind the data: 55 bytes give (55 + 8) / 64 +
    // 1 = 1 block, while 56 bytes already need 2.
    for (size_t b = 0; b < blocks; ++b) {
        unsigned char chunk[64];
        // Each block is put together byte by byte, so padding needs no copy of the message, and
        // `data` is never read when `count` is 0.
        for (size_t i = 0; i < 64; ++i) {
            const size_t at = b * 64 + i;
            if (at < count) chunk[i] = bytes[at];
            else if (at == count) chunk[i] = 0x80;
            else if (b + 1 == blocks && i >= 56) chunk[i] = static_cast<unsigned char>(bits >> (8 * (i - 56)));
            else chunk[i] = 0;
        }
        // Words are little-endian. The top byte is widened before its shift, because 0x80 or more
        // shifted by 24 would not fit a signed int.
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = chunk[4 * i] | chunk[4 * i + 1] << 8 | chunk[4 * i + 2] << 16 | static_cast<std::uint32_t>(chunk[4 * i + 3]) << 24;
        std::uint32_t a = h[0], bb = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) { f = (bb & c) | (~bb & d); g = i; }
            else if (i < 32) { f = (d & bb) | (~d & c); g = (5 * i + 1) % 16; }
            else if (i < 48) { f = bb ^ c ^ d; g = (3 * i + 5) % 16; }
            else { f = c ^ (bb | ~d); g = (7 * i) % 16; }
            // The four words move round by one place per step. The sum has to take the old a
            // before a receives the old d.
            const std::uint32_t t = d;
            d = c;
            c = bb;
            const std::uint32_t sum = a + f + k[i] + w[g];
            // A rotation to the left; the amounts run from 4 to 23, so neither shift reaches 32,
            // which would be undefined.
            bb = bb + ((sum << r[i]) | (sum >> (32 - r[i])));
            a = t;
        }
        h[0] += a; h[1] += bb; h[2] += c; h[3] += d;
    }
    // The digest comes out low byte first: md[0] is the lowest byte of h[0], md[4] the lowest of
    // h[1].
    for (int i = 0; i < 16; ++i) md[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
    if (size) *size = 16;
    return 1;
}

// Base64 of `n` bytes with padding, NUL-terminated; returns the length without the NUL.
inline int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int n) {
    // `out` needs 4 characters for every 3 bytes begun, plus the NUL: 4 bytes of input take 8 + 1
    // = 9.
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int o = 0;
    for (int i = 0; i < n; i += 3) {
        // Bytes past the end count as zero here and their characters become '=' below: the single
        // byte 0x4D gives v = 0x4D0000 and the text "TQ==".
        const std::uint32_t v = in[i] << 16 | (i + 1 < n ? in[i + 1] << 8 : 0) | (i + 2 < n ? in[i + 2] : 0);
        out[o++] = kAlphabet[v >> 18 & 63];
        out[o++] = kAlphabet[v >> 12 & 63];
        out[o++] = i + 1 < n ? kAlphabet[v >> 6 & 63] : '=';
        out[o++] = i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    out[o] = '\0';
    return o;
}
