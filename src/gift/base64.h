#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648 section 4), strict on reading: only the 64 letters of the alphabet,
// "=" only as one or two padding characters at the end, the length a multiple of four, and the
// unused low bits of the last group zero, so every byte sequence has exactly one accepted text.
namespace base64 {
std::string encode(std::string_view bytes);
std::optional<std::string> decodeStrict(std::string_view text);
}  // namespace base64
