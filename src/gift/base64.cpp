/*
 * Converts bytes to and from base64 with the standard alphabet and "=" padding. encode maps each
 * three bytes to four letters and pads the last group. decodeStrict checks length, padding and
 * every letter through a 256-entry reverse table, and rejects nonzero leftover bits. As a result
 * it accepts only text in the exact form encode writes, and both map empty input to an empty
 * string.
 */
#include "gift/base64.h"

#include <array>
#include <cstdint>

namespace base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// 0xFF lies outside 0 to 63, so it marks any byte that is not a letter of the alphabet.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeReverse()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    // Each letter maps back to its position: "A" to 0, "a" to 26, "/" to 63.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}
constexpr std::array<std::uint8_t, 256> kReverse = makeReverse();

std::uint8_t sextet(char c) { return kReverse[static_cast<unsigned char>(c)]; }

}  // namespace

std::string encode(std::string_view bytes)
{
    std::string out;
    // Each started group of three bytes takes four letters: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four six-bit indices. "Man" is
        // 0x4D616E, which gives 19, 22, 5, 46, which is "TWFu".
        const std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return out;
    std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    // One leftover byte gives two letters and "==", as "M" gives "TQ==". Two leftover bytes give
    // three letters and "=", as "Ma" gives "TWE=".
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
    return out;
}

std::optional<std::string> decodeStrict(std::string_view text)
{
    // Unpadded text such as "TQ" is rejected, since its length is not a multiple of four.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Three or more trailing "=" are rejected. With the length a multiple of four, one "=" leaves
    // a last group of three letters and two leave a group of two.
    if (padding > 2) return std::nullopt;

    const std::string_view data = text.substr(0, text.size() - padding);
    std::string out;
    out.reserve(data.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : data) {
        const std::uint8_t value = sextet(c);
        if (value == kInvalid) return std::nullopt;  // "=" inside the text lands here too
        bits = bits << 6 | value;
        // Every full group of four letters holds 24 bits, written out as three bytes.
        if (++count == 4) {
            out += static_cast<char>(bits >> 16 & 0xFF);
            out += static_cast<char>(bits >> 8 & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three letters carries one or two bytes; its leftover bits must be zero.
    if (count == 2) {
        // Two letters carry 12 bits: the top 8 are the byte, and the low 4 must be zero. "TQ=="
        // gives 19 << 6 | 16 = 0x4D0, which yields byte 0x4D. "TR==" leaves a 1 in the low bits
        // and is rejected.
        if (bits & 0xF) return std::nullopt;
        out += static_cast<char>(bits >> 4 & 0xFF);
    } else if (count == 3) {
        // Three letters carry 18 bits: two bytes, plus two leftover bits that must be zero.
        if (bits & 0x3) return std::nullopt;
        out += static_cast<char>(bits >> 10 & 0xFF);
        out += static_cast<char>(bits >> 2 & 0xFF);
    }
    return out;
}

}  // namespace base64
