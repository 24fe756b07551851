/*
 * Decodes UTF-8 one well-formed sequence at a time with decodeOne, and builds validation, UTF-16
 * counting and trimming on it. isValidUtf8 refuses at the first bad sequence, while utf16Length
 * steps past a bad byte one at a time and counts it as one unit. trimCodeWhitespace strips from
 * the front with decodeOne and from the back with decodeLast, and stops at the first character
 * that is not code whitespace or does not decode.
 */
#include "gift/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace unicode_text {
namespace {

// One decoded character: its code point and the number of bytes it took, from 1 to 4.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The well-formed sequence at the start of `bytes` (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF), or nothing.
std::optional<Decoded> decodeOne(std::string_view bytes)
{
    if (bytes.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};

    std::size_t length;
    char32_t cp;
    char32_t minimum;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms and leads above 0xF4 only
    // values past U+10FFFF, so they fall to the final refusal; minimum catches the other overlong
    // forms, e.g. E0 80 80 builds 0, below 0x800.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; minimum = 0x10000; }
    else return std::nullopt;

    if (bytes.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

constexpr std::array<char32_t, 24> kCodeWhitespace = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002,
    0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
};

bool isCodeWhitespace(char32_t cp)
{
    // U+3000 is tested apart from the table, which holds the other 24 characters of the header's
    // list.
    return cp == 0x3000 || std::find(kCodeWhitespace.begin(), kCodeWhitespace.end(), cp) != kCodeWhitespace.end();
}

// Start of the last well-formed character of `bytes`, or nothing when it does not end in one.
std::optional<Decoded> decodeLast(std::string_view bytes)
{
    // Tries the last 1, 2, 3 and 4 bytes in turn and takes the first that decodes to exactly that
    // length: for a tail E3 80 80, lengths 1 and 2 start with a continuation byte and fail, and
    // length 3 gives U+3000.
    for (std::size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const auto decoded = decodeOne(bytes.substr(bytes.size() - length));
        if (decoded && decoded->length == length) return decoded;
    }
    return std::nullopt;
}

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto decoded = decodeOne(bytes);
        if (!decoded) return false;
        bytes.remove_prefix(decoded->length);
    }
    return true;
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    while (!utf8.empty()) {
        const auto decoded = decodeOne(utf8);
        const std::size_t length = decoded ? decoded->length : 1;
        // A code point at or above U+10000 needs a surrogate pair, so a four-byte character counts
        // 2, while a lone 0xFF counts 1 and advances one byte.
        units += decoded && decoded->codePoint >= 0x10000 ? 2 : 1;
        utf8.remove_prefix(length);
    }
    return units;
}

std::string_view trimCodeWhitespace(std::string_view utf8)
{
    // A text that starts with an invalid sequence keeps it and everything after it; the same holds
    // at the end below.
    while (const auto first = decodeOne(utf8)) {
        if (!isCodeWhitespace(first->codePoint)) break;
        utf8.remove_prefix(first->length);
    }
    while (const auto last = decodeLast(utf8)) {
        if (!isCodeWhitespace(last->codePoint)) break;
        utf8.remove_suffix(last->length);
    }
    return utf8;
}

}  // namespace unicode_text
