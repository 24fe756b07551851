#pragma once

#include <cstddef>
#include <string_view>

// Helpers for UTF-8 text as the letter rules count it.
namespace unicode_text {

bool isValidUtf8(std::string_view bytes);

// Length in UTF-16 code units: 2 for a character outside the Basic Multilingual Plane, 1 for any
// other character. A byte that does not start a well-formed sequence counts 1, as its
// replacement character would.
std::size_t utf16Length(std::string_view utf8);

// The text without the white space a pasted code may carry at either end: every character of
// Unicode general category Z, tab, U+000A to U+000D and U+0085. Characters inside the text stay,
// and so does anything else (U+200B ZERO WIDTH SPACE, say).
std::string_view trimCodeWhitespace(std::string_view utf8);

}  // namespace unicode_text
